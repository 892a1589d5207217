// SceneManager: the static face of the current world's scenes, for game code.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/world.h"

namespace engine {

// The class holds no state: each call looks up World::Current() afresh and forwards to it, so the
// same line of game code reaches whichever world is current at that moment. The world's result is
// handed back unchanged, by name or by index.
class SceneManager {
  public:
    static bool LoadScene(std::string_view name) { return World::Current().LoadScene(name); }
    static bool LoadScene(int buildIndex) { return World::Current().LoadScene(buildIndex); }
    static std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name) {
        return World::Current().LoadSceneAsync(name);
    }
    static std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex) {
        return World::Current().LoadSceneAsync(buildIndex);
    }
    static Scene& GetActiveScene() { return World::Current().activeScene(); }
    static int sceneCountInBuildSettings() { return World::Current().sceneCountInBuild(); }
};

}  // namespace engine
