// Tween shortcuts for material colours.
//
// A material is shared data (held by std::shared_ptr), not an Object, so these
// tweens have no target of their own: the material must outlive the tween.
// Pass `owner` (usually the renderer that holds the material) and the tween
// stops when the owner is destroyed, and Tweens::Kill(owner) reaches it;
// without an owner, kill the tween yourself before letting the material go.
#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/tween/tween.h"

namespace engine {

class Material;
class Object;

// A named colour property ("_Color", "_Tint" ...), overwritten each frame.
Tween DoColor(Material& material, std::string property, Color end, float duration,
              Object* owner = nullptr);
// The same, adding its change to the property instead of overwriting it, so
// that several such tweens on one property all show (see Tweens::ToBlendable).
Tween DoBlendableColor(Material& material, std::string property, Color end, float duration,
                       Object* owner = nullptr);
// The alpha of a colour property ("_Color" unless named); red, green and blue
// are left as they are.
Tween DoFade(Material& material, float alpha, float duration, Object* owner = nullptr);
Tween DoFade(Material& material, std::string property, float alpha, float duration,
             Object* owner = nullptr);

}  // namespace engine
