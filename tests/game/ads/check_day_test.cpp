// The daily video count across launches, on a real save file.
#include "ads_test_fixture.h"

#include <unistd.h>
#include <filesystem>
#include <system_error>

#include "engine/store/store.h"
#include "game/ads/advertisment_synthetic.h"
#include "game/game_identity.h"

namespace ads_test {
namespace {

using engine::LogLevel;

// Plays several launches of the game on one save file and checks how the daily video count passes
// between them. The count is read at launch, grows in memory while the game runs and is written at
// quit. The day stored beside it decides at the next launch whether it carries over or starts
// again. Tests move the fixture's clock between launches, and each has a directory named after the
// process and the test, so parallel runs do not share a save.
class AdsCheckDay : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = std::filesystem::temp_directory_path() /
              ("chroma-ads-" + std::to_string(::getpid()) + "-" + info->name());
        // A process id can come round again, and a save left by a broken run would bring its own
        // count into the first launch.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // The base ends the world that uses the save, so it has to run before the directory is
        // removed.
        AdsTest::TearDown();
        // With an error code, a removal that fails does not throw out of the tear-down.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // A launch of the game on the save file.
    void Launch() {
        Stage stage;
        stage.world.saveFile = dir / "save.db";
        stage.world.identity = chroma::GameIdentity();
        Build(stage);
        Settle();
    }
    // Can be called again straight away, as it waits out the 0.5 s load of the next video. A
    // failed assertion leaves this helper but not the calling test.
    void WatchOneVideo() {
        int paid = 0;
        ASSERT_EQ(AdvertismentSynthetic::ShowVideoReward(TypeAds::Admob, [&] { ++paid; }),
                  TypeAds::Admob);
        WatchToEnd();
        world->RunFor(0.6f);  // the next video loads
        ASSERT_EQ(paid, 1);
    }
    // What a process reading the save file now would find.
    int StoredCount() {
        // Reads the file through a store of its own, not the running world's, and takes a missing
        // key as 0.
        auto reader = engine::Store::OpenFile(dir / "save.db", chroma::GameIdentity());
        return reader->GetInt(CheckDay::kCountInDayKey, 0);
    }

    std::filesystem::path dir;
};

TEST_F(AdsCheckDay, SameDayKeepsTheCountALaterDayStartsAgain) {
    engine::LogCapture log;
    Launch();
    EXPECT_EQ(world->store().GetInt(CheckDay::kFirstCheckDayKey), 1);
    EXPECT_EQ(world->store().GetString(CheckDay::kLastDayPlayKey), CheckDay::TodayText());
    WatchOneVideo();
    WatchOneVideo();
    EXPECT_EQ(CheckDay::NumInDay, 2);
    world->Quit();

    log.Clear();
    // Almost twelve hours after the first launch but on the same date, so the 2 carries over.
    today = LocalTime(2024, 5, 17, 23, 59);
    Launch();
    EXPECT_EQ(CheckDay::NumInDay, 2);
    EXPECT_TRUE(log.Contains("====> to day == last day", LogLevel::Info));
    WatchOneVideo();
    world->Quit();
    EXPECT_EQ(StoredCount(), 3);

    log.Clear();
    // Just two minutes later, yet the date differs and the stored 3 is dropped: the calendar day
    // counts, not the hours passed.
    today = LocalTime(2024, 5, 18, 0, 1);
    Launch();
    EXPECT_EQ(CheckDay::NumInDay, 0);
    EXPECT_FALSE(log.Contains("====> to day == last day"));
    EXPECT_EQ(world->store().GetString(CheckDay::kLastDayPlayKey), CheckDay::TodayText());
}

TEST_F(AdsCheckDay, CountIsStoredOnlyAtQuit) {
    Launch();
    WatchOneVideo();
    world->RunFor(0.5f);  // the frame loop has committed the save since
    EXPECT_EQ(StoredCount(), 0) << "a process killed now loses the video";
    world->Quit();
    EXPECT_EQ(StoredCount(), 1);
}

TEST_F(AdsCheckDay, ADayChangeWhileRunningCountsOnUntilTheNextLaunch) {
    Launch();
    WatchOneVideo();
    today = LocalTime(2024, 5, 18, 9);
    WatchOneVideo();
    EXPECT_EQ(CheckDay::NumInDay, 2) << "midnight does not reset a running game";
    world->Quit();
    EXPECT_EQ(StoredCount(), 2);
    // The save holds 17 May and the clock says 18 May, so the 2 is dropped although one of those
    // videos was watched on the 18th.
    Launch();
    EXPECT_EQ(CheckDay::NumInDay, 0) << "the stored count belonged to the day of the last launch";
}

TEST(AdsDayText, IsTheLocalDateAtMidnight) {
    struct Case {
        int day;
        int hour;
        int minute;
        const char* text;
    };
    // Both edges of a day give one text, because the time part is fixed at midnight. Comparing two
    // texts therefore compares dates.
    for (Case c : {Case{17, 0, 0, "2024-05-17 00:00:00"}, Case{17, 12, 30, "2024-05-17 00:00:00"},
                   Case{17, 23, 59, "2024-05-17 00:00:00"}, Case{18, 0, 0, "2024-05-18 00:00:00"}})
        EXPECT_EQ(CheckDay::DayText(LocalTime(2024, 5, c.day, c.hour, c.minute)), c.text)
            << c.day << " " << c.hour << ":" << c.minute;
}

}  // namespace
}  // namespace ads_test
