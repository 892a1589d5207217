// The day is the local calendar date written as midnight
// ("2024-05-17 00:00:00"), the text the count's day has always been stored
// as; the clock can be swapped for tests. The count itself is in memory and
// reaches the store only at start-up (reset) and at quit.
#include "game/ads/check_day.h"

#include <ctime>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/store.h"

namespace VariRivove::Ads {

CheckDay::Clock& CheckDay::clock() {
    static Clock c;
    return c;
}

void CheckDay::SetClock(Clock c) {
    clock() = std::move(c);
}

std::string CheckDay::DayText(std::chrono::system_clock::time_point moment) {
    const std::time_t t = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&t, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    char text[32];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, n);
}

std::string CheckDay::TodayText() {
    const Clock& c = clock();
    return DayText(c ? c() : std::chrono::system_clock::now());
}

void CheckDay::LoadData() {
    engine::Store& store = engine::World::Current().store();
    const std::string today = TodayText();
    if (store.GetInt(kFirstCheckDayKey, 0) == 0) {
        store.SetString(kLastDayPlayKey, today);
        store.SetInt(kFirstCheckDayKey, 1);
    }
    const std::string last = store.GetString(kLastDayPlayKey, "");
    if (last == today) {
        engine::Log::Info("====> to day == last day");
    } else {
        store.SetString(kLastDayPlayKey, today);
        store.SetInt(kCountInDayKey, 0);
    }
    NumInDay = store.GetInt(kCountInDayKey, 0);
}

void CheckDay::SaveData() {
    engine::World::Current().store().SetInt(kCountInDayKey, NumInDay);
}

}  // namespace VariRivove::Ads
