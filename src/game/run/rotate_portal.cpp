/*
 * Starts one tween and leaves it running; Yoyo reverses it at each end.
 */
#include "game/run/rotate_portal.h"

#include "engine/tween/transform_tweens.h"

void RotatePortal::OnFirstFrame() {
    engine::DoLocalRotate(transform(), {0.f, 0.f, 90.f}, kSwingSeconds)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo);
}
