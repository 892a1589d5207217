// Scene: a set of root objects that are loaded and unloaded together.
// The world holds the active scene and one scene whose objects survive every
// load ("kept across scenes").
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"

namespace engine {

class World;
class Scene;

// Builds a scene's content. It runs inside a build: creation hooks of all the
// objects it makes run after it returns.
using SceneBuilder = std::function<void(Scene&)>;

class Scene {
  public:
    Scene(World& world, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    World& world() const { return *world_; }

    SceneObject& CreateObject(std::string name);
    size_t rootCount() const { return roots_.size(); }
    SceneObject& root(size_t i) const { return *roots_.at(i); }
    // Room for `count` more roots (pooled copies taken without a parent), so
    // that taking them mid-run does not grow the list.
    void ReserveRoots(size_t count) { roots_.reserve(roots_.size() + count); }
    // A root by name, or a path "root/child/grandchild".
    SceneObject* Find(std::string_view path) const;

  private:
    friend class World;
    friend class SceneObject;

    World* world_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

// The handle of a background load. Progress runs from 0 to 0.9 while the scene
// loads; the switch happens one frame after it reaches 0.9, when isDone turns
// true and progress reads 1.
class AsyncLoad {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    const std::string& sceneName() const { return sceneName_; }

  private:
    friend class SceneLoader;
    float progress_ = 0.f;
    bool done_ = false;
    std::string sceneName_;
};

}  // namespace engine
