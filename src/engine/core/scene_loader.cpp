// The build list's look-ups and the pending load's frame step (see
// scene_loader.h); the world replaces the scene, the loader builds the new one.
#include "engine/core/scene_loader.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/core/world_internal.h"

namespace engine {

// The build index is the entry's position in the list: the first scene added gets 0.
int SceneLoader::AddSceneToBuild(std::string name, SceneBuilder builder) {
    buildList_.emplace_back(std::move(name), std::move(builder));
    return int(buildList_.size()) - 1;
}

// When two entries share a name, the one added first is found.
int SceneLoader::BuildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].first == name) return int(i);
    return -1;
}

int SceneLoader::ResolveBuildIndex(std::string_view name) const {
    int index = BuildIndexOf(name);
    if (index < 0)
        Log::Error("Scene '" + std::string(name) +
                   "' is not in the build list; add it with World::AddSceneToBuild");
    return index;
}

bool SceneLoader::LoadScene(std::string_view name) {
    int index = ResolveBuildIndex(name);
    return index >= 0 && LoadScene(index);
}

bool SceneLoader::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= int(buildList_.size())) {
        Log::Error("No scene with build index " + std::to_string(buildIndex) +
                   " (the build list has " + std::to_string(buildList_.size()) + ")");
        return false;
    }
    // Only records the request; RunSceneSwitch acts on it. A later request replaces an earlier
    // one, whose handle then stops advancing.
    pendingLoad_ = PendingLoad{buildIndex, nullptr};
    return true;
}

std::shared_ptr<AsyncLoad> SceneLoader::LoadSceneAsync(std::string_view name) {
    int index = ResolveBuildIndex(name);
    return index >= 0 ? LoadSceneAsync(index) : nullptr;
}

std::shared_ptr<AsyncLoad> SceneLoader::LoadSceneAsync(int buildIndex) {
    if (!LoadScene(buildIndex)) return nullptr;
    auto handle = std::make_shared<AsyncLoad>();
    handle->sceneName_ = buildList_[size_t(buildIndex)].first;
    // With a handle attached, RunSceneSwitch steps the progress first instead of switching at its
    // next call.
    pendingLoad_->handle = handle;
    return handle;
}

bool SceneLoader::LoadSceneNow(std::string_view name) {
    int index = ResolveBuildIndex(name);
    if (index < 0) return false;
    // Drops a waiting load, which would otherwise replace this scene at a later RunSceneSwitch.
    pendingLoad_.reset();
    SwitchToScene(index);
    return true;
}

void SceneLoader::RunSceneSwitch() {
    if (!pendingLoad_) return;
    if (auto& h = pendingLoad_->handle) {
        // The small tolerance absorbs rounding in the summed steps. With asyncLoadFrames at 3,
        // three calls bring progress to 0.3, 0.6 and 0.9, and the fourth switches.
        if (h->progress_ < 0.9f - 1e-4f) {
            // The floor of 1 keeps a zero or negative frame count from spoiling the division.
            const float step = 0.9f / float(std::max(1, options_.asyncLoadFrames));
            h->progress_ = std::min(0.9f, h->progress_ + step);
            return;
        }
    }
    // Taken out and cleared before the switch, so a load requested by the scene's builder stays
    // pending for a later call rather than being wiped.
    PendingLoad load = std::move(*pendingLoad_);
    pendingLoad_.reset();
    SwitchToScene(load.buildIndex);
    if (load.handle) {
        // Set after the switch returns, so whoever sees isDone finds the builder already run.
        load.handle->progress_ = 1.f;
        load.handle->done_ = true;
    }
}

// Needs an index already checked against the build list, as both callers ensure.
void SceneLoader::SwitchToScene(int buildIndex) {
    auto& [name, builder] = buildList_[size_t(buildIndex)];
    Scene& scene = WorldInternal::ReplaceActiveScene(world_, name, buildIndex);
    // Opened before the builder and closed on return, so the builder's objects are all made inside
    // one build. A null builder leaves the scene as ReplaceActiveScene gave it.
    World::BuildScope scope(world_);
    if (builder) builder(scene);
}

}  // namespace engine
