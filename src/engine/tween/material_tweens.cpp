#include "engine/tween/material_tweens.h"

#include "engine/render/material.h"
#include "engine/tween/tweens.h"

namespace engine {

Tween DoColor(Material& material, std::string property, Color end, float duration, Object* owner) {
    return Tweens::To(
        owner, [&material, property] { return material.GetColor(property); },
        [&material, property](Color c) { material.SetColor(property, c); }, end, duration);
}

Tween DoBlendableColor(Material& material, std::string property, Color end, float duration,
                       Object* owner) {
    return Tweens::ToBlendable(
        owner, property, [&material, property] { return material.GetColor(property); },
        [&material, property](Color c) { material.SetColor(property, c); }, end, duration);
}

Tween DoFade(Material& material, float alpha, float duration, Object* owner) {
    return DoFade(material, Material::kMainColor, alpha, duration, owner);
}

Tween DoFade(Material& material, std::string property, float alpha, float duration, Object* owner) {
    return Tweens::To(
        owner, [&material, property] { return material.GetColor(property).a; },
        [&material, property](float a) {
            Color c = material.GetColor(property);
            c.a = a;
            material.SetColor(property, c);
        },
        alpha, duration);
}

}  // namespace engine
