// HomeScreen: the fixture of the home screen tests. Start() makes a world,
// puts both simulated ad networks on quick, sure answers (or none, fill 0),
// sets the daily-reward calendar on a clock the test owns (`now`), and starts
// the game as it starts: the boot scene, then "Home", past its fade-in. A test
// may Start() again to relaunch; the earlier world ends first. Tap() presses
// an object by its path in the scene through the event system; the helpers
// read the coin text, the coins in flight, the video on screen and the
// notices. SaveFile() gives a save file in a temporary folder removed after.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/home/game_calendar.h"
#include "game/home/game_controller.h"
#include "game/run/coin_manager.h"
#include "game/scenes/game_build_list.h"
#include "game/ui/panel_confirm.h"
#include "plugins/ads/ad_network_sdk.h"
#include "plugins/ads/ad_placement_sdk.h"
#include "plugins/ads/ad_sdk_config.h"
#include "plugins/ads/ad_video_overlay.h"

namespace home_screen_fixture {

namespace fs = std::filesystem;
using engine::SceneObject;
using engine::Vec2;

inline std::chrono::system_clock::time_point LocalNoon(int dayOffset) {
    std::tm tm{};
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 4;
    tm.tm_mday = 17 + dayOffset;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

inline plugins::AdSdkConfig QuickNetwork(int fill) {
    plugins::AdSdkConfig c;
    c.initializeSeconds = 0.1f;
    c.loadSeconds = 0.3f;
    c.fillRatePercent = fill;
    c.retrySeconds = 1.f;
    c.rewardedSeconds = 2.f;
    c.interstitialSeconds = 1.f;
    c.testIdentifiers = {"test-app", "test-banner", "test-full", "test-rewarded"};
    c.placements = {{"video", 1.f}, {"rewardedVideo", 2.f}};
    return c;
}

struct Launch {
    int adFill = 100;
    engine::WorldOptions world = {};
};

class HomeScreen : public ::testing::Test {
  protected:
    void TearDown() override {
        world.reset();
        if (!saveDir.empty()) fs::remove_all(saveDir);
    }

    // Boot, then home, as the game starts.
    void Start(Launch launch = {}) {
        // One world at a time: the earlier launch ends before the next begins.
        world.reset();
        world = std::make_unique<engine::World>(launch.world);
        for (const char* network :
             {plugins::AdNetworkSdk::kConfigName, plugins::AdPlacementSdk::kConfigName})
            engine::Resources::Add<plugins::AdSdkConfig>(
                network, std::make_shared<plugins::AdSdkConfig>(QuickNetwork(launch.adFill)));
        chroma::GameCalendar().SetClock([this] { return now; });
        GameBuildList::Register(*world);
        ASSERT_TRUE(world->LoadSceneNow("Boot"));
        ASSERT_TRUE(RunUntil([&] { return world->activeScene().name() == "Home"; }, 2.f));
        // Past the fade-in; the first ads have loaded.
        world->RunFor(1.2f);
        ASSERT_TRUE(GameController::Instance);
    }
    fs::path SaveFile() {
        saveDir = fs::temp_directory_path() / ("chroma-home-" + std::to_string(::getpid()));
        fs::create_directories(saveDir);
        return saveDir / "save.db";
    }

    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0.f; t < seconds; t += world->options().frameSeconds) {
            if (done()) return true;
            world->Step();
        }
        return done();
    }
    GameController& home() { return *GameController::Instance; }
    SceneObject& Find(const std::string& path) {
        SceneObject* o = world->activeScene().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // A finger tap on the middle of the object, through the event system.
    void Tap(const std::string& path) {
        auto* rect = Find(path).GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << path;
        world->Service<engine::EventSystem>().TapCenterOf(*rect);
    }
    static bool Shown(const SceneObject& o) { return o.activeInHierarchy(); }
    std::string CoinText() { return home().totalCoinTxt->text; }
    int Flying() {
        CoinManager& coins = *home().coinManagerH;
        return coins.maxCoins - int(coins.coinsQueue.size());
    }
    plugins::AdVideoOverlay* Video() {
        if (auto* o = plugins::AdNetworkSdk::Current().showing()) return o;
        return plugins::AdPlacementSdk::Current().showing();
    }
    // The notice popups on screen, by text.
    std::vector<std::string> Notices() {
        std::vector<std::string> texts;
        for (auto* panel : world->FindObjectsOfType<VariRivove::UI::PanelConfirm>())
            if (panel->txtContent) texts.push_back(panel->txtContent->text);
        return texts;
    }

    std::chrono::system_clock::time_point now = LocalNoon(0);
    std::unique_ptr<engine::World> world;
    fs::path saveDir;
};

}  // namespace home_screen_fixture
