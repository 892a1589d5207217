#include "game/run/movement.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/slerp.h"
#include "engine/render/trail_renderer.h"
#include "game/core/event_dispatcher_extension.h"
#include "game/run/game_manager.h"

using Observer::Callback;
using Observer::EventDispatcherExtension;
using Observer::EventID;

namespace {
// The trail waits this long so that its first point is where the ball rolls,
// not where the scene placed it.
constexpr float kTrailDelay = 0.3f;
// The rig moves this share of the way to where the full step would take it;
// the road's pacing is tuned around it.
constexpr float kForwardFraction = 0.8f;
}  // namespace

void Movement::OnCreate() {
    EventDispatcherExtension::RegisterListener(*this, EventID::OnStartGame,
                                               Callback::Bind(this, &Movement::OnStartGame));
}

void Movement::OnFirstFrame() {
    gameManager = GameManager::instance;
    StartSequence(SwitchTrailOn());
}

void Movement::OnStartGame() {
    moveForward = true;
}

void Movement::OnPhysicsStep() {
    if (!moveForward) return;
    // A start posted before our first frame would find no manager yet.
    if (!gameManager) gameManager = GameManager::instance;
    const float dt = world().time().deltaTime;
    if (gameManager) {
        engine::Transform& rig = transform();
        const engine::Vec3 p = rig.position();
        const engine::Vec3 target = p + rig.forward() * (dt * float(gameManager->speed));
        rig.SetPosition(engine::Slerp(p, target, kForwardFraction));
    } else if (!reportedNoManager_) {
        reportedNoManager_ = true;
        engine::Log::Error("Movement: no GameManager in service, the rig cannot move", this);
    }
    if (playerTrf) {
        playerTrf->transform().Rotate(engine::Vec3(float(speedRoatate) * dt, 0.f, 0.f),
                                      engine::Space::World);
    } else if (!reportedNoBall_) {
        reportedNoBall_ = true;
        engine::Log::Error("Movement: field 'playerTrf' is not set, the ball does not spin", this);
    }
}

engine::Task Movement::SwitchTrailOn() {
    co_await engine::Seconds(kTrailDelay);
    engine::TrailRenderer* renderer =
        trail ? trail->GetComponent<engine::TrailRenderer>() : nullptr;
    if (renderer) {
        renderer->SetEnabled(true);
    } else if (!reportedNoTrail_) {
        reportedNoTrail_ = true;
        engine::Log::Error(trail ? "Movement: 'trail' carries no TrailRenderer"
                                 : "Movement: field 'trail' is not set",
                           this);
    }
}
