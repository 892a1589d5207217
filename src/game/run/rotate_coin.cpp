#include "game/run/rotate_coin.h"

#include "engine/tween/transform_tweens.h"

void RotateCoin::OnFirstFrame() {
    // Incremental loops add half a turn each time, so the coin keeps turning
    // the same way instead of snapping back.
    engine::DoLocalRotate(transform(), {0.f, 0.f, 180.f}, speed)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);
}
