/*
 * Keeps one manager in service across scenes and turns its calls into scene loads or bus events.
 */
#include "game/run/game_manager.h"

#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "game/core/event_dispatcher_extension.h"
#include "game/core/game_data.h"

void GameManager::OnCreate() {
    // The early return keeps a duplicate from replacing the manager in service.
    if (GameManager* current = instance.Get(); current && current != this) {
        world().DestroyImmediate(gameObject());
        return;
    }
    instance = this;
    world().KeepAcrossScenes(gameObject());
}

void GameManager::OnFirstFrame() {
    // Read once, so a setting saved later does not arrive here.
    isVibrate = GameData::VibrateData() == 1;
}

void GameManager::ReplayLevel(const std::string& sceneName) {
    engine::SceneManager::LoadScene(sceneName);
}

void GameManager::LoadHomeScene() {
    engine::SceneManager::LoadScene("Home");
}

void GameManager::ShowAdsFull(const std::function<void()>& onDone) {
    if (onDone) onDone();
}

void GameManager::watchAdsContinue(const std::function<void()>& /*onDone*/) {
    using Observer::EventDispatcherExtension;
    using Observer::EventID;
    // Same order as the HUD's ContinueOnClick, but no revive is counted here.
    EventDispatcherExtension::PostEvent(*this, EventID::ContinueCheckPoint);
    EventDispatcherExtension::PostEvent(*this, EventID::ResetPosAfterRevive);
}
