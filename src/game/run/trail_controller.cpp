/*
 * Copies the followed object's position each frame, offset by `height` and `zz`; without a target
 * the trail stays where it is and the missing field is reported once.
 */
#include "game/run/trail_controller.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/core/require_field.h"

void TrailController::OnFrame() {
    if (!playerTrf) {
        if (!reportedNoTarget_) {
            reportedNoTarget_ = true;
            ReportMissingField(*this, "TrailController", "playerTrf", "RunTemplates::MakeRig");
        }
        return;
    }
    const engine::Vec3 p = playerTrf->transform().position();
    transform().SetPosition(engine::Vec3(p.x, p.y - height, p.z + zz));
}
