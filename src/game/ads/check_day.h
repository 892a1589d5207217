// CheckDay: the count of rewarded videos completed today.
//
// The count lives in memory (NumInDay) for the process; the store keeps the
// day it belongs to ("LastDayPlay"), the count as last saved ("countInDay")
// and whether a day was ever stored ("firstCheckDay"). LoadData runs once at
// start-up and starts the count again when the stored day is not today;
// SaveData runs at quit. A day that changes while the game runs therefore
// counts on until the next launch, and videos counted after the last save are
// lost if the process ends without quitting.
//
// The day is the local calendar date at midnight as text. It is written in
// one fixed form ("2024-05-17 00:00:00") rather than the device language's, so
// switching the phone's language does not look like a new day.
//
// Main thread only. The clock can be set (tests, the designer's tools).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/core/stored_keys.h"

namespace VariRivove::Ads {

class CheckDay {
  public:
    CheckDay() = delete;

    static constexpr std::string_view kLastDayPlayKey = stored_keys::kLastDayPlay;
    static constexpr std::string_view kCountInDayKey = stored_keys::kCountInDay;
    static constexpr std::string_view kFirstCheckDayKey = stored_keys::kFirstCheckDay;

    // Rewarded videos completed today; 0 until LoadData.
    static inline int32_t NumInDay = 0;

    static void LoadData();
    static void SaveData();

    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // An empty clock restores the system clock.
    static void SetClock(Clock clock);
    // Today's day text by the current clock.
    static std::string TodayText();
    // The day text of the local date that `moment` falls on.
    static std::string DayText(std::chrono::system_clock::time_point moment);

  private:
    static Clock& clock();
};

}  // namespace VariRivove::Ads
