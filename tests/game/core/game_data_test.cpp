// The player's saved values and the first-launch step. The keys are written
// out as text here, not taken from the stored keys' table: each property must
// land on the key a save in the field already holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/core/game_data.h"
#include "game/game_identity.h"
#include "game/run/game_manager.h"

namespace {

// One row of the table the property tests loop over. The accessors are static overload pairs, so
// std::function wraps each pair into values a loop can hold.
struct IntProperty {
    const char* key;
    std::function<int()> get;
    std::function<void(int)> set;
};

// A macro because the accessor's name has to be pasted as a token into two lambdas. The call
// without arguments picks the getter overload, the call with an int picks the setter.
#define CHROMA_INT_PROPERTY(key, name)                                         \
    IntProperty {                                                              \
        key, [] { return GameData::name(); }, [](int v) { GameData::name(v); } \
    }

// Built on the first call and kept for the rest of the process. An int property without a row here
// is not covered by the loops below.
const std::vector<IntProperty>& IntProperties() {
    static const std::vector<IntProperty> table = {
        CHROMA_INT_PROPERTY("coin", CoinData),
        CHROMA_INT_PROPERTY("vibrate", VibrateData),
        CHROMA_INT_PROPERTY("sound", SoundData),
        CHROMA_INT_PROPERTY("music", MusicData),
        CHROMA_INT_PROPERTY("rate", Rated),
        CHROMA_INT_PROPERTY("songbg", SongBackgroundData),
        CHROMA_INT_PROPERTY("level", LevelData),
        CHROMA_INT_PROPERTY("speedball", SpeedBallSave),
        CHROMA_INT_PROPERTY("reptime", ReplayTimes),
        CHROMA_INT_PROPERTY("revive", ReviveTimes),
        CHROMA_INT_PROPERTY("playtime", PlaySongTimes),
        CHROMA_INT_PROPERTY("allstar", AllStar),
        CHROMA_INT_PROPERTY("oneball", BuyOneBallData),
        CHROMA_INT_PROPERTY("oneroad", BuyOneRoadData),
    };
    return table;
}

class GameDataTest : public ::testing::Test {
  protected:
    // GameData's accessors take no world, yet they work on this one's store. The test framework
    // builds a new fixture per test, so no value carries over from one test to the next.
    engine::World world;
};

using GameDataProperties = GameDataTest;

TEST_F(GameDataProperties, AFreshStoreReadsTheDefaults) {
    for (const auto& p : IntProperties()) EXPECT_EQ(p.get(), 0) << p.key;
    EXPECT_EQ(GameData::BallColorData(), "");
}

TEST_F(GameDataProperties, EachPropertyIsItsOwnKeyReadAndWrittenInPlace) {
    // Every row gets its own number, from 101 for "coin" to 114 for "oneroad", so no two
    // properties can agree by accident.
    int value = 100;
    for (const auto& p : IntProperties()) {
        p.set(++value);
        EXPECT_EQ(world.store().GetInt(p.key), value) << p.key;
    }
    // Read back after every write, so that two properties sharing a key show up.
    value = 100;
    // Counts up again in the same table order. Had "coin" and "level" shared a key, "coin" would
    // read 107 here, the later write, and not 101.
    for (const auto& p : IntProperties()) EXPECT_EQ(p.get(), ++value) << p.key;

    // Nothing is cached: a write behind GameData's back is what it reads.
    world.store().SetInt("coin", 7);
    EXPECT_EQ(GameData::CoinData(), 7);
    GameData::BallColorData("Yellow");
    EXPECT_EQ(world.store().GetString("ballcolor"), "Yellow");
}

TEST_F(GameDataProperties, ValuesAreStoredUnchecked) {
    // Checked in the store, not through the getter: the getter turns a negative balance into 0 and
    // would hide what was written.
    GameData::CoinData(-3);
    EXPECT_EQ(world.store().GetInt("coin"), -3);
    GameData::BallColorData("not a colour");
    EXPECT_EQ(GameData::BallColorData(), "not a colour");
}

// A negative balance (left by a build that let the sum wrap, or edited by hand)
// is no debt: it reads as 0, and says so once, not at every read.
TEST_F(GameDataProperties, ANegativeStoredBalanceReadsAsZeroWithOneWarning) {
    engine::LogCapture log;
    // This is what 2147483647 + 11 becomes when the sum wraps: ten above the lowest int.
    world.store().SetInt("coin", -2147483638);
    EXPECT_EQ(GameData::CoinData(), 0);
    EXPECT_EQ(GameData::CoinData(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    // The warning quotes the stored number, not the 0 handed to the caller, so the odd save can be
    // recognised from the log.
    EXPECT_TRUE(log.Contains("-2147483638", engine::LogLevel::Warning));
    // A valid write after the warning takes over, and the reading is passed through again
    // unchanged.
    GameData::CoinData(12);
    EXPECT_EQ(GameData::CoinData(), 12);
}

TEST(SaturatingAdd, HoldsAtTheLimitsInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    // Three kinds of row: sums that fit (kMax - 1 plus 1 lands exactly on the limit), sums past a
    // limit that are held there, and steps back from it. kMax plus -1 gives kMax - 1, so a value
    // that reached the limit is not stuck.
    const struct {
        int value, add, sum;
    } cases[] = {{5, 1, 6},        {kMax - 1, 1, kMax}, {kMax, 1, kMax},      {kMax, kMax, kMax},
                 {kMin, -1, kMin}, {-5, 10, 5},         {kMax, -1, kMax - 1}, {0, kMin, kMin}};
    for (const auto& c : cases)
        EXPECT_EQ(SaturatingAdd(c.value, c.add), c.sum) << c.value << " + " << c.add;
}

TEST(GameDataSave, FiveCoinsReadBackInTheSameFrameAndAfterARestart) {
    // The process id keeps test programs that run side by side out of each other's save.
    const auto dir =
        std::filesystem::temp_directory_path() / ("chroma_gamedata_" + std::to_string(::getpid()));
    // A run that died halfway can leave a save behind under a reused process id, and its old 5
    // would let the restart check pass for the wrong reason.
    std::filesystem::remove_all(dir);
    engine::WorldOptions options;
    options.saveFile = dir / "save.db";
    options.identity = chroma::GameIdentity();
    {
        // The inner block ends this world before the next one opens the same file, as quitting the
        // game would.
        engine::World first(options);
        GameData::CoinData(5);
        EXPECT_EQ(GameData::CoinData(), 5);
    }
    {
        // Nothing is written in this world, so the 5 can come only from the file.
        engine::World second(options);
        EXPECT_EQ(GameData::CoinData(), 5);
    }
    std::filesystem::remove_all(dir);
}

// A home scene as the game arranges it: the run manager first, with the
// daily-reward calendar under it, then the store component.
class GameDataFirstTime : public ::testing::Test {
  protected:
    void SetUp() override {
        // Only registers the builder. It runs when a test loads "Home", which leaves a test time
        // to put values in the store first.
        world.AddSceneToBuild("Home", [](engine::Scene& s) {
            engine::SceneObject& managerObject = s.CreateObject("GameManager");
            // Added ahead of GameData because the first-launch step needs the manager to reach the
            // calendar. The last test of this file shows the error when there is none.
            auto& manager = managerObject.AddComponent<GameManager>();
            manager.dailyReward = &managerObject.CreateChild("DailyReward");
            s.CreateObject("GameData").AddComponent<GameData>();
        });
    }
    // Goes through the static instance at each call, so it gives the calendar of the manager now
    // in service, or null when there is no manager.
    engine::SceneObject* Calendar() {
        return GameManager::instance ? GameManager::instance->dailyReward.Get() : nullptr;
    }
    engine::World world;
};

TEST_F(GameDataFirstTime, AFreshInstallSwitchesTheSettingsOnAndHidesTheCalendar) {
    ASSERT_TRUE(world.LoadSceneNow("Home"));

    EXPECT_EQ(GameData::VibrateData(), 1);
    EXPECT_EQ(GameData::SoundData(), 1);
    EXPECT_EQ(GameData::MusicData(), 1);
    EXPECT_EQ(GameData::CoinData(), 0);
    EXPECT_EQ(GameData::BallColorData(), "");
    // The mark that the save has been set up. ALaterLaunchShowsTheCalendarAtOnce writes the same 1
    // by hand to skip the defaults.
    EXPECT_EQ(world.store().GetInt("_FirstTime"), 1);
    ASSERT_NE(Calendar(), nullptr);
    EXPECT_FALSE(Calendar()->activeSelf());
}

TEST_F(GameDataFirstTime, TheNextSceneCopyIsDestroyedButStillShowsTheCalendar) {
    ASSERT_TRUE(world.LoadSceneNow("Home"));
    // A Ref turns empty when its object is destroyed, so it can tell below whether the first copy
    // lived through the scene load.
    engine::Ref<GameData> first = GameData::instance;
    // Moves the value away from the default of 1. If the second copy applied the defaults again,
    // the last check would read 1.
    GameData::SoundData(0);  // the player switched effects off meanwhile

    // LoadScene only asks for the change; the Step that follows carries it out.
    ASSERT_TRUE(world.LoadScene("Home"));
    world.Step();

    EXPECT_TRUE(first);
    EXPECT_EQ(GameData::instance.Get(), first.Get());
    EXPECT_EQ(world.FindObjectsOfType<GameData>(true).size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<GameManager>(true).size(), 1u);
    ASSERT_NE(Calendar(), nullptr);
    EXPECT_TRUE(Calendar()->activeSelf());
    EXPECT_EQ(GameData::SoundData(), 0) << "only a fresh install switches the settings on";
}

TEST_F(GameDataFirstTime, ALaterLaunchShowsTheCalendarAtOnce) {
    // Must come before the load, since the step reads the mark while the scene is being set up.
    world.store().SetInt("_FirstTime", 1);
    ASSERT_TRUE(world.LoadSceneNow("Home"));

    ASSERT_NE(Calendar(), nullptr);
    EXPECT_TRUE(Calendar()->activeSelf());
    // The store never held this key, and with the mark set nobody fills in the default of 1.
    EXPECT_EQ(GameData::VibrateData(), 0);
}

TEST(GameDataWithoutManager, StillInitialisesTheSaveAndSaysWhatIsMissing) {
    engine::World world;
    engine::LogCapture log;
    // Added outside a scene build, so the creation hook has already run when the next line reads
    // the settings.
    world.CreateObject("GameData").AddComponent<GameData>();

    EXPECT_EQ(GameData::MusicData(), 1);
    EXPECT_TRUE(log.Contains("create the GameManager earlier", engine::LogLevel::Error));
}

}  // namespace
