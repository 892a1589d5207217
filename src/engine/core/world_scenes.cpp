// The world's two scenes: the active one, replaced whole by each load, and the
// one kept across loads. Objects move between them only as roots (a kept
// object leaves its parent first, keeping its world place), and the whole
// subtree follows. A switch tells the services before anything is destroyed,
// so they can let go of what they hold in the leaving scene.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/world.h"

namespace engine {

void World::KeepAcrossScenes(SceneObject& object) {
    MoveRootTo(object, *persistentScene_);
}

void World::MoveRootTo(SceneObject& object, Scene& target) {
    if (object.parent_) object.SetParent(nullptr, true);
    if (&object.scene() == &target) return;
    auto& roots = object.scene_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == &object; });
    if (it == roots.end()) return;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    roots.erase(it);
    target.roots_.push_back(std::move(owned));
    object.SetSceneRecursive(target);
}

void World::MoveToActiveScene(SceneObject& object) {
    MoveRootTo(object, *activeScene_);
}

Scene& World::ReplaceActiveScene(const std::string& name, int buildIndex) {
    Scene& leaving = *activeScene_;
    ForEachService([&leaving](WorldService& s) { s.SceneUnloading(leaving); });
    DestroyAllIn(*activeScene_);
    activeScene_ = std::make_unique<Scene>(*this, name, buildIndex);
    return *activeScene_;
}

}  // namespace engine
