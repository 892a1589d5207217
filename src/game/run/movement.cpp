// Movement's step: the rig advances by run time (MusicClock), not by the
// physics step's length, so the road stays on the song's beat. The clock hears
// the music's position at most once per frame; each step asks it for the run
// time at the step's end and moves the rig by that time at the current speed.
// The z of every step is remembered (a short list trimmed behind a continue),
// so RunTimeAt can say when the rig passed a point, for the on-beat checks.
#include "game/run/movement.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/slerp.h"
#include "engine/physics/collider.h"
#include "engine/physics/shape_overlap.h"
#include "engine/render/trail_renderer.h"
#include "game/core/event_dispatcher_extension.h"
#include "game/core/sound_manager.h"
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
// Halvings of the last step when looking for the moment of a contact: the
// moment to a 65,000th of a step.
constexpr int kContactSearchSteps = 16;

engine::AudioSource* Music() {
    SoundManager* sounds = SoundManager::instance.Get();
    return sounds ? sounds->music.Get() : nullptr;
}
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
    if (moveForward) return;
    moveForward = true;
    // Back on the road after a continue: the song picks up where the rig now
    // stands (the HUD starts it right after this post), not where it failed.
    const float z = transform().position().z;
    if (runTime_ > 0.0) {
        runTime_ = RunTimeAt(z);
        ForgetAhead(z);
        if (engine::AudioSource* music = Music(); music && music->clip() && !music->isPlaying())
            music->SetTime(float(std::min(runTime_, double(music->clip()->length()))));
    }
    clock_.Start(world().time().time, runTime_);
    clockRunning_ = true;
}

void Movement::OnPhysicsStep() {
    if (!moveForward) {
        clockRunning_ = false;
        return;
    }
    // A start posted before our first frame would find no manager yet.
    if (!gameManager) gameManager = GameManager::instance;
    const engine::TimeState& time = world().time();
    const float dt = time.deltaTime;
    const double stepEnd = time.fixedTime + double(dt);
    // Rolling again without a start (a pause let go): the clock goes on from
    // the rig's run time instead of counting the time it stood.
    if (!clockRunning_) {
        clock_.Start(time.fixedTime, runTime_);
        clockRunning_ = true;
    }
    if (followMusic && heardFrame_ != time.frameCount) {
        heardFrame_ = time.frameCount;
        if (engine::AudioSource* music = Music(); music && music->hasHeardTime())
            clock_.Hear(time.time, double(music->time()));
    }
    const double now = clock_.At(stepEnd);
    const float runDt = float(now - runTime_);
    runTime_ = now;
    if (gameManager) {
        engine::Transform& rig = transform();
        const engine::Vec3 p = rig.position();
        lastSpeed_ = gameManager->speed;
        const engine::Vec3 target = p + rig.forward() * (runDt * float(lastSpeed_));
        rig.SetPosition(engine::Slerp(p, target, kForwardFraction));
        lastStep_ = rig.position() - p;
        Remember(rig.position().z);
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

void Movement::SpeedChangedOnContact(const engine::Collider& ball, const engine::Collider& touched,
                                     int oldSpeed) {
    if (!moveForward || !gameManager || oldSpeed <= 0 || oldSpeed != lastSpeed_) return;
    const engine::Vec3 step = lastStep_;
    if (step == engine::Vec3(0.f)) return;
    const engine::WorldShape other = touched.worldShape();
    const engine::WorldShape now = ball.worldShape();
    // Touching within the first `f` of the step: the ball from its place at
    // the step's start to its place at f.
    auto touchesBy = [&](float f) {
        engine::WorldShape at = now;
        at.center -= step * (1.f - f);
        return engine::ShapesTouch(at, other, step * f);
    };
    if (!touchesBy(1.f)) return;
    float lo = 0.f, hi = 1.f;
    if (!touchesBy(0.f)) {
        for (int i = 0; i < kContactSearchSteps; ++i) {
            const float mid = 0.5f * (lo + hi);
            (touchesBy(mid) ? hi : lo) = mid;
        }
    } else {
        hi = 0.f;
    }
    const float ratio = float(gameManager->speed) / float(oldSpeed);
    engine::Transform& rig = transform();
    const engine::Vec3 again = step * ((1.f - hi) * (ratio - 1.f));
    rig.SetPosition(rig.position() + again);
    lastStep_ += again;
    lastSpeed_ = gameManager->speed;
    if (markCount_ > 0) marks_[size_t((markHead_ + kMarks - 1) % kMarks)].z = rig.position().z;
}

void Movement::Remember(float z) {
    marks_[size_t(markHead_)] = {runTime_, z};
    markHead_ = (markHead_ + 1) % kMarks;
    markCount_ = std::min(markCount_ + 1, kMarks);
}

double Movement::RunTimeAt(float z) const {
    if (markCount_ == 0) return runTime_;
    // Newest first: the newest mark at or behind z and the one after it.
    const Mark* after = nullptr;
    for (int i = 1; i <= markCount_; ++i) {
        const Mark& m = marks_[size_t((markHead_ + kMarks - i) % kMarks)];
        if (m.z <= z) {
            if (!after || after->z <= m.z) return m.runTime;
            return m.runTime + (after->runTime - m.runTime) * double((z - m.z) / (after->z - m.z));
        }
        after = &m;
    }
    // Behind everything remembered: as far back in time as in road, at the
    // oldest mark's pace.
    const Mark& oldest = *after;
    const float pace = kForwardFraction * float(std::max(lastSpeed_, 1));
    return std::max(0.0, oldest.runTime - double((oldest.z - z) / pace));
}

void Movement::ForgetAhead(float z) {
    while (markCount_ > 0) {
        const int newest = (markHead_ + kMarks - 1) % kMarks;
        if (marks_[size_t(newest)].z <= z) break;
        markHead_ = newest;
        --markCount_;
    }
}
