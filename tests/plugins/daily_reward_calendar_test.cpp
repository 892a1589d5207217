// The daily-reward calendar: which day it offers, one claim per local calendar
// day, the store as the only memory, and what it shows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "plugins/calendar/daily_reward_calendar.h"
#include "support/test_identity.h"

namespace plugins {
namespace {

using namespace engine;
namespace fs = std::filesystem;
using Clock = std::chrono::system_clock;

// Local wall-clock time on a day counted from 17 May 2024.
Clock::time_point LocalTime(int dayOffset, int hour, int minute = 0) {
    // The fields follow the C library's rules: years count from 1900 and months from 0, so 4 is
    // May. mktime carries days past the end of the month, so an offset of 20 gives 37 May, which
    // becomes 6 June. The -1 lets it work out whether summer time applies.
    std::tm tm{};
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 4;
    tm.tm_mday = 17 + dayOffset;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&tm));
}

// A week of the shipped rewards, in the words the tests read.
DailyRewardCalendar::Config Week() {
    // The offer text takes the day as {0}, the amount as {1} and the unit as {2}, giving "Day 1:
    // 30 coins" for the first shipped reward.
    return {.days = 7,
            .dataFile = "rewards/daily.json",
            .wording = {.dayLabel = "Day {}",
                        .claim = "Claim",
                        .claimed = "Claimed",
                        .offer = "Day {0}: {1} {2}",
                        .comeBack = "Come back tomorrow",
                        .noRewards = "No rewards today"}};
}

// Each test works on a calendar that belongs to the current world and reads its time from the
// fixture, so days pass by calling At and not by waiting. Replacing the world stands for a restart
// of the game.
class Calendar : public ::testing::Test {
  protected:
    void SetUp() override { MakeWorld(); }

    void MakeWorld(WorldOptions options = {}, const DailyRewardCalendar::Config& config = Week()) {
        // The pointer is cleared first because the calendar goes with its world. The old world is
        // destroyed before the new one is built, so two worlds never hold the same save file open,
        // and a test that restarts sees what the first one left there.
        calendar = nullptr;
        heard.clear();
        world.reset();
        world = std::make_unique<World>(options);
        calendar = &DailyRewardCalendar::Current(config);
        // The clock reads the fixture's time on every call, so a later At takes effect without
        // setting the clock again. That field is declared before the world and therefore outlives
        // it.
        calendar->SetClock([this] { return now; });
        calendar->AddPrizeClaimedListener([this](int32_t day) { heard.push_back(day); });
    }
    void At(int dayOffset, int hour = 12, int minute = 0) {
        now = LocalTime(dayOffset, hour, minute);
    }

    Clock::time_point now = LocalTime(0, 12);
    std::unique_ptr<World> world;
    DailyRewardCalendar* calendar = nullptr;
    std::vector<int32_t> heard;
};

TEST_F(Calendar, RewardsComeFromTheDataFile) {
    ASSERT_TRUE(calendar->loaded());
    ASSERT_EQ(calendar->rewards().size(), 7u);
    ASSERT_NE(calendar->GetReward(1), nullptr);
    EXPECT_EQ(calendar->GetReward(1)->reward, 30);
    EXPECT_EQ(calendar->GetReward(1)->unit, "coins");
    EXPECT_NE(calendar->GetReward(7), nullptr);
    // Days are numbered from 1, so 0 and 8 both lie outside a week and give null instead of an
    // entry.
    EXPECT_EQ(calendar->GetReward(0), nullptr);
    EXPECT_EQ(calendar->GetReward(8), nullptr);
}

TEST_F(Calendar, OneClaimPerCalendarDay) {
    EXPECT_EQ(calendar->CurrentDay(), 1);
    EXPECT_TRUE(calendar->CanClaim());
    EXPECT_EQ(calendar->Claim(), 1);
    EXPECT_FALSE(calendar->CanClaim());

    // Later the same day, up to a minute before midnight: nothing more.
    At(0, 23, 59);
    // A claim that is not allowed returns 0, which is no valid day, and tells no listener. The
    // current day stays at the one already claimed until the date changes.
    EXPECT_EQ(calendar->Claim(), 0);
    EXPECT_EQ(calendar->CurrentDay(), 1);
    EXPECT_EQ(heard, std::vector<int32_t>{1});

    // Just after midnight it is the next day.
    At(1, 0, 1);
    // Two minutes have passed since the last attempt, and a new claim is allowed: the date
    // decides, not the hours since the claim.
    EXPECT_TRUE(calendar->CanClaim());
    EXPECT_EQ(calendar->CurrentDay(), 2);
    EXPECT_EQ(calendar->Claim(), 2);
    EXPECT_EQ(heard, (std::vector<int32_t>{1, 2}));
}

TEST_F(Calendar, WhichDayIsOfferedAfterAClaimHistory) {
    struct Case {
        const char* what;
        std::vector<int> claimOn;  // day offsets of the claims, in order
        int askOn;
        int offered;
        bool claimable;
    };
    // The day offered depends on the date of the last claim. One day later the round goes on, and
    // a longer gap starts it again: claims on offsets 0 and 1 and a question on 3 leave a gap of
    // two days, so day 1 is offered. A date equal to or before the last claim offers nothing new
    // and keeps showing the last claimed day.
    const Case cases[] = {
        {"fresh", {}, 0, 1, true},
        {"the day after a claim", {0}, 1, 2, true},
        {"three days in a row", {0, 1, 2}, 3, 4, true},
        {"after day 7", {0, 1, 2, 3, 4, 5, 6}, 7, 1, true},
        {"a missed day", {0, 1}, 3, 1, true},
        {"a missed week", {0, 1, 2}, 12, 1, true},
        {"the claim day itself", {0, 1}, 1, 2, false},
        {"a clock set back", {0, 1, 2}, 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeWorld();
        int expectDay = 0;
        for (int d : c.claimOn) {
            At(d);
            // Counts 1 to 7 and wraps: 0 % 7 + 1 is 1, 6 % 7 + 1 is 7, and 7 % 7 + 1 is 1 again.
            expectDay = expectDay % 7 + 1;
            ASSERT_EQ(calendar->Claim(), expectDay);
        }
        At(c.askOn);
        EXPECT_EQ(calendar->CurrentDay(), c.offered);
        EXPECT_EQ(calendar->CanClaim(), c.claimable);
        // Claim must agree with the two questions above: it returns the offered day when it can be
        // claimed and 0 otherwise.
        EXPECT_EQ(calendar->Claim(), c.claimable ? c.offered : 0);
    }
}

TEST_F(Calendar, TheStoreIsItsOnlyMemory) {
    // The process number in the name keeps test runs in parallel processes out of each other's
    // files.
    const fs::path dir =
        fs::temp_directory_path() / ("chroma-calendar-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    WorldOptions options;
    options.saveFile = dir / "save.db";
    options.identity = test_support::TestIdentity();
    MakeWorld(options);
    ASSERT_EQ(calendar->Claim(), 1);

    // A restart the same day cannot claim again; the next day goes on.
    MakeWorld(options);
    // The new world shares nothing with the old one but the save file, so the refusal must come
    // from the date stored there.
    EXPECT_FALSE(calendar->CanClaim());
    EXPECT_EQ(calendar->Claim(), 0);
    At(1);
    EXPECT_EQ(calendar->Claim(), 2);
    // MakeWorld emptied the list, so day 1 from before the restart is not in it.
    EXPECT_EQ(heard, std::vector<int32_t>{2});
    // The world goes before its directory is deleted, so that the save file is no longer in use.
    // The calendar pointer must not be used after this.
    world.reset();
    fs::remove_all(dir);
}

TEST_F(Calendar, ListenersAreAddedAndRemoved) {
    std::vector<std::string> order;
    // Captured by reference, because the first listener is created before the second one has its
    // number.
    int second = 0;
    const int first = calendar->AddPrizeClaimedListener([&](int32_t) {
        order.push_back("first");
        // Removing a listener during the notification counts from the next claim.
        calendar->RemovePrizeClaimedListener(second);
    });
    second = calendar->AddPrizeClaimedListener([&](int32_t) { order.push_back("second"); });
    // An empty function is not registered, and the returned 0 says so.
    EXPECT_EQ(calendar->AddPrizeClaimedListener({}), 0);

    calendar->Claim();
    // The first listener removes the second in the middle of this claim, yet the second is still
    // told about it.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    At(1);
    calendar->RemovePrizeClaimedListener(first);
    calendar->Claim();
    // Both listeners are gone by the second claim, so the list does not grow. The fixture's own
    // listener is untouched and hears both days.
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(heard, (std::vector<int32_t>{1, 2}));
}

TEST_F(Calendar, BadRewardsAreRefusedAndKeepWhatWasThere) {
    LogCapture log;
    std::vector<DailyRewardRecord> six(6, {"coins", 10});
    EXPECT_FALSE(calendar->SetRewards(six));
    std::vector<DailyRewardRecord> negative(7, {"coins", 10});
    // Index 3 is the fourth entry, and the message counts days from 1, so it names day 4.
    negative[3].reward = -5;
    EXPECT_FALSE(calendar->SetRewards(negative));
    EXPECT_TRUE(log.Contains("day 4 has a negative reward", LogLevel::Error));
    // The shipped amount is still there, so a refused list does not replace the rewards already
    // loaded.
    EXPECT_EQ(calendar->GetReward(1)->reward, 30);
}

TEST_F(Calendar, ABrokenDataFileOffersNothingAndStoresNothing) {
    const fs::path dir =
        fs::temp_directory_path() / ("chroma-calendar-data-" + std::to_string(::getpid()));
    fs::create_directories(dir / "rewards");
    struct Case {
        const char* what;
        const char* content;
        const char* says;
    };
    const Case cases[] = {
        {"not json", "{days: ", "rewards/daily.json"},
        {"six days",
         R"({"days": [{"unit":"c","reward":1},{"unit":"c","reward":1},{"unit":"c","reward":1},
                                  {"unit":"c","reward":1},{"unit":"c","reward":1},{"unit":"c","reward":1}]})",
         "6 days given"},
        {"a reward as text", R"({"days": [{"unit":"c","reward":"ten"}]})",
         "days[0].reward must be a whole number"},
        {"a misspelt field", R"({"days": [{"unit":"c","rewrad":1}]})",
         "days[0] has an unknown field \"rewrad\""},
    };
    // This setting is shared by the whole process, so it is undone at the end of the test. SetUp
    // has already built a world from the shipped file, and the loop has to build new ones to read
    // the broken files.
    Resources::SetDataDirectory(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The unnamed stream is closed at the end of the statement, so the text is on disk before
        // MakeWorld reads it. Opening it also empties the file left by the previous case.
        std::ofstream(dir / "rewards" / "daily.json") << c.content;
        // The capture has to start before MakeWorld, since the data file is read and complained
        // about during the set-up.
        LogCapture log;
        MakeWorld();
        EXPECT_TRUE(log.Contains(c.says, LogLevel::Error));
        EXPECT_FALSE(calendar->loaded());
        EXPECT_FALSE(calendar->CanClaim());
        EXPECT_EQ(calendar->Claim(), 0);
        EXPECT_TRUE(heard.empty());
        // Had the failed claim stored a date, the day would count as used and could not be claimed
        // once the file was repaired.
        EXPECT_FALSE(world->store().HasKey(DailyRewardCalendar::kLastDateKey));
    }
    Resources::SetDataDirectory({});
    fs::remove_all(dir);
}

TEST_F(Calendar, TheDisplayFollowsTheDays) {
    SceneObject& panel = world->CreateObject("Calendar");
    DailyRewardCalendar::Display d;
    std::vector<Text*> amounts;
    for (int i = 0; i < 7; ++i) {
        SceneObject& cell = panel.CreateChild("Day" + std::to_string(i + 1));
        d.cells.emplace_back(&cell.AddComponent<Image>());
        d.dayLabels.emplace_back(&cell.CreateChild("Label").AddComponent<Text>());
        amounts.push_back(&cell.CreateChild("Amount").AddComponent<Text>());
        d.amounts.emplace_back(amounts.back());
    }
    Button& claim = panel.CreateChild("Claim").AddComponent<Button>();
    d.claimButton = &claim;
    Text& status = panel.CreateChild("Status").AddComponent<Text>();
    d.status = &status;
    const Color today = d.todayColor;
    const Color claimed = d.claimedColor;
    calendar->BindDisplay(d);

    // The labels are read without a step in between, so binding the display must fill it in
    // straight away.
    EXPECT_EQ(d.dayLabels[2]->text, "Day 3");
    EXPECT_EQ(amounts[0]->text, "30");
    EXPECT_EQ(status.text, "Day 1: 30 coins");
    EXPECT_EQ(d.cells[0]->color(), today);
    EXPECT_TRUE(claim.interactable);

    claim.Click();
    EXPECT_EQ(heard, std::vector<int32_t>{1});
    EXPECT_FALSE(claim.interactable);
    EXPECT_EQ(d.cells[0]->color(), claimed);
    EXPECT_EQ(status.text, "Come back tomorrow");
    // A click on a button that is not interactable returns false and starts no second claim.
    EXPECT_FALSE(claim.Click());

    // Midnight passes while the panel is up.
    At(1, 0, 0);
    // Nobody claims or binds anything here: the step alone has to notice the new date and refresh
    // the panel. Exactly 00:00 already belongs to the new day.
    world->Step();
    EXPECT_TRUE(claim.interactable);
    EXPECT_EQ(d.cells[1]->color(), today);
    EXPECT_EQ(status.text, "Day 2: 50 coins");

    // The panel goes with its scene; the calendar lets go of it.
    world->DestroyImmediate(panel);
    world->Step();
    EXPECT_EQ(calendar->Claim(), 2);
}

// The game chooses the length, the data and the words: a three-day round
// of its own file, in its own words, wraps after day 3 and refuses a week.
TEST_F(Calendar, TheGameSetsTheLengthTheDataAndTheWords) {
    const fs::path dir =
        fs::temp_directory_path() / ("chroma-calendar-three-" + std::to_string(::getpid()));
    fs::create_directories(dir / "bonus");
    std::ofstream(dir / "bonus" / "three.json")
        << R"({"days": [{"unit":"gems","reward":1},{"unit":"gems","reward":2},)"
        << R"({"unit":"gems","reward":5}]})";
    Resources::SetDataDirectory(dir);
    // The offer uses its arguments in another order than the shipped wording: unit, amount, day.
    // For day 1 this gives "gems x1 (Tag 1)".
    const DailyRewardCalendar::Config three{.days = 3,
                                            .dataFile = "bonus/three.json",
                                            .wording = {.dayLabel = "Tag {}",
                                                        .claim = "Nimm",
                                                        .claimed = "Genommen",
                                                        .offer = "{2} x{1} (Tag {0})",
                                                        .comeBack = "Morgen wieder",
                                                        .noRewards = "Nichts"}};
    MakeWorld({}, three);
    // A second set-up in the same world keeps the first.
    EXPECT_EQ(&DailyRewardCalendar::Current(Week()), calendar);
    EXPECT_EQ(&DailyRewardCalendar::Current(), calendar);
    ASSERT_TRUE(calendar->loaded());
    EXPECT_EQ(calendar->days(), 3);
    EXPECT_EQ(calendar->GetReward(3)->reward, 5);
    EXPECT_EQ(calendar->GetReward(4), nullptr);

    SceneObject& panel = world->CreateObject("Calendar");
    // The day images and the amounts are left empty, so this also checks that a display may bind
    // just some of its parts.
    DailyRewardCalendar::Display d;
    for (int i = 0; i < 3; ++i)
        d.dayLabels.emplace_back(&panel.CreateChild("Label").AddComponent<Text>());
    d.claimButton = &panel.CreateChild("Claim").AddComponent<Button>();
    d.claimLabel = &panel.CreateChild("ClaimLabel").AddComponent<Text>();
    Text& status = panel.CreateChild("Status").AddComponent<Text>();
    d.status = &status;
    calendar->BindDisplay(d);
    EXPECT_EQ(d.dayLabels[1]->text, "Tag 2");
    EXPECT_EQ(d.claimLabel->text, "Nimm");
    EXPECT_EQ(status.text, "gems x1 (Tag 1)");

    for (int day = 0; day < 3; ++day) {
        At(day);
        ASSERT_EQ(calendar->Claim(), day + 1);
    }
    // No step runs after the last claim, so Claim itself must update the texts.
    EXPECT_EQ(d.claimLabel->text, "Genommen");
    EXPECT_EQ(status.text, "Morgen wieder");
    At(3);
    // Offset 3 is the day after the third claim, and in a round of three days that leads back to
    // day 1.
    EXPECT_EQ(calendar->CurrentDay(), 1);

    LogCapture log;
    EXPECT_FALSE(calendar->SetRewards(std::vector<DailyRewardRecord>(7, {"gems", 1})));
    EXPECT_TRUE(log.Contains("7 days given, the calendar has 3", LogLevel::Error));
    world->DestroyImmediate(panel);
    Resources::SetDataDirectory({});
    fs::remove_all(dir);
}

TEST(CalendarSetUp, AConfigTheCalendarCannotUseIsRefusedAtOnce) {
    struct Case {
        const char* what;
        std::function<void(DailyRewardCalendar::Config&)> spoil;
        const char* says;
    };
    // Each case spoils one setting of a valid configuration, so the message must name that
    // setting. The offer has three arguments, {0} to {2}, which puts {3} out of range.
    const Case cases[] = {
        {"no days", [](auto& c) { c.days = 0; }, "at least one day"},
        {"no data file", [](auto& c) { c.dataFile.clear(); }, "data file"},
        {"an unclosed brace", [](auto& c) { c.wording.dayLabel = "Day {"; }, "dayLabel"},
        {"an argument the offer lacks", [](auto& c) { c.wording.offer = "{0} {3}"; }, "offer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world for each case keeps one set-up from affecting the next, as a world holds
        // on to its first calendar.
        World world;
        DailyRewardCalendar::Config config = Week();
        c.spoil(config);
        try {
            DailyRewardCalendar::Current(config);
            // Reached if no exception comes. ADD_FAILURE records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "set up with a broken config";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        // Not set up, so not handed out either.
        EXPECT_THROW(DailyRewardCalendar::Current(), Error);
    }
}

}  // namespace
}  // namespace plugins
