// The home screen as the game builds it: the boot scene loads "Home", and the
// tests tap its buttons through the event system and watch the frames go by.
// The ad networks answer quickly and surely (or never, fill 0); the
// daily-reward calendar runs on a clock the test sets.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/game_data.h"
#include "game/core/sound_manager.h"
#include "game/core/stored_keys.h"
#include "game/game_identity.h"
#include "game/home/achivement.h"
#include "game/home/achivement_manager.h"
#include "game/home/game_calendar.h"
#include "game/home/game_controller.h"
#include "game/run/coin_manager.h"
#include "game/scenes/game_build_list.h"
#include "game/ui/panel_confirm.h"
#include "plugins/ads/ad_network_sdk.h"
#include "plugins/ads/ad_placement_sdk.h"
#include "plugins/ads/ad_sdk_config.h"
#include "plugins/ads/ad_video_overlay.h"

namespace {

namespace fs = std::filesystem;
using engine::SceneObject;
using engine::Vec2;

std::chrono::system_clock::time_point LocalNoon(int dayOffset) {
    std::tm tm{};
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 4;
    tm.tm_mday = 17 + dayOffset;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

plugins::AdSdkConfig QuickNetwork(int fill) {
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

TEST_F(HomeScreen, ClosingTheShopHidesItMidSlide) {
    Start();
    SceneObject& shop = Find("HomeCanvas/ShopPanel");
    engine::RectTransform& rect = *home().shopPanelTrf;
    EXPECT_FALSE(Shown(shop));

    Tap("HomeCanvas/Bar/Shop");
    EXPECT_TRUE(Shown(shop));
    world->RunFor(0.35f);
    EXPECT_EQ(rect.anchoredPosition(), Vec2(0.f));

    Tap("HomeCanvas/ShopPanel/Window/Close");
    world->RunFor(0.15f);
    EXPECT_TRUE(Shown(shop));
    world->RunFor(0.1f);
    EXPECT_FALSE(Shown(shop)) << "hidden 0.2 s after the tap";
    const Vec2 midway = rect.anchoredPosition();
    EXPECT_GT(midway.x, GameController::kShopClosedX) << "while the slide still runs";
    EXPECT_LT(midway.x, 0.f);

    // Reopened before the hide: it stays open and slides back in.
    home().OnShopBtnClick();
    world->RunFor(0.1f);
    home().OnCloseShop();
    world->RunFor(0.1f);
    home().OnShopBtnClick();
    world->RunFor(0.4f);
    EXPECT_TRUE(Shown(shop));
    EXPECT_EQ(rect.anchoredPosition(), Vec2(0.f));
}

TEST_F(HomeScreen, ClosingTheAchievementsNeverRaisesTheBadge) {
    Start();
    // Two prizes waiting: the coins goal and the ball goal.
    GameData::CoinData(600);
    GameData::BuyOneBallData(1);
    AchivementManager& achievements = *AchivementManager::Instance;
    achievements.notiNumber = 0;
    achievements.CheckActiveAchieve();
    world->RunFor(0.4f);
    ASSERT_EQ(achievements.notiNumber, 2);
    EXPECT_EQ(achievements.notiNumberText->text, "2");
    EXPECT_TRUE(Shown(*achievements.noti));

    // Open and close, again and again; once twice in a row without waiting.
    for (int i = 0; i < 3; ++i) {
        Tap("HomeCanvas/Bar/Achieve");
        world->RunFor(0.4f);
        Tap("HomeCanvas/AchievePanel/Window/Close");
        world->RunFor(0.4f);
        EXPECT_EQ(achievements.notiNumber, 2);
    }
    home().AchieveBtnOff();
    world->RunFor(0.05f);
    home().AchieveBtnOff();
    world->RunFor(0.5f);
    EXPECT_EQ(achievements.notiNumber, 2);
    EXPECT_EQ(achievements.notiNumberText->text, "2");
}

TEST_F(HomeScreen, PanelsFadeInAndCloseAtOnce) {
    Start();
    SceneObject& settings = Find("HomeCanvas/SettingPanel");
    engine::Image& image = *settings.GetComponent<engine::Image>();
    Tap("HomeCanvas/Bar/Setting");
    EXPECT_TRUE(Shown(settings));
    world->RunFor(0.15f);
    EXPECT_GT(image.alpha(), 0.f);
    EXPECT_LT(image.alpha(), 1.f);
    // Closed before the fade ends: transparent at once, and it stays so.
    Tap("HomeCanvas/SettingPanel/Window/Close");
    EXPECT_FALSE(Shown(settings));
    EXPECT_EQ(image.alpha(), 0.f);
    world->RunFor(0.3f);
    EXPECT_EQ(image.alpha(), 0.f);
    Tap("HomeCanvas/Bar/Setting");
    world->RunFor(0.35f);
    EXPECT_EQ(image.alpha(), 1.f);
}

TEST_F(HomeScreen, MusicOffSoundOnSilencesOnlyTheMusic) {
    Start();
    GameData::MusicData(0);
    GameData::SoundData(1);
    world->LoadScene("Home");
    world->RunFor(0.3f);
    SoundManager& sound = *SoundManager::instance;
    EXPECT_EQ(home().backGroundMusic->volume(), 0.f);
    EXPECT_EQ(sound.music->volume(), 0.f);
    EXPECT_EQ(sound.sound->volume(), 1.f);
    // The calendar greets every return home; put it away first.
    Tap("DailyRewardCanvas/Backdrop/Window/Close");
    Tap("HomeCanvas/Bar/Shop");
    EXPECT_GT(sound.sound->oneShotCount(), 0) << "the panel's sound plays";
}

TEST_F(HomeScreen, TheSceneOpensWithAFadeAndAWobblingDisc) {
    Start();
    EXPECT_FALSE(Shown(home().fadeIn->gameObject()));
    const engine::Vec3 before = home().bigDisk->transform().localEulerAngles();
    world->RunFor(0.05f);
    EXPECT_NE(home().bigDisk->transform().localEulerAngles(), before);
    EXPECT_EQ(CoinText(), "0");
}

// Reads the loading percentage at the end of every frame, the switch frame
// included, from outside the home scene.
struct PercentWatcher : engine::Behaviour {
    std::vector<std::string> shown;
    void OnLateFrame() override {
        if (GameController* home = GameController::Instance.Get())
            if (home->Percent) shown.push_back(home->Percent->text);
    }
};

TEST_F(HomeScreen, TheLoadingScreenCountsToAHundredAndNoFurther) {
    Start();
    SceneObject& watcherObject = world->CreateObject("Watcher");
    world->KeepAcrossScenes(watcherObject);
    PercentWatcher& watcher = watcherObject.AddComponent<PercentWatcher>();
    world->Step();
    watcher.shown.clear();

    home().LoadPlayScene("1");
    EXPECT_TRUE(Shown(Find("HomeCanvas/Loading")));
    // A second tap while loading changes nothing.
    home().LoadPlayScene("1");
    ASSERT_TRUE(RunUntil([&] { return world->activeScene().name() == "1"; }, 1.f));
    ASSERT_GE(watcher.shown.size(), 2u);
    EXPECT_EQ(watcher.shown.back(), "100%");
    int last = -1;
    for (const std::string& s : watcher.shown) {
        const int value = std::stoi(s);
        EXPECT_LE(value, 100) << s;
        EXPECT_GE(value, last) << s;
        last = value;
    }
}

TEST_F(HomeScreen, AnUnknownSceneGivesTheHomeScreenBack) {
    Start();
    engine::LogCapture log;
    home().LoadPlayScene("99");
    EXPECT_FALSE(Shown(Find("HomeCanvas/Loading")));
    EXPECT_FALSE(home().isLoading());
    EXPECT_GT(log.Count(engine::LogLevel::Error), 0);
    world->RunFor(0.2f);
    EXPECT_EQ(world->activeScene().name(), "Home");
}

}  // namespace
