// The win and lose screens on their panels, in a small play scene reloaded the
// way a replay reloads it. What outlives the scene is made once: the run
// manager, the sound manager with the song playing, and both ad adapters on
// simulated networks that answer fast. The play scene holds the HUD (coin
// counter, second coin flight, the two hidden panels) and on each panel its
// screen with the widgets and buttons the designer wires. Panels are shown the
// way a run ends, through the bus, and pressed with taps routed through the
// event system, so a test sees what a player would.

#include <gtest/gtest.h>
#include <limits>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../ui_probe.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/admod_advertisement.h"
#include "game/ads/ads_data.h"
#include "game/ads/check_day.h"
#include "game/ads/placement_ads_data.h"
#include "game/ads/placement_advertisement.h"
#include "game/core/callback.h"
#include "game/core/event_dispatcher.h"
#include "game/core/event_dispatcher_extension.h"
#include "game/core/game_data.h"
#include "game/core/sound_manager.h"
#include "game/core/stored_keys.h"
#include "game/run/coin_manager.h"
#include "game/run/game_manager.h"
#include "game/run/in_game_ui.h"
#include "game/run/lose_controller.h"
#include "game/run/win_controller.h"
#include "game/ui/frame_show.h"
#include "game/ui/panel_confirm.h"
#include "game/ui/popup_templates.h"
#include "plugins/ads/ad_network_sdk.h"
#include "plugins/ads/ad_placement_sdk.h"
#include "plugins/ads/ad_sdk_config.h"
#include "plugins/ads/ad_video_overlay.h"

namespace {

using UiProbe::Box;

using Observer::EventID;
using VariRivove::UI::FrameShow;
using VariRivove::UI::PanelConfirm;

constexpr int kSongSpeed = 30;
constexpr int kLevelIndex = 2;
// The play scene of song index 2.
constexpr const char* kPlayScene = "3";
constexpr const char* kTitle = "Neon Road - The Band";
constexpr const char* kNoVideo = "Something is error. Please check it later.";
constexpr engine::Vec2 kParked{-1000.f, 1000.f};

engine::AudioClipPtr SilentClip(const char* name, float seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->sampleRate = engine::AudioSystem::kLoopbackSampleRate;
    clip->channels = 1;
    clip->samples.assign(size_t(seconds * float(clip->sampleRate)), 0.f);
    return clip;
}

// Loads answer in 0.2 s; rewarded videos last 2 s on both networks.
plugins::AdSdkConfig Network(int fill, bool failToShow) {
    plugins::AdSdkConfig c;
    c.initializeSeconds = 0.1f;
    c.loadSeconds = 0.2f;
    c.fillRatePercent = fill;
    c.retrySeconds = 30.f;
    c.rewardedSeconds = 2.f;
    c.interstitialSeconds = 1.f;
    c.failToShow = failToShow;
    c.placements = {{"video", 1.f}, {"rewardedVideo", 2.f}};
    return c;
}

struct Stage {
    int fill = 100;
    // The placement network's fill when it differs (-1: the same).
    int placementFill = -1;
    bool failToShow = false;
    // Off: the panels carry their screens with no designer field set, and the
    // HUD has no second coin flight.
    bool wired = true;
};

enum class Screen { Win, Lose };

struct EndScene {
    explicit EndScene(Stage s = {}) : stage(s) {
        VariRivove::Ads::CheckDay::NumInDay = 0;
        VariRivove::UI::PopupTemplates::Register();
        engine::Resources::Add<plugins::AdSdkConfig>(
            plugins::AdNetworkSdk::kConfigName,
            std::make_shared<plugins::AdSdkConfig>(Network(stage.fill, stage.failToShow)));
        engine::Resources::Add<plugins::AdSdkConfig>(
            plugins::AdPlacementSdk::kConfigName,
            std::make_shared<plugins::AdSdkConfig>(Network(
                stage.placementFill < 0 ? stage.fill : stage.placementFill, stage.failToShow)));
        VariRivove::Ads::AdsData admob;
        admob.idAndroid = "app-1";
        admob.videoReward = {true, "unit-rewarded", ""};
        admob.limitVideoReward = 10;
        engine::Resources::Add<VariRivove::Ads::AdsData>(
            "AdmodData", std::make_shared<VariRivove::Ads::AdsData>(admob));
        VariRivove::Ads::PlacementAdsData placement;
        placement.idAndroid = "game-7";
        engine::Resources::Add<VariRivove::Ads::PlacementAdsData>(
            "PlacementAdsData", std::make_shared<VariRivove::Ads::PlacementAdsData>(placement));

        {
            engine::World::BuildScope build(world);
            manager = &world.CreateObject("GameManager").AddComponent<GameManager>();
            engine::SceneObject& sound = world.CreateObject("SoundManager");
            sounds = &sound.AddComponent<SoundManager>();
            music = &sound.CreateChild("Music").AddComponent<engine::AudioSource>();
            music->playOnAwake = false;
            music->SetClip(SilentClip("song", 60.f));
            effects = &sound.CreateChild("Sound").AddComponent<engine::AudioSource>();
            effects->playOnAwake = false;
            sounds->music = music;
            sounds->sound = effects;
            // Only the celebration's clip exists: a one-shot tells it was number 7.
            sounds->listSound.resize(8);
            sounds->listSound[7] = SilentClip("celebration", 5.f);
            world.CreateObject("Admob").AddComponent<VariRivove::Ads::AdmodAdvertisement>();
            world.CreateObject("Placement").AddComponent<VariRivove::Ads::PlacementAdvertisement>();
        }
        // What the song list hands over when song index 2 is picked.
        manager->songNameNArtist = kTitle;
        manager->LevelIndex = kLevelIndex;
        manager->speed = kSongSpeed;
        GameData::LevelData(kLevelIndex + 1);
        GameData::MusicData(1);

        world.AddSceneToBuild("Home", nullptr);
        world.AddSceneToBuild(kPlayScene, [this](engine::Scene& scene) { BuildPlayScene(scene); });
        EXPECT_TRUE(world.LoadSceneNow(kPlayScene));
        music->Play();
        // Start-up: the HUD's first frame, the networks' first loads.
        world.RunFor(0.5f);
    }
    ~EndScene() { VariRivove::Ads::CheckDay::NumInDay = 0; }

    template <class T>
    static engine::Button& AddButton(engine::SceneObject& parent, const std::string& name,
                                     engine::Vec2 position, T* screen, void (T::*handler)()) {
        engine::SceneObject& o = Box(parent, name, position, {300, 120});
        o.AddComponent<engine::Image>();
        auto& button = o.AddComponent<engine::Button>();
        button.onClick.AddListener([s = engine::Ref<T>(screen), handler] {
            if (T* live = s.Get()) (live->*handler)();
        });
        return button;
    }

    void BuildPlayScene(engine::Scene& scene) {
        engine::SceneObject& canvasObject = scene.CreateObject("Canvas");
        canvasObject.AddComponent<engine::Canvas>().SetScreenSize(1080, 1920);
        canvasObject.AddComponent<engine::RectTransform>();
        engine::SceneObject& hudObject = canvasObject.CreateChild("HUD");
        hudObject.AddComponent<engine::RectTransform>();
        InGameUI& hud = hudObject.AddComponent<InGameUI>();
        hud.coinTxt =
            &Box(hudObject, "CoinTxt", {400, 900}, {200, 80}).AddComponent<engine::Text>();

        if (stage.wired) {
            engine::SceneObject& counter = Box(hudObject, "CoinIcon", {400, 900}, {60, 60});
            engine::SceneObject& flightObject = hudObject.CreateChild("CoinManager2");
            CoinManager& flight = flightObject.AddComponent<CoinManager>();
            flight.animatedCoinPrefab = std::make_shared<engine::Template>(
                engine::Template{"AnimatedCoin", [](engine::SceneObject&) {}});
            flight.target = &counter;
            flight.maxCoins = 20;
            hud.coinManager2 = &flight;
        }

        engine::SceneObject& winPanel = Box(hudObject, "WinPanel", kParked, {1080, 1920});
        hud.winPanel = &winPanel;
        hud.winPanelTrf = winPanel.GetComponent<engine::RectTransform>();
        WinController& win = winPanel.AddComponent<WinController>();
        engine::Button& winX2 =
            AddButton(winPanel, "X2Btn", {0, -200}, &win, &WinController::GetCoinOnClick);
        AddButton(winPanel, "ReplayBtn", {-250, -500}, &win, &WinController::Replay);
        AddButton(winPanel, "HomeBtn", {250, -500}, &win, &WinController::BackHome);
        if (stage.wired) {
            win.x2Btn = &winX2;
            win.flashy = &Box(winPanel, "Flashy", {0, -200}, {420, 170});
            win.coinBonus =
                &Box(winPanel, "CoinBonus", {0, 200}, {300, 100}).AddComponent<engine::Text>();
            win.SongName =
                &Box(winPanel, "SongName", {0, 500}, {900, 100}).AddComponent<engine::Text>();
            win.coinPos = &Box(winPanel, "CoinPos", {0, 200}, {10, 10});
            win.ParticalUI = &Box(winPanel, "ParticalUI", {0, 0}, {10, 10});
            win.ParticalUI->SetActive(false);
        }
        winPanel.SetActive(false);

        engine::SceneObject& losePanel = Box(hudObject, "LosePanel", kParked, {1080, 1920});
        hud.losePanel = &losePanel;
        hud.losePanelTrf = losePanel.GetComponent<engine::RectTransform>();
        LoseController& lose = losePanel.AddComponent<LoseController>();
        engine::Button& loseX2 =
            AddButton(losePanel, "X2Btn", {0, -200}, &lose, &LoseController::GetX2CoinOnClick);
        AddButton(losePanel, "ReplayBtn", {-250, -500}, &lose, &LoseController::Replay);
        AddButton(losePanel, "HomeBtn", {250, -500}, &lose, &LoseController::BackHome);
        if (stage.wired) {
            lose.x2Btn = &loseX2;
            lose.flashy = &Box(losePanel, "Flashy", {0, -200}, {420, 170});
            lose.coinBonus =
                &Box(losePanel, "CoinBonus", {0, 200}, {300, 100}).AddComponent<engine::Text>();
            lose.btnX2 = &loseX2.gameObject();
            lose.SongName =
                &Box(losePanel, "SongName", {0, 500}, {900, 100}).AddComponent<engine::Text>();
            lose.ParticleUI = &Box(losePanel, "ParticleUI", {0, 0}, {10, 10});
            lose.ParticleUI->SetActive(false);
        }
        losePanel.SetActive(false);
    }

    // The run's result, as the player leaves it: coins won and already paid.
    void EndRun(int bonusCoin, int balance) {
        manager->bonusCoin = bonusCoin;
        GameData::CoinData(balance);
    }
    // Posts the outcome as the player's sequences do; the panel slides in.
    void Show(Screen screen) {
        shownAt = Now();
        Observer::EventDispatcher::Instance().PostEvent(screen == Screen::Win ? EventID::WinGame
                                                                              : EventID::LoseGame);
    }
    // Runs until `seconds` after the panel was shown.
    void RunToAfterShow(double seconds) {
        while (Now() < shownAt + seconds) world.Step();
    }

    double Now() { return world.time().time; }
    InGameUI* hud() { return InGameUI::instance.Get(); }
    WinController* win() { return world.FindObjectOfType<WinController>(true); }
    LoseController* lose() { return world.FindObjectOfType<LoseController>(true); }
    engine::SceneObject& Panel(Screen screen) {
        return screen == Screen::Win ? win()->gameObject() : lose()->gameObject();
    }
    engine::Text* CoinBonus(Screen screen) {
        return screen == Screen::Win ? win()->coinBonus.Get() : lose()->coinBonus.Get();
    }
    engine::Button* X2(Screen screen) {
        return screen == Screen::Win ? win()->x2Btn.Get() : lose()->x2Btn.Get();
    }
    engine::SceneObject* Flashy(Screen screen) {
        return screen == Screen::Win ? win()->flashy.Get() : lose()->flashy.Get();
    }
    // A button of the panel by name, pressed where a finger would press it.
    void Tap(Screen screen, const std::string& name) {
        engine::SceneObject* button = nullptr;
        engine::SceneObject& panel = Panel(screen);
        for (size_t i = 0; i < panel.childCount(); ++i)
            if (panel.child(i).name == name) button = &panel.child(i);
        ASSERT_NE(button, nullptr) << name;
        world.Service<engine::EventSystem>().TapCenterOf(
            *button->GetComponent<engine::RectTransform>());
    }
    int FlyingCoins() {
        CoinManager* flight = hud() ? hud()->coinManager2.Get() : nullptr;
        if (!flight) return 0;
        int n = 0;
        for (size_t i = 0; i < flight->gameObject().childCount(); ++i)
            n += flight->gameObject().child(i).activeSelf() ? 1 : 0;
        return n;
    }
    // Popups a player can see, as "title|content".
    std::vector<std::string> Popups() {
        std::vector<std::string> out;
        engine::Canvas* canvas = FrameShow::canvasFrame();
        if (!canvas) return out;
        for (size_t i = 0; i < canvas->gameObject().childCount(); ++i) {
            engine::SceneObject& popup = canvas->gameObject().child(i);
            PanelConfirm* panel = popup.GetComponent<PanelConfirm>();
            if (!popup.activeSelf() || !panel) continue;
            out.push_back((panel->txtTitle ? panel->txtTitle->text : "") + "|" +
                          (panel->txtContent ? panel->txtContent->text : ""));
        }
        return out;
    }
    bool VideoOnScreen() {
        return plugins::AdNetworkSdk::Current().isShowing() ||
               plugins::AdPlacementSdk::Current().isShowing();
    }
    void CloseVideo() {
        plugins::AdVideoOverlay* overlay = plugins::AdNetworkSdk::Current().showing();
        if (!overlay) overlay = plugins::AdPlacementSdk::Current().showing();
        ASSERT_NE(overlay, nullptr) << "no video on screen";
        world.Service<engine::EventSystem>().TapCenterOf(
            *overlay->closeButton()->gameObject().GetComponent<engine::RectTransform>());
    }
    int HighScore(int levelIndex) {
        return world.store().GetInt(stored_keys::HighScore(levelIndex), -1);
    }
    // Errors the end screens themselves wrote.
    std::vector<std::string> ScreenErrors() {
        std::vector<std::string> out;
        for (const auto& e : log.Entries())
            if (e.level == engine::LogLevel::Error &&
                (e.text.rfind("WinController", 0) == 0 || e.text.rfind("LoseController", 0) == 0))
                out.push_back(e.text);
        return out;
    }

    engine::LogCapture log;
    Stage stage;
    engine::World world;
    GameManager* manager = nullptr;
    SoundManager* sounds = nullptr;
    engine::AudioSource* music = nullptr;
    engine::AudioSource* effects = nullptr;
    double shownAt = 0.0;
};

std::string Rate() {
    return std::string(FrameShow::kRateTitle) + "|" + FrameShow::kRateContent;
}

// --- the best score --------------------------------------------------------------

struct BestScoreCase {
    int levelIndex;
    int stored;  // -1: nothing stored yet
    int bonusCoin;
    int expected;
};
constexpr BestScoreCase kBestScoreCases[] = {
    {2, 5, 9, 9},    // a better run replaces it
    {2, 9, 9, 9},    // an equal one leaves it
    {2, 12, 9, 12},  // a worse one leaves it
    {0, -1, 4, 4},   // the first song's key ends in 0
    {2, -1, 0, -1},  // a run with no coins writes nothing
};

void CheckBestScore(Screen screen, const BestScoreCase& c) {
    EndScene s;
    s.manager->LevelIndex = c.levelIndex;
    if (c.stored >= 0) s.world.store().SetInt(stored_keys::HighScore(c.levelIndex), c.stored);
    s.EndRun(c.bonusCoin, 100);
    s.Show(screen);
    s.RunToAfterShow(0.2);
    EXPECT_EQ(s.HighScore(c.levelIndex), c.expected);
    const bool rose = c.bonusCoin > std::max(c.stored, 0);
    // Only the win screen writes the new best to the log.
    EXPECT_EQ(s.log.Contains("Highscore: " + std::to_string(c.expected), engine::LogLevel::Info),
              rose && screen == Screen::Win);
    if (!rose) {
        EXPECT_FALSE(s.log.Contains("Highscore: "));
    }
}

TEST(WinScreenSetUp, KeepsTheSongsBestScoreAndLogsOnlyARise) {
    for (const auto& c : kBestScoreCases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", run " + std::to_string(c.bonusCoin));
        CheckBestScore(Screen::Win, c);
    }
}

TEST(LoseScreenSetUp, KeepsTheSongsBestScoreAlsoForALostRun) {
    for (const auto& c : kBestScoreCases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", run " + std::to_string(c.bonusCoin));
        CheckBestScore(Screen::Lose, c);
    }
}

// --- what each screen shows ------------------------------------------------------

TEST(WinScreenSetUp, ShowsTheRunAndCelebratesWithoutPaying) {
    EndScene s;
    s.EndRun(7, 50);
    s.Show(Screen::Win);
    s.RunToAfterShow(0.1);
    EXPECT_EQ(s.win()->coinBonus->text, "7");
    EXPECT_EQ(s.win()->SongName->text, kTitle);
    EXPECT_EQ(s.effects->oneShotCount(), 1) << "the celebration plays effect clip 7";
    EXPECT_TRUE(s.music->isPlaying());

    s.RunToAfterShow(0.45);
    EXPECT_EQ(s.FlyingCoins(), 0);
    EXPECT_FALSE(s.music->isPlaying()) << "stopped 0.3 s after the screen came up";
    EXPECT_FLOAT_EQ(s.music->volume(), 1.f) << "stopped, not faded";

    s.RunToAfterShow(0.6);
    EXPECT_EQ(s.FlyingCoins(), 10);
    EXPECT_FALSE(s.win()->ParticalUI->activeSelf());
    s.RunToAfterShow(0.9);
    EXPECT_TRUE(s.win()->ParticalUI->activeSelf());

    s.RunToAfterShow(3.0);
    EXPECT_EQ(s.FlyingCoins(), 0) << "every coin has landed";
    EXPECT_EQ(GameData::CoinData(), 50) << "the run's coins were paid during the run";
    EXPECT_TRUE(s.X2(Screen::Win)->IsInteractable());
    EXPECT_TRUE(s.ScreenErrors().empty());
}

TEST(LoseScreenSetUp, FadesTheMusicOutAndBringsTheParticlesOnEachShowing) {
    EndScene s;
    s.EndRun(6, 40);
    s.Show(Screen::Lose);
    s.RunToAfterShow(0.15);
    EXPECT_EQ(s.lose()->coinBonus->text, "6");
    EXPECT_EQ(s.lose()->SongName->text, kTitle);
    EXPECT_GT(s.music->volume(), 0.f);
    EXPECT_LT(s.music->volume(), 1.f) << "fading";
    EXPECT_EQ(s.effects->oneShotCount(), 0) << "no celebration for a loss";

    s.RunToAfterShow(0.45);
    EXPECT_FLOAT_EQ(s.music->volume(), 0.f);
    EXPECT_FALSE(s.music->isPlaying());
    EXPECT_FALSE(s.lose()->ParticleUI->activeSelf());
    s.RunToAfterShow(0.6);
    EXPECT_TRUE(s.lose()->ParticleUI->activeSelf());
    EXPECT_EQ(GameData::CoinData(), 40);
    EXPECT_TRUE(s.ScreenErrors().empty());
}

TEST(LoseScreenShowings, HidingAndShowingAgainRepeatsOnlyThePerShowingSteps) {
    EndScene s;
    s.manager->playTimeCount = 2;
    s.EndRun(6, 40);
    s.Show(Screen::Lose);
    s.RunToAfterShow(1.2);
    ASSERT_EQ(s.Popups(), std::vector<std::string>{Rate()});
    ASSERT_TRUE(s.lose()->ParticleUI->activeSelf());

    // The checkpoint continue hides the panel; the run goes on and is lost again.
    s.Panel(Screen::Lose).SetActive(false);
    EXPECT_FALSE(s.lose()->ParticleUI->activeSelf()) << "hidden with the panel";
    s.world.RunFor(0.5f);
    s.music->SetVolume(1.f);
    s.music->Play();
    s.EndRun(11, 45);
    s.Show(Screen::Lose);
    EXPECT_EQ(s.lose()->coinBonus->text, "11") << "refreshed as the panel comes back";
    s.RunToAfterShow(0.45);
    EXPECT_FALSE(s.lose()->ParticleUI->activeSelf());
    s.RunToAfterShow(0.6);
    EXPECT_TRUE(s.lose()->ParticleUI->activeSelf());

    s.RunToAfterShow(1.5);
    EXPECT_FLOAT_EQ(s.music->volume(), 1.f) << "the music is faded at the first showing only";
    EXPECT_TRUE(s.music->isPlaying());
    EXPECT_EQ(s.Popups(), std::vector<std::string>{Rate()}) << "no second rate popup";
    EXPECT_EQ(s.HighScore(kLevelIndex), 11) << "the run's final score is the one kept";
}

// --- the rate popup --------------------------------------------------------------

struct RateCase {
    int playTimeCount;
    bool showRate;
    bool winOpens;
    bool loseOpens;
};

TEST(WinScreenRate, OpensOneSecondInAtTheSecondEndScreenWhateverShowRateSays) {
    const RateCase cases[] = {
        {2, false, true, false}, {2, true, true, true},    {1, true, false, false},
        {3, true, false, false}, {0, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("playTimeCount " + std::to_string(c.playTimeCount) + ", showRate " +
                     std::to_string(c.showRate));
        EndScene s;
        s.manager->playTimeCount = c.playTimeCount;
        s.manager->showRate = c.showRate;
        s.EndRun(3, 10);
        s.Show(Screen::Win);
        s.RunToAfterShow(0.9);
        EXPECT_TRUE(s.Popups().empty());
        s.RunToAfterShow(1.2);
        EXPECT_EQ(s.Popups(),
                  c.winOpens ? std::vector<std::string>{Rate()} : std::vector<std::string>{});
    }
}

TEST(LoseScreenRate, OpensOnlyAtTheSecondEndScreenAfterAFinalLoss) {
    const RateCase cases[] = {
        {2, true, true, true},   {2, false, true, false}, {1, true, false, false},
        {3, true, false, false}, {4, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("playTimeCount " + std::to_string(c.playTimeCount) + ", showRate " +
                     std::to_string(c.showRate));
        EndScene s;
        s.manager->playTimeCount = c.playTimeCount;
        s.EndRun(3, 10);
        s.Show(Screen::Lose);
        // The HUD raises the flag as it shows the panel; the screen reads it
        // when its second is up.
        EXPECT_TRUE(s.manager->showRate);
        s.manager->showRate = c.showRate;
        s.RunToAfterShow(0.9);
        EXPECT_TRUE(s.Popups().empty());
        s.RunToAfterShow(1.2);
        EXPECT_EQ(s.Popups(),
                  c.loseOpens ? std::vector<std::string>{Rate()} : std::vector<std::string>{});
    }
}

// --- replay and home -------------------------------------------------------------

void CheckReplay(Screen screen) {
    EndScene s;
    ASSERT_EQ(GameData::SpeedBallSave(), kSongSpeed) << "the HUD keeps the song's speed";
    GameData::ReplayTimes(4);
    s.manager->speed = 120;  // the finish (or a colour plane) raised it
    s.EndRun(5, 20);
    s.Show(screen);
    s.RunToAfterShow(0.5);

    s.Tap(screen, "ReplayBtn");
    EXPECT_EQ(s.manager->speed, kSongSpeed);
    EXPECT_FLOAT_EQ(s.music->volume(), 1.f) << "the stored music setting";
    EXPECT_EQ(GameData::ReplayTimes(), 5);
    EXPECT_EQ(s.manager->playTimeCount, 1);
    s.world.Step();
    EXPECT_EQ(s.world.activeScene().name(), kPlayScene);
    s.world.RunFor(0.2f);
    EXPECT_EQ(GameData::SpeedBallSave(), kSongSpeed) << "the new run's HUD saves the song's speed";
    EXPECT_EQ(s.manager->speed, kSongSpeed);
    EXPECT_FALSE(s.win()->gameObject().activeSelf()) << "a fresh scene, panels hidden";
    EXPECT_FALSE(s.lose()->gameObject().activeSelf());
}

// Counters the end screens add to stop at the largest value instead of wrapping.
TEST(EndScreenCounters, ReplaysAndTheDoubledRewardStopAtTheLargestValue) {
    constexpr int kMax = std::numeric_limits<int>::max();
    for (Screen screen : {Screen::Win, Screen::Lose}) {
        SCOPED_TRACE(screen == Screen::Win ? "win" : "lose");
        EndScene s;
        GameData::ReplayTimes(kMax);
        s.manager->playTimeCount = kMax;
        s.EndRun(7, kMax - 3);
        s.Show(screen);
        s.RunToAfterShow(2.0);
        s.Tap(screen, "X2Btn");
        s.world.RunFor(2.5f);
        EXPECT_EQ(GameData::CoinData(), kMax) << "2 x 7 on top of a balance 3 below the largest";
        s.Tap(screen, "ReplayBtn");
        EXPECT_EQ(GameData::ReplayTimes(), kMax);
        EXPECT_EQ(s.manager->playTimeCount, kMax);
    }
}

TEST(WinScreenExits, ReplayStartsTheSongAgainAtItsOwnSpeed) {
    CheckReplay(Screen::Win);
}

TEST(LoseScreenExits, ReplayStartsTheSongAgainAtItsOwnSpeed) {
    CheckReplay(Screen::Lose);
}

TEST(LoseScreenExits, TwoReplaysInARowCountTwiceAndMusicOffStaysOff) {
    EndScene s;
    GameData::MusicData(0);
    for (int replay = 1; replay <= 2; ++replay) {
        SCOPED_TRACE("replay " + std::to_string(replay));
        s.EndRun(2, 10);
        s.Show(Screen::Lose);
        s.RunToAfterShow(0.4);
        s.Tap(Screen::Lose, "ReplayBtn");
        // A second finger in the same frame must not count the replay twice.
        s.Tap(Screen::Lose, "ReplayBtn");
        EXPECT_FLOAT_EQ(s.music->volume(), 0.f);
        s.world.Step();
        EXPECT_EQ(GameData::ReplayTimes(), replay);
        EXPECT_EQ(s.manager->playTimeCount, replay);
        s.world.RunFor(0.6f);
        EXPECT_FLOAT_EQ(s.music->volume(), 0.f);
    }
}

TEST(LoseScreenExits, ReplayDuringTheFadeLeavesTheMusicAtTheStoredSetting) {
    EndScene s;
    s.EndRun(2, 10);
    s.Show(Screen::Lose);
    // Late in the fade, the panel nearly in place.
    s.RunToAfterShow(0.2);
    ASSERT_GT(s.music->volume(), 0.f);
    ASSERT_LT(s.music->volume(), 1.f);
    s.Tap(Screen::Lose, "ReplayBtn");
    ASSERT_EQ(GameData::ReplayTimes(), 1) << "the tap reached the button";
    // The music source outlives the scene; the fade must not follow it there.
    s.world.RunFor(0.5f);
    EXPECT_EQ(s.world.activeScene().name(), kPlayScene);
    EXPECT_FLOAT_EQ(s.music->volume(), 1.f);
}

void CheckHome(Screen screen, float volumeAfter) {
    EndScene s;
    GameData::ReplayTimes(4);
    s.manager->speed = 60;
    s.EndRun(5, 20);
    s.Show(screen);
    s.RunToAfterShow(0.5);

    s.Tap(screen, "HomeBtn");
    s.Tap(screen, "HomeBtn");  // a second finger in the same frame counts for nothing
    EXPECT_EQ(s.manager->speed, kSongSpeed);
    EXPECT_EQ(s.manager->playTimeCount, 1);
    EXPECT_EQ(GameData::ReplayTimes(), 4) << "going home is not a replay";
    s.world.Step();
    EXPECT_EQ(s.world.activeScene().name(), "Home");
    EXPECT_FLOAT_EQ(s.music->volume(), volumeAfter);
    EXPECT_EQ(GameManager::instance.Get(), s.manager);
}

TEST(WinScreenExits, HomeLoadsHomeAndLeavesTheMusicAlone) {
    CheckHome(Screen::Win, 1.f);
}

// The lose screen faded the music out; going home leaves it so.
TEST(LoseScreenExits, HomeLoadsHomeAndLeavesTheMusicAlone) {
    CheckHome(Screen::Lose, 0.f);
}

// --- the doubled reward ----------------------------------------------------------

void CheckDoubledReward(Screen screen) {
    EndScene s;
    s.EndRun(7, 50);
    s.Show(screen);
    s.RunToAfterShow(2.0);  // the celebration's coins have landed
    ASSERT_EQ(s.FlyingCoins(), 0);

    s.Tap(screen, "X2Btn");
    EXPECT_TRUE(s.VideoOnScreen());
    s.world.RunFor(1.f);
    EXPECT_EQ(GameData::CoinData(), 50) << "nothing is paid before the video ends";
    EXPECT_EQ(s.CoinBonus(screen)->text, "7");

    s.world.RunFor(1.3f);
    EXPECT_FALSE(s.VideoOnScreen());
    EXPECT_EQ(GameData::CoinData(), 64) << "2 x 7 on top of the run's own 7";
    EXPECT_EQ(s.CoinBonus(screen)->text, "14");
    EXPECT_EQ(s.hud()->coinTxt->text, "64") << "the HUD heard UpdateCoin";
    EXPECT_EQ(s.FlyingCoins(), 10);
    EXPECT_FALSE(s.X2(screen)->IsInteractable());
    EXPECT_FALSE(s.Flashy(screen)->activeSelf());

    // The spent button takes no more taps; a scripted call pays nothing either.
    s.Tap(screen, "X2Btn");
    EXPECT_FALSE(s.VideoOnScreen());
    if (screen == Screen::Win)
        s.win()->GetCoinOnClick();
    else
        s.lose()->GetX2CoinOnClick();
    EXPECT_FALSE(s.VideoOnScreen());
    s.world.RunFor(3.f);
    EXPECT_EQ(GameData::CoinData(), 64);
    EXPECT_TRUE(s.Popups().empty());
    EXPECT_TRUE(s.ScreenErrors().empty());
}

TEST(WinScreenReward, PaysTwiceTheRunsCoinsOnceAndRetiresTheOffer) {
    CheckDoubledReward(Screen::Win);
}

TEST(LoseScreenReward, PaysTwiceTheRunsCoinsOnceAndRetiresTheOffer) {
    CheckDoubledReward(Screen::Lose);
}

// No fill: nothing to show, so the notice. A video that fails as it starts
// reports nothing to the screen: no notice, and no pay.
void CheckNoReward(Screen screen) {
    struct Case {
        int fill;
        bool failToShow;
        bool notice;
    };
    for (Case c : {Case{0, false, true}, Case{100, true, false}}) {
        SCOPED_TRACE(c.notice ? "no video" : "fails to play");
        EndScene s({.fill = c.fill, .failToShow = c.failToShow});
        s.EndRun(7, 50);
        s.Show(screen);
        s.RunToAfterShow(0.5);
        s.Tap(screen, "X2Btn");
        EXPECT_EQ(s.Popups(), c.notice ? std::vector<std::string>{std::string("Notice|") + kNoVideo}
                                       : std::vector<std::string>{});
        s.world.RunFor(3.f);
        EXPECT_EQ(GameData::CoinData(), 50);
        EXPECT_EQ(s.CoinBonus(screen)->text, "7");
        EXPECT_TRUE(s.X2(screen)->IsInteractable()) << "the offer can be tried again";
        EXPECT_TRUE(s.Flashy(screen)->activeSelf());
    }
}

TEST(WinScreenReward, WithoutAVideoTheNoticeShowsAndNothingIsPaid) {
    CheckNoReward(Screen::Win);
}

TEST(LoseScreenReward, WithoutAVideoTheNoticeShowsAndNothingIsPaid) {
    CheckNoReward(Screen::Lose);
}

TEST(LoseScreenReward, AVideoClosedEarlyPaysNothingAndTheOfferStays) {
    EndScene s;
    s.EndRun(7, 50);
    s.Show(Screen::Lose);
    s.RunToAfterShow(0.5);
    s.Tap(Screen::Lose, "X2Btn");
    s.world.RunFor(0.5f);
    s.CloseVideo();
    s.world.RunFor(3.f);
    EXPECT_FALSE(s.VideoOnScreen());
    EXPECT_EQ(GameData::CoinData(), 50);
    EXPECT_TRUE(s.X2(Screen::Lose)->IsInteractable());

    // Tried again and watched: paid once.
    s.Tap(Screen::Lose, "X2Btn");
    ASSERT_TRUE(s.VideoOnScreen());
    s.world.RunFor(2.5f);
    EXPECT_EQ(GameData::CoinData(), 64);
}

// --- a screen the designer left unwired -------------------------------------------

void CheckUnwired(Screen screen, const std::vector<std::string>& fields) {
    EndScene s({.wired = false});
    s.EndRun(7, 50);
    s.Show(screen);
    s.RunToAfterShow(1.5);
    s.Tap(screen, "X2Btn");
    s.world.RunFor(2.5f);
    EXPECT_EQ(GameData::CoinData(), 64) << "the reward is still paid";

    const auto errors = s.ScreenErrors();
    const std::string prefix =
        screen == Screen::Win ? "WinController: field '" : "LoseController: field '";
    for (const auto& field : fields) {
        const std::string line = prefix + field + "' is not set";
        EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                                [&](const std::string& e) { return e.starts_with(line); }),
                  1)
            << line;
    }
    s.Tap(screen, "ReplayBtn");
    s.world.Step();
    EXPECT_EQ(s.world.activeScene().name(), kPlayScene);
}

TEST(WinScreenSetUp, UnsetFieldsAreNamedOnceAndTheScreenStillWorks) {
    CheckUnwired(Screen::Win, {"coinBonus", "SongName", "ParticalUI", "x2Btn", "flashy",
                               "InGameUI.coinManager2"});
}

TEST(LoseScreenSetUp, UnsetFieldsAreNamedOnceAndTheScreenStillWorks) {
    CheckUnwired(Screen::Lose, {"coinBonus", "SongName", "ParticleUI", "x2Btn", "flashy",
                                "InGameUI.coinManager2"});
}

// --- the whole chain ---------------------------------------------------------------

// Notes the thread every UpdateCoin reaches the bus on.
class CoinWatcher : public engine::Behaviour {
  public:
    std::vector<std::thread::id> threads;

  protected:
    void OnCreate() override {
        Observer::EventDispatcherExtension::RegisterListener(
            *this, EventID::UpdateCoin, Observer::Callback::Bind(this, &CoinWatcher::Heard));
    }

  private:
    void Heard() { threads.push_back(std::this_thread::get_id()); }
};

TEST(LoseScreenScenario,
     ALostRunsDoubledCoinsArriveFromTheNetworkThreadAndTheReplayStartsAtSongSpeed) {
    // Only the first network has a video, so the test can listen to it.
    EndScene s({.placementFill = 0});
    const std::thread::id main = std::this_thread::get_id();
    auto* watcher = &s.world.CreateObject("CoinWatcher").AddComponent<CoinWatcher>();
    GameData::CoinData(100);

    // The run, as the player's rules play it: a colour plane speeds the ball
    // up, nine coins are paid one by one, then the final failure.
    s.manager->speed = 45;
    s.manager->bonusCoin = 0;
    for (int coin = 0; coin < 9; ++coin) {
        GameData::CoinData(GameData::CoinData() + 1);
        s.manager->bonusCoin += 1;
        Observer::EventDispatcher::Instance().PostEvent(EventID::UpdateCoin);
        s.world.RunFor(0.1f);
    }
    EXPECT_EQ(s.hud()->coinTxt->text, "109");
    s.manager->showRate = true;
    s.Show(Screen::Lose);
    s.RunToAfterShow(0.5);
    EXPECT_EQ(s.lose()->coinBonus->text, "9");
    EXPECT_EQ(s.HighScore(kLevelIndex), 9);

    auto* admob = VariRivove::Ads::AdmodAdvertisement::Instance();
    ASSERT_TRUE(admob && admob->rewardedAd && admob->rewardedAd->IsLoaded());
    std::mutex guard;
    std::thread::id earnedOn;
    admob->rewardedAd->OnUserEarnedReward.Add([&] {
        std::lock_guard lock(guard);
        earnedOn = std::this_thread::get_id();
    });
    watcher->threads.clear();

    s.Tap(Screen::Lose, "X2Btn");
    ASSERT_TRUE(plugins::AdNetworkSdk::Current().isShowing());
    s.world.RunFor(2.5f);

    {
        std::lock_guard lock(guard);
        EXPECT_NE(earnedOn, std::thread::id()) << "the network reported the reward";
        EXPECT_NE(earnedOn, main) << "from its own thread";
    }
    ASSERT_EQ(watcher->threads.size(), 1u);
    EXPECT_EQ(watcher->threads[0], main) << "the reward was paid on the main thread";
    EXPECT_EQ(GameData::CoinData(), 127) << "109 + 2 x 9";
    EXPECT_EQ(s.lose()->coinBonus->text, "18");
    EXPECT_EQ(s.hud()->coinTxt->text, "127");
    EXPECT_EQ(s.FlyingCoins(), 10);
    EXPECT_FALSE(s.lose()->x2Btn->IsInteractable());

    s.Tap(Screen::Lose, "ReplayBtn");
    s.world.RunFor(0.2f);
    EXPECT_EQ(s.world.activeScene().name(), kPlayScene);
    EXPECT_EQ(s.manager->speed, kSongSpeed);
    EXPECT_EQ(GameData::SpeedBallSave(), kSongSpeed);
    EXPECT_EQ(GameData::ReplayTimes(), 1);
    EXPECT_EQ(s.manager->playTimeCount, 1);
    EXPECT_EQ(s.hud()->coinTxt->text, "127") << "the new run's HUD shows the paid balance";
    EXPECT_TRUE(s.lose()->x2Btn->interactable) << "a new scene brings the offer back";
    EXPECT_TRUE(s.ScreenErrors().empty());
}

}  // namespace
