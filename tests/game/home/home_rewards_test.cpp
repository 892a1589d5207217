// What the home screen pays, on the HomeScreen fixture (home_screen_fixture.h):
// the daily prize from the calendar (paid and saved at once, and only to the
// home scene on screen), the bonus video on either ad network, no video or a
// video closed early paying nothing, and the shop's unlock video running its
// callback only when watched.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_data.h"
#include "game/core/stored_keys.h"
#include "game/game_identity.h"
#include "game/home/game_calendar.h"
#include "game/home/game_controller.h"
#include "home_screen_fixture.h"
#include "plugins/ads/ad_network_sdk.h"
#include "plugins/ads/ad_video_overlay.h"

namespace {

using namespace home_screen_fixture;

TEST_F(HomeScreen, ADailyPrizeOf30IsPaidAndSavedAtOnce) {
    const fs::path file = SaveFile();
    engine::WorldOptions options;
    options.saveFile = file;
    options.identity = chroma::GameIdentity();
    Start({.world = options});
    world->store().SetInt(stored_keys::kReward, 70);
    GameData::CoinData(5);
    home().ShowCoins();

    Tap("HomeCanvas/Bar/Daily");
    SceneObject& calendar = Find("DailyRewardCanvas");
    EXPECT_TRUE(Shown(calendar));
    Tap("DailyRewardCanvas/Backdrop/Window/Claim");

    EXPECT_EQ(GameData::CoinData(), 35);
    EXPECT_EQ(CoinText(), "35");
    EXPECT_EQ(world->store().GetInt(stored_keys::kReward), 100);
    // On disk before the frame ends, not at the frame's commit.
    EXPECT_EQ(world->store().PendingChanges(), 0u);
    {
        auto onDisk = engine::Store::OpenFile(file, chroma::GameIdentity());
        EXPECT_EQ(onDisk->GetInt(GameData::kCoinKey), 35);
        EXPECT_EQ(onDisk->GetInt(stored_keys::kReward), 100);
    }

    // A second tap the same day pays nothing.
    Tap("DailyRewardCanvas/Backdrop/Window/Claim");
    EXPECT_EQ(GameData::CoinData(), 35);
}

TEST_F(HomeScreen, APrizeIsPaidOnlyToTheHomeSceneOnScreen) {
    Start();
    // Back home from somewhere: the first home scene's controller has gone.
    world->LoadScene("Home");
    world->RunFor(0.5f);
    ASSERT_EQ(chroma::GameCalendar().prizeClaimedListenerCount(), 1u);
    EXPECT_TRUE(Shown(Find("DailyRewardCanvas"))) << "shown on every home load after the first";

    Tap("DailyRewardCanvas/Backdrop/Window/Claim");
    EXPECT_EQ(GameData::CoinData(), 30);
    EXPECT_EQ(CoinText(), "30");
}

TEST_F(HomeScreen, TheBonusVideoPaysFiftyAndFliesSevenCoins) {
    // Seeds that between them draw both networks first.
    std::set<std::string> networks;
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        engine::WorldOptions options;
        options.seed = seed;
        Start({.world = options});
        GameData::CoinData(10);
        Tap("HomeCanvas/Bar/Video");
        ASSERT_NE(Video(), nullptr);
        networks.insert(plugins::AdNetworkSdk::Current().isShowing() ? "first" : "placement");
        EXPECT_EQ(GameData::CoinData(), 10) << "nothing before the video ends";
        ASSERT_TRUE(RunUntil([&] { return GameData::CoinData() != 10; }, 3.f));
        EXPECT_EQ(GameData::CoinData(), 60);
        EXPECT_EQ(CoinText(), "60");
        EXPECT_EQ(Flying(), GameController::kBonusFlightCoins);
        world->RunFor(2.f);
        EXPECT_EQ(GameData::CoinData(), 60);
        EXPECT_EQ(Flying(), 0);
    }
    EXPECT_EQ(networks.size(), 2u);
}

TEST_F(HomeScreen, NoVideoOrAVideoClosedEarlyPaysNothing) {
    Start({.adFill = 0});
    Tap("HomeCanvas/Bar/Video");
    EXPECT_EQ(Video(), nullptr);
    EXPECT_EQ(Notices(), std::vector<std::string>{GameController::kNoVideoText});
    world->RunFor(3.f);
    EXPECT_EQ(GameData::CoinData(), 0);
    EXPECT_EQ(Flying(), 0);

    Start();
    Tap("HomeCanvas/Bar/Video");
    ASSERT_NE(Video(), nullptr);
    world->RunFor(0.5f);
    world->Service<engine::EventSystem>().TapCenterOf(
        *Video()->closeButton()->gameObject().GetComponent<engine::RectTransform>());
    world->RunFor(3.f);
    EXPECT_EQ(GameData::CoinData(), 0);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(HomeScreen, TheUnlockVideoRunsItsCallbackOnlyWhenWatched) {
    Start();
    int unlocked = 0;
    home().watchAdsShop([&] { ++unlocked; });
    world->RunFor(2.5f);
    EXPECT_EQ(unlocked, 1);

    Start({.adFill = 0});
    home().watchAdsShop([&] { ++unlocked; });
    world->RunFor(2.5f);
    EXPECT_EQ(unlocked, 1);
    EXPECT_EQ(Notices(), std::vector<std::string>{GameController::kNoVideoText});
}

}  // namespace
