#include "game/run/simple_cam_follow.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/run/camera_follow.h"

void simpleCamFollow::OnFirstFrame() {
    if (takeOffsetFromInitialPos && target)
        generalOffset = transform().position() - target->transform().position();
}

void simpleCamFollow::OnPhysicsStep() {
    // Without a controller nobody can switch following on, so nothing moves.
    const CameraFollow* controller = CameraFollow::instance.Get();
    if (!controller || !controller->followPlayer) return;

    if (!target) {
        if (!warningAlreadyShown) {
            engine::Log::Warning(kNoTargetWarning, this);
            warningAlreadyShown = true;
        }
        return;
    }

    generalOffset.y = distanceY;
    generalOffset.z = distanceZ;
    const engine::Vec3 targetPos = target->transform().position();
    whereCameraShouldBe = targetPos + generalOffset;

    // Lerp clamps the fraction, so a laziness of 1 or less (or 0) snaps to the
    // goal instead of overshooting it.
    engine::Transform& self = transform();
    self.SetPosition(engine::Lerp(self.position(), whereCameraShouldBe, 1.f / laziness));

    if (lookAtTarget) self.LookAt(targetPos);
}
