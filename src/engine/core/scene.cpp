/*
 * Creates, owns and searches a scene's root objects; a path is matched on its first part here, and
 * the rest is handed to the matching root's own Find.
 */
#include "engine/core/scene.h"

#include "engine/core/world.h"

namespace engine {

Scene::Scene(World& world, std::string name, int buildIndex)
    : world_(&world), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    roots_.clear();
}

SceneObject& Scene::CreateObject(std::string objectName) {
    auto object = std::make_unique<SceneObject>(*world_, *this, std::move(objectName));
    object->activeInHierarchy_ = true;
    SceneObject& ref = *object;
    roots_.push_back(std::move(object));
    return ref;
}

SceneObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->IsDestroyed() || r->name != rootName) continue;
        if (slash == std::string_view::npos) return r.get();
        // Roots may share a name, so a miss below this one moves on to the next root with that
        // name.
        if (SceneObject* found = r->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace engine
