// Tween shortcuts for UI components. Each is a generic tween whose target is
// the component, so destroying the component (or its object) stops it, and
// Tweens::Kill(&component) reaches it.
#pragma once

#include "engine/math/vec.h"
#include "engine/tween/tween.h"

namespace engine {

class Image;
class RectTransform;
class Text;

// The anchored position (the layout's own idea of where the object sits).
Tween DoAnchorPos(RectTransform& rect, Vec2 end, float duration);
// The colour's alpha; red, green and blue are left as they are each frame, so
// a colour tween running beside a fade keeps its say.
Tween DoFade(Image& image, float alpha, float duration);
Tween DoFade(Text& text, float alpha, float duration);

}  // namespace engine
