// GameData's properties and first-time step (see game_data.h).
//
// Each property is one read or one write of the world's store under its key
// from the stored keys' table; nothing is cached. The coin balance is the
// one read with a guard: a negative stored balance reads as 0, warned once
// per value rather than at every read.
#include "game/core/game_data.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/run/game_manager.h"

namespace {

engine::Store& Saved() {
    return engine::World::Current().store();
}
int ReadInt(std::string_view key) {
    return Saved().GetInt(key, 0);
}
void WriteInt(std::string_view key, int value) {
    Saved().SetInt(key, value);
}

}  // namespace

int GameData::CoinData() {
    const int stored = ReadInt(kCoinKey);
    if (stored >= 0) return stored;
    // Once per stored value, not at every read of the balance.
    static int warnedFor = 0;
    if (warnedFor != stored) {
        warnedFor = stored;
        engine::Log::Warning("The saved coin balance is negative (" + std::to_string(stored) +
                             "); it reads as 0");
    }
    return 0;
}
void GameData::CoinData(int value) {
    WriteInt(kCoinKey, value);
}
int GameData::VibrateData() {
    return ReadInt(kVibrateKey);
}
void GameData::VibrateData(int value) {
    WriteInt(kVibrateKey, value);
}
int GameData::SoundData() {
    return ReadInt(kSoundKey);
}
void GameData::SoundData(int value) {
    WriteInt(kSoundKey, value);
}
int GameData::MusicData() {
    return ReadInt(kMusicKey);
}
void GameData::MusicData(int value) {
    WriteInt(kMusicKey, value);
}
int GameData::Rated() {
    return ReadInt(kRateKey);
}
void GameData::Rated(int value) {
    WriteInt(kRateKey, value);
}
std::string GameData::BallColorData() {
    return Saved().GetString(kBallColorKey, "");
}
void GameData::BallColorData(std::string_view value) {
    Saved().SetString(kBallColorKey, value);
}
int GameData::SongBackgroundData() {
    return ReadInt(kSongBackgroundKey);
}
void GameData::SongBackgroundData(int value) {
    WriteInt(kSongBackgroundKey, value);
}
int GameData::LevelData() {
    return ReadInt(kLevelKey);
}
void GameData::LevelData(int value) {
    WriteInt(kLevelKey, value);
}
int GameData::SpeedBallSave() {
    return ReadInt(kSpeedBallKey);
}
void GameData::SpeedBallSave(int value) {
    WriteInt(kSpeedBallKey, value);
}
int GameData::ReplayTimes() {
    return ReadInt(kReplayTimesKey);
}
void GameData::ReplayTimes(int value) {
    WriteInt(kReplayTimesKey, value);
}
int GameData::ReviveTimes() {
    return ReadInt(kReviveTimesKey);
}
void GameData::ReviveTimes(int value) {
    WriteInt(kReviveTimesKey, value);
}
int GameData::PlaySongTimes() {
    return ReadInt(kPlaySongTimesKey);
}
void GameData::PlaySongTimes(int value) {
    WriteInt(kPlaySongTimesKey, value);
}
int GameData::AllStar() {
    return ReadInt(kAllStarKey);
}
void GameData::AllStar(int value) {
    WriteInt(kAllStarKey, value);
}
int GameData::BuyOneBallData() {
    return ReadInt(kBuyOneBallKey);
}
void GameData::BuyOneBallData(int value) {
    WriteInt(kBuyOneBallKey, value);
}
int GameData::BuyOneRoadData() {
    return ReadInt(kBuyOneRoadKey);
}
void GameData::BuyOneRoadData(int value) {
    WriteInt(kBuyOneRoadKey, value);
}

void GameData::OnCreate() {
    if (GameData* current = instance.Get(); current && current != this) {
        // A scene reload brought its own copy; the one in service stays. The
        // first-time step below still runs: it is what shows the calendar on
        // every launch after the first.
        world().DestroyImmediate(gameObject());
    } else {
        instance = this;
        world().KeepAcrossScenes(gameObject());
    }
    // Static on purpose: this object may already be gone.
    FirstTimeStep();
}

void GameData::FirstTimeStep() {
    const bool fresh = ReadInt(kFirstTimeKey) == 0;
    if (fresh) {
        WriteInt(kFirstTimeKey, 1);
        WriteInt(kVibrateKey, 1);
        WriteInt(kSoundKey, 1);
        WriteInt(kMusicKey, 1);
    }
    GameManager* manager = GameManager::instance.Get();
    if (!manager) {
        engine::Log::Error(
            "GameData was created before the GameManager: the daily-reward calendar cannot be "
            "shown "
            "or hidden (create the GameManager earlier in the scene)");
        return;
    }
    engine::SceneObject* calendar = manager->dailyReward.Get();
    if (!calendar) {
        // A scene without a calendar (a song's scene started on its own) is no
        // fault a player could do anything about: a diagnostic line.
        engine::Log::Info(
            "GameManager.dailyReward is not set; the daily-reward calendar stays as it is",
            manager);
        return;
    }
    calendar->SetActive(!fresh);
}
