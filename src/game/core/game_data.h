// GameData: the player's saved values, by name.
//
// Every property reads and writes the world's key-value store directly; nothing
// is cached here, so a value written anywhere is what the next read sees. The
// accessors work without any GameData component in a scene. Each property is a
// pair of overloads: `GameData::CoinData()` reads, `GameData::CoinData(5)` writes.
//
// The keys are the shared table's (stored_keys.h); the names here stay for
// the callers that know them by GameData.
//
// The component's one job is the first launch: whenever a GameData is created it
// runs the first-time step, which switches the three settings on for a fresh
// install and hides the daily-reward calendar until the next GameData creation.
// That step reaches the run manager, so a scene must create the GameManager
// before its GameData.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "game/core/stored_keys.h"

// The sum held at an int's limits instead of wrapping: a counter or balance
// that reaches its largest value stays there, and a save never holds the
// negative number a wrapped addition would leave.
constexpr int SaturatingAdd(int value, int add) {
    const int64_t sum = int64_t(value) + int64_t(add);
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(sum);
}

class GameData : public engine::Behaviour {
  public:
    static inline engine::Ref<GameData> instance;

    static constexpr std::string_view kCoinKey = stored_keys::kCoin;
    static constexpr std::string_view kVibrateKey = stored_keys::kVibrate;
    static constexpr std::string_view kSoundKey = stored_keys::kSound;
    static constexpr std::string_view kMusicKey = stored_keys::kMusic;
    static constexpr std::string_view kRateKey = stored_keys::kRate;
    static constexpr std::string_view kBallColorKey = stored_keys::kBallColor;
    static constexpr std::string_view kSongBackgroundKey = stored_keys::kSongBackground;
    static constexpr std::string_view kLevelKey = stored_keys::kLevel;
    static constexpr std::string_view kSpeedBallKey = stored_keys::kSpeedBall;
    static constexpr std::string_view kReplayTimesKey = stored_keys::kReplayTimes;
    static constexpr std::string_view kReviveTimesKey = stored_keys::kReviveTimes;
    static constexpr std::string_view kPlaySongTimesKey = stored_keys::kPlaySongTimes;
    static constexpr std::string_view kAllStarKey = stored_keys::kAllStar;
    static constexpr std::string_view kBuyOneBallKey = stored_keys::kBuyOneBall;
    static constexpr std::string_view kBuyOneRoadKey = stored_keys::kBuyOneRoad;
    static constexpr std::string_view kFirstTimeKey = stored_keys::kFirstTime;

    // Coin balance. A negative stored balance (a save written by a build that
    // let it wrap, or edited by hand) reads as 0, with a warning.
    static int CoinData();
    static void CoinData(int value);
    // 1 = vibration on, 0 = off.
    static int VibrateData();
    static void VibrateData(int value);
    // 1 = effects on, 0 = off; also the effects' volume.
    static int SoundData();
    static void SoundData(int value);
    // 1 = music on, 0 = off; also the music volume.
    static int MusicData();
    static void MusicData(int value);
    static int Rated();
    static void Rated(int value);
    // "Blue", "Red" or "Yellow"; empty on a fresh install.
    static std::string BallColorData();
    static void BallColorData(std::string_view value);
    // Index of the song last picked.
    static int SongBackgroundData();
    static void SongBackgroundData(int value);
    // That index + 1: the name, as decimal text, of the play scene a replay loads.
    static int LevelData();
    static void LevelData(int value);
    // The current song's starting speed.
    static int SpeedBallSave();
    static void SpeedBallSave(int value);
    // Counters read by the achievements.
    static int ReplayTimes();
    static void ReplayTimes(int value);
    static int ReviveTimes();
    static void ReviveTimes(int value);
    static int PlaySongTimes();
    static void PlaySongTimes(int value);
    static int AllStar();
    static void AllStar(int value);
    static int BuyOneBallData();
    static void BuyOneBallData(int value);
    static int BuyOneRoadData();
    static void BuyOneRoadData(int value);

  protected:
    void OnCreate() override;

  private:
    static void FirstTimeStep();
};
