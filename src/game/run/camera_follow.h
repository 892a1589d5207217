// CameraFollow: the play scene's camera controller.
//
// The HUD's first tap switches following on (followPlayer and the smooth
// follower); the player switches it off at a loss and at the finish. After a
// continue it puts the camera straight behind the ball's checkpoint, and at the
// finish it lifts the camera. It also wakes the shaker on the same object.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/task.h"
#include "engine/math/vec.h"

class CameraShaker;
class simpleCamFollow;

class CameraFollow : public engine::Behaviour {
  public:
    // The scene's controller; the first one created stays.
    static inline engine::Ref<CameraFollow> instance;

    static constexpr float kRecordPlayerDelay = 0.2f;
    static constexpr float kResetHeight = 6.f;
    static constexpr float kResetBehind = 14.5f;
    static constexpr float kMoveUpHeight = 11.f;
    static constexpr float kMoveUpSeconds = 0.8f;

    bool followPlayer = false;
    // Set by the designer.
    engine::Ref<simpleCamFollow> simpCamFollow;
    // The shaker on the same object, fetched when the controller is created.
    engine::Ref<CameraShaker> camShaker;
    // The ball, recorded 0.2 s after the first frame.
    engine::Ref<engine::SceneObject> player;
    // The place the last reset after a continue computed.
    engine::Vec3 moveVector{0.f, 0.f, 0.f};

    // The finish: rise by 11 over 0.8 s and stop the smooth follower.
    void MoveUpCam();

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;

  private:
    // ResetPosAfterRevive on the bus.
    void resetPos();
    engine::Task RecordPlayer();
};
