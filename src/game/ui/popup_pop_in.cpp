/*
 * Restarts the entrance on each enable: running tweens are cancelled, scale and alpha are put back
 * to their start, then both animate side by side.
 */
#include "game/ui/popup_pop_in.h"

#include "engine/core/scene_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/tween/ui_tweens.h"

namespace VariRivove::UI {

void PopupPopIn::OnEnable() {
    // A pooled popup may come back mid-entrance; start each showing afresh.
    engine::Tweens::Kill(&gameObject());
    gameObject().transform().SetLocalScale(engine::Vec3(startScale, startScale, 1.f));
    engine::DoScale(gameObject().transform(), engine::Vec3(1.f), duration)
        .SetEase(engine::Ease::OutBack)
        .SetUnscaled();
    if (engine::Image* image = backdrop.Get()) {
        engine::Tweens::Kill(image);
        image->SetAlpha(0.f);
        // With the default duration of 0.22 the fade lasts 0.154, so the backdrop is fully in
        // before the window settles.
        engine::DoFade(*image, backdropAlpha, duration * 0.7f).SetUnscaled();
    }
}

}  // namespace VariRivove::UI
