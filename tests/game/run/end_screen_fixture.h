// EndScene: the fixture of the end-screen tests (the win and lose panels,
// their replay and home buttons, and the doubled-reward video). A small play
// scene reloaded the way a replay reloads it. What outlives the scene is made
// once: the run manager, the sound manager with the song playing, and both ad
// adapters on simulated networks that answer fast (Stage sets their fill and
// whether a video fails as it starts). The play scene holds the HUD (coin
// counter, second coin flight, the two hidden panels) and on each panel its
// screen with the widgets and buttons the designer wires, or none of the
// fields when Stage.wired is off. Panels are shown the way a run ends, through
// the bus, and pressed with taps routed through the event system, so a test
// sees what a player would.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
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
#include "game/core/event_dispatcher.h"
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

namespace end_screen_fixture {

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

inline engine::AudioClipPtr SilentClip(const char* name, float seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->sampleRate = engine::AudioSystem::kLoopbackSampleRate;
    clip->channels = 1;
    clip->samples.assign(size_t(seconds * float(clip->sampleRate)), 0.f);
    return clip;
}

// Loads answer in 0.2 s; rewarded videos last 2 s on both networks.
inline plugins::AdSdkConfig Network(int fill, bool failToShow) {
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

}  // namespace end_screen_fixture
