// Template: a registered recipe for an object tree ("prefab"). Instantiating a
// template builds a fresh copy of the tree; the builder receives the new root
// (already named and placed) and adds its components and children.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/math/vec.h"

namespace engine {

class SceneObject;

struct Template {
    std::string name;
    std::function<void(SceneObject& root)> build;
    // Whether copies start active. Pools switch it off while they fill up.
    bool activeSelf = true;
    // The root's own rotation: what a spawner that places a copy "with the
    // template's rotation" gives it (a fresh copy and a reused one alike).
    Quat rotation{1.f, 0.f, 0.f, 0.f};
};

using TemplatePtr = std::shared_ptr<Template>;

}  // namespace engine
