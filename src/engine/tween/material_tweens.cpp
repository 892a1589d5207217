// The getters and setters capture two pointers - the material and its
// property's name, kept once per name for the life of the program - so that
// they fit a std::function's own storage and starting a tween (a colour change
// on every hit) takes nothing from the heap.
#include "engine/tween/material_tweens.h"

#include <mutex>
#include <unordered_set>

#include "engine/render/material.h"
#include "engine/tween/tweens.h"

namespace engine {
namespace {

// Property names are few (a shader's handful); nodes of a set never move.
const std::string* KeptName(const std::string& property) {
    static std::mutex guard;
    static std::unordered_set<std::string> names;
    std::lock_guard<std::mutex> lock(guard);
    return &*names.insert(property).first;
}

}  // namespace

Tween DoColor(Material& material, std::string property, Color end, float duration, Object* owner) {
    Material* m = &material;
    const std::string* name = KeptName(property);
    return Tweens::To(
        owner, [m, name] { return m->GetColor(*name); },
        [m, name](Color c) { m->SetColor(*name, c); }, end, duration);
}

Tween DoBlendableColor(Material& material, std::string property, Color end, float duration,
                       Object* owner) {
    Material* m = &material;
    const std::string* name = KeptName(property);
    return Tweens::ToBlendable(
        owner, std::move(property), [m, name] { return m->GetColor(*name); },
        [m, name](Color c) { m->SetColor(*name, c); }, end, duration);
}

Tween DoFade(Material& material, float alpha, float duration, Object* owner) {
    return DoFade(material, Material::kMainColor, alpha, duration, owner);
}

Tween DoFade(Material& material, std::string property, float alpha, float duration, Object* owner) {
    Material* m = &material;
    const std::string* name = KeptName(property);
    return Tweens::To(
        owner, [m, name] { return m->GetColor(*name).a; },
        [m, name](float a) {
            Color c = m->GetColor(*name);
            c.a = a;
            m->SetColor(*name, c);
        },
        alpha, duration);
}

}  // namespace engine
