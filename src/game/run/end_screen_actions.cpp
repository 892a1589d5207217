/*
 * Returns the lasting run manager to the saved speed, counts the departure and requests the next
 * scene, or pays coins into saved data.
 */
#include "game/run/end_screen_actions.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "game/core/game_data.h"
#include "game/core/sound_manager.h"

namespace end_screen {

void ReplayAfterAd(GameManager& manager) {
    if (SoundManager* sounds = SoundManager::instance.Get(); sounds && sounds->music)
        sounds->music->SetVolume(float(GameData::MusicData()));
    // The next HUD saves this speed as the song's own, so a leftover run speed would stick.
    manager.speed = GameData::SpeedBallSave();

    engine::Ref<GameManager> keep(&manager);
    manager.ShowAdsFull([keep] {
        GameManager* m = keep.Get();
        if (!m) return;
        GameData::ReplayTimes(SaturatingAdd(GameData::ReplayTimes(), 1));
        m->playTimeCount = SaturatingAdd(m->playTimeCount, 1);
        m->ReplayLevel(std::to_string(GameData::LevelData()));
    });
}

void GoHome(GameManager& manager) {
    // The load waits for the frame's end, so both writes land first.
    manager.LoadHomeScene();
    manager.speed = GameData::SpeedBallSave();
    manager.playTimeCount = SaturatingAdd(manager.playTimeCount, 1);
}

void PayIntoBalance(int coins) {
    GameData::CoinData(SaturatingAdd(GameData::CoinData(), coins));
}

}  // namespace end_screen
