/*
 * Describes the daily-reward calendar once, in a function-local static that is built on the first
 * call and lives on, and passes that same object to Current() on every access, so no caller can
 * bring other settings.
 */
#include "game/home/game_calendar.h"

namespace chroma {

const plugins::DailyRewardCalendar::Config& GameCalendarConfig() {
    static const plugins::DailyRewardCalendar::Config config{
        .days = 7,
        .dataFile = "rewards/daily.json",
        .wording =
            {
                .dayLabel = "Day {}",
                .claim = "Claim",
                .claimed = "Claimed",
                .offer = "Day {0}: {1} {2}",
                .comeBack = "Come back tomorrow",
                .noRewards = "No rewards today",
            },
    };
    return config;
}

plugins::DailyRewardCalendar& GameCalendar() {
    return plugins::DailyRewardCalendar::Current(GameCalendarConfig());
}

}  // namespace chroma
