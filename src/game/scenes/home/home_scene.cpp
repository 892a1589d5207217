// The home scene, laid out for a 1080 x 1920 portrait screen:
//
//   HomeController       GameController, AchivementManager, the home music
//   HomeCanvas           the menu
//     Background, Top (coin total), Title, BigDisk
//     Songs/Viewport/Content/Song0..   the song list (ButtonController)
//     Bar: Setting, Shop, Video, Daily, Achieve (+ Noti badge)
//     SettingPanel       SettingController, five toggles, how-to-play
//     ShopPanel          ShopController, ball and road tabs, buy buttons
//     AchievePanel       one row per achievement
//     HomeCoins          the coin flights into the coin total
//     Loading            the loading screen (LoadPlayScene)
//     FadeIn             the cover that fades the scene in; it takes no taps
//   DailyRewardCanvas    the calendar, above the menu
//
// This file assembles the scene and builds the parts that are the menu's
// frame (the top line, the bar, the loading screen); each panel is built in
// a file of its own. The panels start hidden and out of the way, as
// GameController expects: settings and achievements with their images
// transparent, the shop at (-1958, 1958). Each panel's backdrop takes every
// tap, so nothing under an open panel can be pressed.
#include "game/scenes/home_scene.h"

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/game_data.h"
#include "game/home/achivement_manager.h"
#include "game/home/game_controller.h"
#include "game/run/coin_manager.h"
#include "game/run/game_manager.h"
#include "game/scenes/home/home_parts.h"
#include "game/scenes/run_services.h"
#include "game/scenes/run_templates.h"
#include "game/ui/game_shapes.h"
#include "game/ui/palette.h"
#include "game/ui/ui_kit.h"

using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using GameUi::ImageShape;
using HomeParts::Home;

namespace {

void BuildBar(Home& home) {
    GameController& c = *home.controller;
    RectTransform& barRt =
        UiKit::Rect(*home.canvas, "Bar", UiKit::kBottom, Vec2(0.f, 120.f), Vec2(1080.f, 240.f));
    UiKit::Picture(barRt, UiKit::Look(ImageShape::RoundedRect, Palette::kPanel, 48.f));
    SceneObject& bar = barRt.gameObject();
    const Vec2 size(140.f);
    // Each button names what it opens, under its icon.
    auto button = [&](const char* name, float x, const char* icon, engine::Color color,
                      void (GameController::*onTap)(), const char* caption) -> engine::Button& {
        engine::Button& b = UiKit::IconButton(bar, name, Vec2(x, 20.f), size, icon, color);
        b.onClick.AddListener(UiKit::Call(c, onTap));
        if (caption)
            UiKit::Label(b.gameObject(), "Caption", Vec2(0.f, -100.f), Vec2(200.f, 44.f), caption,
                         TextStyles::kBarCaption);
        return b;
    };
    button("Setting", -400.f, "gear", Palette::kWhite, &GameController::OnSetttingBtnClick,
           "Settings");
    button("Shop", -200.f, "cart", Palette::kWhite, &GameController::OnShopBtnClick, "Shop");
    engine::Button& video =
        button("Video", 0.f, "video", Palette::kPink, &GameController::WatchVideoBtn, nullptr);
    // Wider than the other captions: "+50 coins" stays on one line on small screens.
    UiKit::Label(video.gameObject(), "Bonus", Vec2(0.f, -100.f), Vec2(240.f, 44.f), "+50 coins",
                 {34.f, true, Palette::kGold});
    c.watchVideoBtnPos = &video.gameObject();
    button("Daily", 200.f, "gift", Palette::kGold, &GameController::OpenDailyReward, "Daily");
    engine::Button& achieve =
        button("Achieve", 400.f, "trophy", Palette::kWhite, &GameController::AchiveBtnOn, "Goals");
    RectTransform& badge =
        UiKit::Rect(achieve.gameObject(), "Noti", UiKit::kMiddle, Vec2(60.f, 60.f), Vec2(64.f));
    UiKit::Picture(badge, UiKit::Look(ImageShape::Circle, Palette::kPink));
    home.achievements->noti = &badge.gameObject();
    home.achievements->notiNumberText =
        &UiKit::Write(UiKit::Stretch(badge.gameObject(), "Number"), "0", {38.f});
    badge.gameObject().SetActive(false);
}

void BuildTop(Home& home) {
    SceneObject& canvas = *home.canvas;
    const Vec2 topRight(1.f, 1.f);
    UiKit::Label(canvas, "GameName", Vec2(-250.f, -110.f), Vec2(480.f, 100.f), "Chroma Roll",
                 {64.f}, UiKit::kTop)
        .alignment = engine::TextAlign::Left;
    // The coin total sits on a pill of its own at the top right.
    UiKit::Picture(UiKit::Rect(canvas, "Coins", topRight, Vec2(-200.f, -110.f), Vec2(320.f, 100.f)),
                   UiKit::Look(ImageShape::RoundedRect, Palette::kCard, 50.f));
    RectTransform& icon =
        UiKit::Rect(canvas, "CoinIcon", topRight, Vec2(-310.f, -110.f), Vec2(76.f));
    UiKit::Picture(icon, UiKit::Coin());
    home.coinIcon = &icon.gameObject();
    engine::Text& coins = UiKit::Label(canvas, "CoinText", Vec2(-165.f, -110.f), Vec2(200.f, 90.f),
                                       "0", {60.f}, topRight);
    coins.alignment = engine::TextAlign::Left;
    home.controller->totalCoinTxt = &coins;

    RectTransform& disc =
        UiKit::Rect(canvas, "BigDisk", UiKit::kTop, Vec2(0.f, -400.f), Vec2(380.f));
    UiKit::Picture(disc, UiKit::Look(ImageShape::Disc, Palette::kBlue)).sprite.accentColor =
        Palette::kPink;
    home.controller->bigDisk = &disc.gameObject();
}

void BuildLoading(Home& home) {
    GameController& c = *home.controller;
    SceneObject& screen = UiKit::Panel(*home.canvas, "Loading", Palette::kNight, 1.f);
    const UiKit::Loading parts = UiKit::LoadingParts(screen, 200.f, -150.f);
    c.loadingImg = parts.ring;
    c.slider = parts.bar;
    c.Percent = parts.percent;
    UiKit::Label(screen, "Caption", Vec2(0.f, -260.f), Vec2(800.f, 80.f), "Loading...",
                 {50.f, false});
    screen.SetActive(false);
    c.loadingScreen = &screen;
}

}  // namespace

namespace HomeScene {

void Build(engine::Scene& scene) {
    engine::World& world = scene.world();

    // The run manager comes before the player data store's component, whose
    // first-launch step shows or hides the calendar through the manager.
    const bool dataInService = bool(GameData::instance);
    RunServices services = EnsureRunServices(world);
    SceneObject& daily = HomeParts::BuildDailyReward(scene);
    services.manager->dailyReward = &daily;
    // Coming back home: the store's copy shows the calendar again as it goes.
    if (dataInService) scene.CreateObject("GameData").AddComponent<GameData>();

    SceneObject& controllerObject = scene.CreateObject(kController);
    Home home{world};
    home.controller = &controllerObject.AddComponent<GameController>();
    home.achievements = &controllerObject.AddComponent<AchivementManager>();
    engine::AudioSource& music =
        controllerObject.CreateChild("HomeMusic").AddComponent<engine::AudioSource>();
    music.playOnAwake = false;
    music.loop = true;
    home.controller->backGroundMusic = &music;
    home.controller->DailyRewardCanvas = &daily;

    SceneObject& canvas = scene.CreateObject(kCanvas);
    canvas.AddComponent<RectTransform>();
    UiKit::FitPortraitColumn(canvas.AddComponent<engine::Canvas>());
    home.canvas = &canvas;
    UiKit::Picture(UiKit::Backdrop(canvas, "Background"),
                   UiKit::Look(ImageShape::Rect, Palette::kNight));

    BuildTop(home);
    HomeParts::BuildSongList(home);
    BuildBar(home);
    home.controller->settingPanel = &HomeParts::BuildSettings(home);
    home.controller->shopPanel = &HomeParts::BuildShop(home);
    home.controller->AchievePanel = &HomeParts::BuildAchievements(home);

    SceneObject& flights = UiKit::Stretch(canvas, "HomeCoins").gameObject();
    CoinManager& coins = flights.AddComponent<CoinManager>();
    coins.animatedCoinPrefab = RunTemplates::MakeFlyingCoin();
    coins.target = home.coinIcon;
    coins.maxCoins = 12;
    coins.minAnimDuration = 0.5f;
    coins.maxAnimDuration = 1.1f;
    coins.easeType = engine::Ease::InOutQuad;
    coins.spread = 90.f;
    home.controller->coinManagerH = &coins;

    BuildLoading(home);
    home.controller->fadeIn = &UiKit::Picture(
        UiKit::Backdrop(canvas, "FadeIn"), UiKit::Look(ImageShape::Rect, engine::Color::Black()));
}

}  // namespace HomeScene
