#include "game/run/trail_controller.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"

void TrailController::OnFrame() {
    if (!playerTrf) {
        if (!reportedNoTarget_) {
            reportedNoTarget_ = true;
            engine::Log::Error("TrailController: field 'playerTrf' is not set", this);
        }
        return;
    }
    const engine::Vec3 p = playerTrf->transform().position();
    transform().SetPosition(engine::Vec3(p.x, p.y - height, p.z + zz));
}
