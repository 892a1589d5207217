// StoredKeys: every key the game writes to the key-value store, named once.
//
// A save outlives the code that wrote it, so a key is part of the save's
// format: the text of every key here stays exactly as it is, or players lose
// their coins, skins and stars. Code reads and writes through these names,
// never through a literal, and the table below lists them all so a test can
// hold a save the game wrote against it (a key that drifts shows up as one
// the table does not know, or one the save never got).
//
// Two kinds of key:
//   fixed    one value each ("coin", "BallChoseId", "LastDayPlay", ...)
//   indexed  a prefix followed by the decimal index of a song or a shop item
//            ("Star3", "HighScore0", "ball2"). IndexedKey builds one in a
//            small buffer of its own: a star lit in the middle of a run
//            writes its key without touching the heap.
// An achievement's key is its designer-given ID (and the ID followed by
// kClaimedSuffix); the IDs are data, so only the suffix is named here.
// IsGameKey says whether an ID would share a key with the game's own values,
// which the achievement reader must refuse.
//
// The engine's daily-reward calendar keeps two keys of its own; the table
// lists them by the engine's names, so the clash check covers them too.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "plugins/calendar/daily_reward_calendar.h"

namespace stored_keys {

// Player data (GameData).
inline constexpr char kCoin[] = "coin";
inline constexpr char kVibrate[] = "vibrate";
inline constexpr char kSound[] = "sound";
inline constexpr char kMusic[] = "music";
inline constexpr char kRate[] = "rate";
inline constexpr char kBallColor[] = "ballcolor";
inline constexpr char kSongBackground[] = "songbg";
inline constexpr char kLevel[] = "level";
inline constexpr char kSpeedBall[] = "speedball";
inline constexpr char kReplayTimes[] = "reptime";
inline constexpr char kReviveTimes[] = "revive";
inline constexpr char kPlaySongTimes[] = "playtime";
inline constexpr char kAllStar[] = "allstar";
inline constexpr char kBuyOneBall[] = "oneball";
inline constexpr char kBuyOneRoad[] = "oneroad";
inline constexpr char kFirstTime[] = "_FirstTime";

// The skins the player rolls with (the shop writes them, the run reads them).
inline constexpr char kBallChosen[] = "BallChoseId";
inline constexpr char kRoadChosen[] = "RoadChoseId";
// Coins paid by the daily-reward calendar so far.
inline constexpr char kReward[] = "MY_REWARD_KEY";
// The daily count of rewarded videos.
inline constexpr char kLastDayPlay[] = "LastDayPlay";
inline constexpr char kCountInDay[] = "countInDay";
inline constexpr char kFirstCheckDay[] = "firstCheckDay";
// Settings beside the three of GameData: hit notes and colour symbols (1 on).
inline constexpr char kHitNotes[] = "hitsound";
inline constexpr char kColorSymbols[] = "colorsymbols";

// Prefixes of the indexed keys.
inline constexpr char kStarPrefix[] = "Star";                // best star count of song i
inline constexpr char kHighScorePrefix[] = "HighScore";      // best score of song i
inline constexpr char kBestPercentPrefix[] = "BestPercent";  // farthest percentage of song i
inline constexpr char kPlayBtnTypePrefix[] = "PlayBtnType";  // song i unlocked (= i)
inline constexpr char kBallOwnedPrefix[] = "ball";           // ball skin i owned (= i)
inline constexpr char kRoadOwnedPrefix[] = "road";           // road skin i owned (= i)

// Follows an achievement's ID: 1 once its prize was claimed.
inline constexpr char kClaimedSuffix[] = "claimed";

// A prefix and a decimal index, in a buffer of its own. Reads as a
// string_view for the store; lives as long as the caller keeps it.
class IndexedKey {
  public:
    constexpr IndexedKey(std::string_view prefix, int index) {
        // The longest prefix and the longest int ("-2147483648") fit.
        static_assert(sizeof(text_) >= sizeof(kPlayBtnTypePrefix) + 11);
        for (char c : prefix.substr(0, sizeof(text_) - 12)) text_[size_++] = c;
        // Digits of the magnitude, kept negative so that the int's smallest
        // value needs no wider type.
        int rest = index < 0 ? index : -index;
        char digits[11] = {};
        size_t count = 0;
        do {
            digits[count++] = char('0' - rest % 10);
            rest /= 10;
        } while (rest != 0);
        if (index < 0) text_[size_++] = '-';
        while (count > 0) text_[size_++] = digits[--count];
    }

    constexpr std::string_view view() const { return {text_, size_}; }
    constexpr operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }

  private:
    char text_[32] = {};
    size_t size_ = 0;
};

constexpr IndexedKey Star(int songIndex) {
    return {kStarPrefix, songIndex};
}
constexpr IndexedKey HighScore(int songIndex) {
    return {kHighScorePrefix, songIndex};
}
constexpr IndexedKey BestPercent(int songIndex) {
    return {kBestPercentPrefix, songIndex};
}
constexpr IndexedKey PlayBtnType(int songIndex) {
    return {kPlayBtnTypePrefix, songIndex};
}
constexpr IndexedKey BallOwned(int itemIndex) {
    return {kBallOwnedPrefix, itemIndex};
}
constexpr IndexedKey RoadOwned(int itemIndex) {
    return {kRoadOwnedPrefix, itemIndex};
}
// Made only when a prize is claimed or a row is shown: allocating is fine.
inline std::string AchievementClaimed(std::string_view id) {
    return std::string(id) + kClaimedSuffix;
}

// The table. `writtenBy` names what writes the key in play; null for a key
// the game keeps in its format but never writes ("rate").
enum class Value { Int, String };
struct Entry {
    std::string_view key;  // the key, or the prefix of an indexed key
    Value value;
    bool indexed;
    const char* writtenBy;
};

inline constexpr std::array kTable = {
    Entry{kCoin, Value::Int, false, "GameData.CoinData"},
    Entry{kVibrate, Value::Int, false, "GameData's first-time step, the settings"},
    Entry{kSound, Value::Int, false, "GameData's first-time step, the settings"},
    Entry{kMusic, Value::Int, false, "GameData's first-time step, the settings"},
    Entry{kRate, Value::Int, false, nullptr},
    Entry{kBallColor, Value::String, false, "the song buttons"},
    Entry{kSongBackground, Value::Int, false, "the song buttons"},
    Entry{kLevel, Value::Int, false, "the song buttons"},
    Entry{kSpeedBall, Value::Int, false, "the HUD's first frame"},
    Entry{kReplayTimes, Value::Int, false, "the end screens' replay"},
    Entry{kReviveTimes, Value::Int, false, "the HUD's continue"},
    Entry{kPlaySongTimes, Value::Int, false, "a song unlock"},
    Entry{kAllStar, Value::Int, false, "the song list"},
    Entry{kBuyOneBall, Value::Int, false, "a ball skin bought"},
    Entry{kBuyOneRoad, Value::Int, false, "a road skin bought"},
    Entry{kFirstTime, Value::Int, false, "GameData's first-time step"},
    Entry{kBallChosen, Value::Int, false, "the shop"},
    Entry{kRoadChosen, Value::Int, false, "the shop"},
    Entry{kReward, Value::Int, false, "the daily-reward claim"},
    Entry{kLastDayPlay, Value::String, false, "the daily video count"},
    Entry{kCountInDay, Value::Int, false, "the daily video count"},
    Entry{kFirstCheckDay, Value::Int, false, "the daily video count"},
    Entry{kHitNotes, Value::Int, false, "the hit-notes toggle"},
    Entry{kColorSymbols, Value::Int, false, "the colour-symbols toggle"},
    Entry{plugins::DailyRewardCalendar::kLastDateKey, Value::Int, false, "the calendar's claim"},
    Entry{plugins::DailyRewardCalendar::kLastDayKey, Value::Int, false, "the calendar's claim"},
    Entry{kStarPrefix, Value::Int, true, "a star point passed"},
    Entry{kHighScorePrefix, Value::Int, true, "the end screens"},
    Entry{kBestPercentPrefix, Value::Int, true, "the run's progress at its end"},
    Entry{kPlayBtnTypePrefix, Value::Int, true, "a song unlock"},
    Entry{kBallOwnedPrefix, Value::Int, true, "a ball skin bought"},
    Entry{kRoadOwnedPrefix, Value::Int, true, "a road skin bought"},
};

// The table's entry for a stored key: a fixed key itself, or an indexed
// prefix followed by nothing but digits. Null for any other text.
const Entry* Find(std::string_view key);
// Whether `key` is one the game stores something under (the table's keys;
// achievement IDs are not among them).
inline bool IsGameKey(std::string_view key) {
    return Find(key) != nullptr;
}

}  // namespace stored_keys
