// CameraFollow: records the player a moment after the scene starts (the rig
// settles first), puts the camera straight back behind the ball after a
// continue instead of letting it glide down the road, and lifts the camera for
// the finish, handing the following (simpleCamFollow's work) off then.
#include "game/run/camera_follow.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/transform_tweens.h"
#include "game/core/event_dispatcher_extension.h"
#include "game/core/require_field.h"
#include "game/run/camera_shaker.h"
#include "game/run/drag_player.h"
#include "game/run/simple_cam_follow.h"

using Observer::Callback;
using Observer::EventDispatcherExtension;
using Observer::EventID;

void CameraFollow::OnCreate() {
    if (!instance) instance = this;
    camShaker = GetComponent<CameraShaker>();
}

void CameraFollow::OnFirstFrame() {
    EventDispatcherExtension::RegisterListener(*this, EventID::ResetPosAfterRevive,
                                               Callback::Bind(this, &CameraFollow::resetPos));
    if (camShaker)
        camShaker->SetEnabled(true);
    else
        engine::Log::Error(
            "CameraFollow: no CameraShaker on the camera object; the camera will not shake", this);
    StartSequence(RecordPlayer());
}

engine::Task CameraFollow::RecordPlayer() {
    co_await engine::Seconds(kRecordPlayerDelay);
    if (DragPlayer::instance)
        player = &DragPlayer::instance->gameObject();
    else
        engine::Log::Error("CameraFollow: no DragPlayer in the scene to record as 'player'", this);
}

void CameraFollow::resetPos() {
    // A continue that comes before the player was recorded still knows where
    // the ball is.
    if (!player && DragPlayer::instance) player = &DragPlayer::instance->gameObject();
    if (!player) {
        ReportMissingField(*this, "CameraFollow", "player", "", "the camera stays where it is");
        return;
    }
    const engine::Vec3 p = player->transform().position();
    moveVector = engine::Vec3(0.f, p.y + kResetHeight, p.z - kResetBehind);
    transform().SetLocalPosition(moveVector);
}

void CameraFollow::MoveUpCam() {
    engine::Transform& self = transform();
    engine::DoMove(self, self.position() + engine::Vec3(0.f, kMoveUpHeight, 0.f), kMoveUpSeconds);
    if (simpCamFollow)
        simpCamFollow->SetEnabled(false);
    else
        ReportMissingField(*this, "CameraFollow", "simpCamFollow", "RunTemplates::MakeCamera");
}
