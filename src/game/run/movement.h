// Movement: carries the player rig down the road while a run is under way.
//
// Sits on the rig (the parent of the ball). Every physics step while
// `moveForward` is set it moves the rig along its forward direction at the run
// manager's current speed, read fresh each step so colour planes, speed pads and
// the finish take effect at once, and spins the ball's visual about world X so
// it looks as if it rolls. It also switches the ball's trail on a moment after
// the scene starts, so no streak is drawn from the starting point.
//
// `moveForward` is set by OnStartGame on the bus; the player's stop sequence
// clears it after a failure.
//
// On the beat: the rig travels by run time, seconds into the song, which its
// MusicClock keeps on the music source's play position while the song plays
// (on a device that reports no position, the frame clock since the start). A
// speed change met in a contact counts from the moment of that contact inside
// the physics step, not from the step's end, so a level laid on the beats
// stays on them after any number of speed changes. The rig remembers where
// it was at which run time for the last few seconds: after a continue has
// moved it back, the song resumes from the place that belongs to the rig's
// spot on the road.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/task.h"
#include "engine/math/vec.h"
#include "game/run/music_clock.h"

class GameManager;

namespace engine {
class Collider;
}

class Movement : public engine::Behaviour {
  public:
    // The ball's visual that spins.
    engine::Ref<engine::SceneObject> playerTrf;
    // Carries the ball's trail renderer, which should start disabled.
    engine::Ref<engine::SceneObject> trail;
    // Degrees per second, whatever the forward speed.
    int speedRoatate = 120;
    bool moveForward = false;
    // Keep the run's clock on the music's play position (off: the frame clock
    // alone, for comparisons).
    bool followMusic = true;
    // The run manager in service, taken on the first frame.
    engine::Ref<GameManager> gameManager;

    // Seconds into the song of the rig's place on the road.
    double runTime() const { return runTime_; }
    const MusicClock& clock() const { return clock_; }
    // The ball's contact with `touched` changed the run's speed from
    // `oldSpeed`: the part of the last step after the moment they met is
    // travelled again at the new speed.
    void SpeedChangedOnContact(const engine::Collider& ball, const engine::Collider& touched,
                               int oldSpeed);

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

  private:
    void OnStartGame();
    engine::Task SwitchTrailOn();
    void Remember(float z);
    // Run time at which the rig stood at `z`, from what it remembers.
    double RunTimeAt(float z) const;
    void ForgetAhead(float z);

    struct Mark {
        double runTime;
        float z;
    };
    // A few seconds of road at 50 steps a second; more than a continue needs.
    static constexpr int kMarks = 512;

    MusicClock clock_;
    bool clockRunning_ = false;
    double runTime_ = 0.0;
    int64_t heardFrame_ = -1;
    int lastSpeed_ = 0;
    engine::Vec3 lastStep_{0.f};
    std::array<Mark, kMarks> marks_{};
    int markCount_ = 0;
    int markHead_ = 0;

    bool reportedNoManager_ = false;
    bool reportedNoBall_ = false;
    bool reportedNoTrail_ = false;
};
