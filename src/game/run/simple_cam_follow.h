// simpleCamFollow: the smooth follower that draws the camera after the ball.
//
// Every physics step while enabled and while the camera controller's
// followPlayer is set, it closes 1/laziness of the distance to a goal held at
// a fixed offset from the target (height distanceY, distance distanceZ, and
// the sideways offset it started with), then optionally turns to look at the
// target. It does nothing before the first tap, however the ball moves.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/math/vec.h"

class simpleCamFollow : public engine::Behaviour {
  public:
    static constexpr const char* kNoTargetWarning =
        "Warning: You should specify a target in the simpleCamFollow script.";

    // What the camera follows.
    engine::Ref<engine::SceneObject> target;
    // The camera closes 1/laziness of its distance to the goal every physics step.
    float laziness = 10.f;
    bool lookAtTarget = true;
    bool takeOffsetFromInitialPos = true;
    engine::Vec3 generalOffset{0.f, 0.f, 0.f};
    // Override generalOffset's y and z on every step.
    float distanceY = 7.f;
    float distanceZ = -7.f;
    // The goal of the last step.
    engine::Vec3 whereCameraShouldBe{0.f, 0.f, 0.f};
    bool warningAlreadyShown = false;

  protected:
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
};
