// The UI tweens: anchored positions and alpha fades, made as generic value
// tweens on the widget (the widget is the target, so destroying it ends them).
#include "engine/tween/ui_tweens.h"

#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

Tween FadeGraphic(Graphic& graphic, float alpha, float duration) {
    return graphic.world().Service<Tweens>().AddValue<float>(
        &graphic, [&graphic] { return graphic.color().a; },
        [&graphic](float a) {
            Color c = graphic.color();
            c.a = a;
            graphic.SetColor(c);
        },
        alpha, duration);
}

}  // namespace

Tween DoAnchorPos(RectTransform& rect, Vec2 end, float duration) {
    return rect.world().Service<Tweens>().AddValue<Vec2>(
        &rect, [&rect] { return rect.anchoredPosition(); },
        [&rect](Vec2 v) { rect.SetAnchoredPosition(v); }, end, duration);
}

Tween DoFade(Image& image, float alpha, float duration) {
    return FadeGraphic(image, alpha, duration);
}

Tween DoFade(Text& text, float alpha, float duration) {
    return FadeGraphic(text, alpha, duration);
}

}  // namespace engine
