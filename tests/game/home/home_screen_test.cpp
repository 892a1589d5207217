// The home screen's panels and scenes, on the HomeScreen fixture
// (home_screen_fixture.h): the shop sliding in and out, the achievements
// badge that closing never raises, panels that fade in and close at once,
// music off with sound on, the opening fade and disc, and the loading screen
// on the way to a play scene (counting to a hundred, or giving the home
// screen back for a scene that does not exist).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/game_data.h"
#include "game/core/sound_manager.h"
#include "game/home/achivement.h"
#include "game/home/achivement_manager.h"
#include "game/home/game_controller.h"
#include "home_screen_fixture.h"

namespace {

using namespace home_screen_fixture;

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
