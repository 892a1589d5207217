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
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/task.h"

class GameManager;

class Movement : public engine::Behaviour {
  public:
    // The ball's visual that spins.
    engine::Ref<engine::SceneObject> playerTrf;
    // Carries the ball's trail renderer, which should start disabled.
    engine::Ref<engine::SceneObject> trail;
    // Degrees per second, whatever the forward speed.
    int speedRoatate = 120;
    bool moveForward = false;
    // The run manager in service, taken on the first frame.
    engine::Ref<GameManager> gameManager;

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

  private:
    void OnStartGame();
    engine::Task SwitchTrailOn();

    bool reportedNoManager_ = false;
    bool reportedNoBall_ = false;
    bool reportedNoTrail_ = false;
};
