// SceneLoader: the world's build list and the loads asked of it.
//
// Data: the build list (name, builder) in build order, and at most one
// pending load; a newer request replaces an older one, so the last load asked
// for in a frame wins. A plain load switches at the end of the frame it was
// asked in; a background load (AsyncLoad) first reports progress up to 0.9 over
// options().asyncLoadFrames frames and switches on the frame after it got there.
//
// The switch itself is the world's (services hear SceneUnloading, the active
// scene's objects are destroyed, a fresh Scene is made); the loader then runs
// the builder inside a build, so every creation hook of the new scene runs
// after the builder set its fields. An unknown name or index logs an error
// naming the build list and changes nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/scene.h"

namespace engine {

class World;
struct WorldOptions;

class SceneLoader {
  public:
    SceneLoader(World& world, const WorldOptions& options) : world_(world), options_(options) {}
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    int AddSceneToBuild(std::string name, SceneBuilder builder);
    int sceneCountInBuild() const { return int(buildList_.size()); }
    int BuildIndexOf(std::string_view name) const;
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);
    bool LoadSceneNow(std::string_view name);
    // The frame's step: advances a background load, or switches.
    void RunSceneSwitch();

  private:
    struct PendingLoad {
        int buildIndex;
        std::shared_ptr<AsyncLoad> handle;  // null for a plain load
    };

    int ResolveBuildIndex(std::string_view name) const;
    void SwitchToScene(int buildIndex);

    World& world_;
    const WorldOptions& options_;
    std::vector<std::pair<std::string, SceneBuilder>> buildList_;
    std::optional<PendingLoad> pendingLoad_;
};

}  // namespace engine
