// SpawnBall: what a spawn of a ball group or a moving ball writes, in order.
//
// A copy from the pool may come from any earlier spawn point, with a ball hit
// (renderer off), other colours, another speed marker, its miss detector in
// either state. So every spawn writes the whole visible state again, and the
// order matters where two writes touch one thing: the skin goes on before the
// paint, because putting a skin on replaces the renderer's painted copy.
#include "game/run/spawn_ball.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/pool/object_pool.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/store/store.h"
#include "game/core/colour_names.h"
#include "game/core/require_field.h"
#include "game/core/stored_keys.h"
#include "game/run/color_ball_controller.h"
#include "game/run/game_manager.h"
#include "game/run/moving_ball_c.h"
#include "game/run/speed_controller.h"

namespace {

void Missing(const engine::Object& where, const char* owner, const char* field) {
    ReportMissingField(where, owner, field,
                       "PlaceSpawn, RunTemplates::MakeBallGroup or MakeMovingBall");
}

}  // namespace

const char* SpawnBall::TagOf(MoveBallColour colour) {
    switch (colour) {
        case MoveBallColour::Red:
            return colour_names::kRed;
        case MoveBallColour::Blue:
            return colour_names::kBlue;
        case MoveBallColour::Yellow:
            return colour_names::kYellow;
    }
    // Reached only by a value cast from outside the three enumerators; such a ball is tagged red.
    return colour_names::kRed;
}

// Read once, so a GameManager that registers after this is not picked up. A moving ball is then
// still placed and painted, but its plasma keeps the colours it had.
void SpawnBall::OnCreate() {
    gameManager = GameManager::instance;
}

void SpawnBall::OnFirstFrame() {
    if (!initialization) return;
    Spawn();
    engine::Log::Info("initialization balls", &gameObject());
    StartSequence(SwitchOff());
}

void SpawnBall::OnContact(engine::Collider& other) {
    // Only the spawn trigger counts; the ball itself and everything else pass.
    if (!other.gameObject().CompareTag(kSpawnTag)) return;
    Spawn();
    engine::Log::Info("Pool!!", &gameObject());
    StartSequence(SwitchOff());
}

// The spawn has already run when this wait starts, so the delay holds back only the switching off.
// The content is parented to MapParent() rather than to this point, and so does not go dark with
// it.
engine::Task SpawnBall::SwitchOff() {
    co_await engine::Seconds(kSwitchOffDelay);
    gameObject().SetActive(false);
}

void SpawnBall::Spawn() {
    if (moveball)
        SpawnMovingBall();
    else
        SpawnBallGroup();
}

engine::SceneObject* SpawnBall::MapParent() {
    if (engine::SceneObject* parent = _objMapTrf.Get()) return parent;
    Missing(gameObject(), "SpawnBall", "_objMapTrf");
    return nullptr;
}

// The id is read again at each spawn, and 0 stands in when nothing is stored: an id of 3 loads
// "ball3", a fresh store "ball0". The result may be null, which GiveSkin accepts.
engine::MaterialPtr SpawnBall::LoadBallSkin() const {
    const int skinId = world().store().GetInt(stored_keys::kBallChosen, 0);
    return engine::Resources::Load<engine::Material>("ball" + std::to_string(skinId));
}

// Static, so the store is reached through the copy's own world and no spawn point is needed.
void SpawnBall::PrepareMovingBall(engine::SceneObject& root, const engine::Gradient& widestTrail) {
    // Templates that are not what a spawn expects are reported by the spawn.
    if (root.childCount() == 0) return;
    MovingBallC* moving = root.child(0).GetComponent<MovingBallC>();
    if (!moving) return;
    if (engine::MeshRenderer* rend = moving->movBallRend.Get()) {
        const int skinId = root.world().store().GetInt(stored_keys::kBallChosen, 0);
        if (engine::MaterialPtr skin =
                engine::Resources::Load<engine::Material>("ball" + std::to_string(skinId)))
            GiveSkin(*rend, skin);
    }
    if (engine::ParticleSystem* plasma = moving->PlasmaM.Get()) {
        plasma->Prepare();
        // Assigned for its size rather than its look: SpawnMovingBall overwrites it with the trail
        // of the ball's own colour.
        plasma->colorOverLifetime.color = widestTrail;
    }
}

void SpawnBall::PrepareBallGroup(engine::SceneObject& root) {
    ColorBallController* balls = root.GetComponent<ColorBallController>();
    if (!balls) return;
    const int skinId = root.world().store().GetInt("BallChoseId", 0);
    const engine::MaterialPtr skin =
        engine::Resources::Load<engine::Material>("ball" + std::to_string(skinId));
    if (!skin) return;
    // Pointers, because an initializer list cannot hold references. An empty renderer is passed
    // over silently here; SpawnBallGroup reports it.
    for (const engine::Ref<engine::MeshRenderer>* rend :
         {&balls->rend1, &balls->rend2, &balls->rend3})
        if (engine::MeshRenderer* r = rend->Get()) GiveSkin(*r, skin);
}

engine::Material& SpawnBall::GiveSkin(engine::MeshRenderer& rend, const engine::MaterialPtr& skin) {
    // A missing skin was already reported by the resources; the ball keeps the
    // material it has rather than going blank.
    if (!skin) return rend.material();
    // Both tests are needed: the same shared skin without a copy of its own leaves nothing to
    // reset, and a copy made from another skin must be replaced.
    if (rend.sharedMaterial() == skin && rend.hasInstance(0)) {
        // Writes the skin's values into the existing copy, which wipes the last paint: a ball
        // painted blue in an earlier life is back to the skin's own colour before the caller
        // paints it.
        rend.material() = *skin;
        return rend.material();
    }
    rend.SetSharedMaterial(skin);
    return rend.material();
}

// Takes a group from the pool, then writes markers, skin, places and colours before it shows the
// balls. A missing part is reported and the rest of the group is still written.
void SpawnBall::SpawnBallGroup() {
    if (!Balls) {
        Missing(gameObject(), "SpawnBall", "Balls");
        return;
    }
    const engine::Vec3 at = transform().position();
    engine::SceneObject& group = world().Service<engine::ObjectPool>().Take(
        Balls, at, engine::Quat(1.f, 0.f, 0.f, 0.f), MapParent());
    ColorBallController* balls = group.GetComponent<ColorBallController>();
    // Stored before the null check, so after a bad template it is empty instead of still pointing
    // at the previous group.
    ColorBalls = balls;
    if (!balls) {
        engine::Log::Error(
            "SpawnBall: the template '" + Balls->name +
                "' has no ColorBallController on its root; the group is left as it is",
            &gameObject());
        return;
    }

    for (const engine::Ref<SpeedController>& marker : balls->listSC) {
        if (!marker) continue;
        // Written even when false: a copy last used with a change to speed 5 would otherwise carry
        // that change to a point that asks for none.
        marker->changeSpeed = hasChangeSpeed;
        marker->speed = speedChange;
    }

    const engine::MaterialPtr skin = LoadBallSkin();
    // Ties each renderer to its ball, place and colour, so the loops below cannot mix them up. The
    // first two members are references into the controller and the table must not outlive this
    // call.
    const struct {
        const engine::Ref<engine::MeshRenderer>& rend;
        const engine::Ref<engine::SceneObject>& ball;
        engine::Vec3 pos;
        engine::Color32 colour;
        const char* rendName;
        const char* ballName;
    } parts[] = {
        {balls->rend1, balls->red, redPos, red, "rend1", "red"},
        {balls->rend2, balls->blue, bluePos, blue, "rend2", "blue"},
        {balls->rend3, balls->yellow, yellowPos, yellow, "rend3", "yellow"},
    };
    for (const auto& p : parts) {
        if (p.ball) {
            p.ball->transform().SetLocalPosition(p.pos);
        } else {
            Missing(*balls, "ColorBallController", p.ballName);
        }
        if (p.rend) {
            GiveSkin(*p.rend, skin).SetColor(engine::ToColor(p.colour));
        } else {
            Missing(*balls, "ColorBallController", p.rendName);
        }
    }
    // Runs after the loop above, so a ball that was off comes on already in place and painted.
    for (const auto& p : parts)
        if (p.ball) p.ball->SetActive(true);
    // The player's rules switch a hit ball's renderer off; a reused group
    // shows all three again.
    for (const auto& p : parts)
        if (p.rend) p.rend->SetEnabled(true);
}

// Takes a copy from the pool and writes the state of its first child, the ball. Both early returns
// below the Take leave that copy where it was placed.
void SpawnBall::SpawnMovingBall() {
    if (!movingBall) {
        Missing(gameObject(), "SpawnBall", "movingBall");
        return;
    }
    engine::Vec3 at = transform().position();
    // The shift goes to +x only: a point at x = -1 that draws 0.3 puts its ball at -0.7.
    at.x += world().random().Range(0.f, kMovingBallMaxOffset);
    engine::SceneObject& root = world().Service<engine::ObjectPool>().Take(
        movingBall, at, engine::Quat(1.f, 0.f, 0.f, 0.f), MapParent());
    if (root.childCount() == 0) {
        engine::Log::Error("SpawnBall: the template '" + movingBall->name +
                               "' has no child; its first child must be the ball with MovingBallC",
                           &gameObject());
        return;
    }
    engine::SceneObject& ball = root.child(0);
    MovingBallC* moving = ball.GetComponent<MovingBallC>();
    if (!moving) {
        engine::Log::Error("SpawnBall: the first child of '" + movingBall->name +
                               "' carries no MovingBallC; the moving ball is left as it is",
                           &gameObject());
        return;
    }
    // The child has an active flag of its own, so an active root alone would not bring back a ball
    // that was switched off.
    ball.SetActive(true);

    if (moving->movBallRend) {
        GiveSkin(*moving->movBallRend, LoadBallSkin());
    } else {
        Missing(*moving, "MovingBallC", "movBallRend");
    }

    if (moving->MissCol) {
        // Sets both states, since an earlier spawn may have left the detector on or off.
        moving->MissCol->SetActive(hasMissTxt);
    } else {
        Missing(*moving, "MovingBallC", "MissCol");
    }

    // Tag, paint and plasma all follow moveBallColor, so the colour the ball shows agrees with the
    // tag it carries.
    ball.tag = TagOf(moveBallColor);
    engine::Color32 colour = red;
    // Points at a gradient inside the GameManager, so it is read only in the branch below where gm
    // was found.
    const engine::Gradient* plasma = nullptr;
    GameManager* gm = gameManager.Get();
    switch (moveBallColor) {
        case MoveBallColour::Red:
            colour = red;
            if (gm) plasma = &gm->trailRed;
            break;
        case MoveBallColour::Blue:
            colour = blue;
            if (gm) plasma = &gm->trailBlue;
            break;
        case MoveBallColour::Yellow:
            colour = yellow;
            if (gm) plasma = &gm->trailYellow;
            break;
    }
    // Must stay after GiveSkin, which resets the renderer's copy and would wipe this colour.
    if (moving->movBallRend) moving->movBallRend->material().SetColor(engine::ToColor(colour));
    if (!gm) {
        Missing(gameObject(), "SpawnBall", "gameManager (no GameManager in service)");
    } else if (moving->PlasmaM) {
        moving->PlasmaM->colorOverLifetime.color = *plasma;
    } else {
        Missing(*moving, "MovingBallC", "PlasmaM");
    }

    // Comes last, so a ball whose renderer was switched off by a hit reappears with its new skin
    // and colour.
    if (moving->movBallRend) moving->movBallRend->SetEnabled(true);
}
