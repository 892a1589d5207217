// The game's daily-reward calendar: the calendar component set up the game's
// way (seven days, the rewards of data/rewards/daily.json, the home screen's
// words). Everything in the game reaches the calendar through GameCalendar(),
// so whichever scene touches it first sets it up the same way.
#pragma once

#include "plugins/calendar/daily_reward_calendar.h"

namespace chroma {

const plugins::DailyRewardCalendar::Config& GameCalendarConfig();
// The current world's calendar, set up with GameCalendarConfig() on first use.
plugins::DailyRewardCalendar& GameCalendar();

}  // namespace chroma
