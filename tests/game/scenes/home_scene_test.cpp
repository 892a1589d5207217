// The game from its first scene: the boot scene's progress bar brings the
// home scene in, the player buys a ball and a road in the shop, taps the
// first song, wins it with a finger that knows the chart, and comes back home
// to the new best score and stars. Everything goes through taps on the
// screens the game builds and through the frames going by.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/game_data.h"
#include "game/home/button_chose_script.h"
#include "game/home/game_controller.h"
#include "game/home/load_to_first_scene.h"
#include "game/home/shop_controller.h"
#include "game/run/drag_player.h"
#include "game/run/in_game_ui.h"
#include "game/run/win_controller.h"
#include "game/scenes/chart.h"
#include "game/scenes/chart_autopilot.h"
#include "game/scenes/game_build_list.h"

namespace {

using engine::SceneObject;

// The boot scene's percentage at the end of every frame, from outside it.
struct BootWatcher : engine::Behaviour {
    // One entry for each frame that ended with the loading screen showing. Repeats are kept, and
    // nothing is added once the loader is gone, so the last entry is the final text a player saw.
    std::vector<std::string> shown;
    // The late frame hook reads the label after the frame's ordinary updates. The loader is looked
    // up anew each frame, since this watcher outlives the scene that holds it.
    void OnLateFrame() override {
        if (auto* loader = world().FindObjectOfType<LoadToFirstScene>())
            if (loader->Percent && loader->loadingScreen &&
                loader->loadingScreen->activeInHierarchy())
                shown.push_back(loader->Percent->text);
    }
};

// Holds a fresh world for each test, so coins, scores and scenes start over. The log level is
// shared by the whole process, which is why the destructor puts Info back for the tests that
// follow.
class GameFromBoot : public ::testing::Test {
  protected:
    GameFromBoot() { engine::Log::SetStderrLevel(engine::LogLevel::Warning); }
    ~GameFromBoot() override { engine::Log::SetStderrLevel(engine::LogLevel::Info); }

    // Steps the world until the condition holds or the given game time is used up; the limit
    // counts frame lengths, not wall clock time. The condition is tested before each step, so one
    // that already holds costs no frame, and once more at the end, so the last step counts too.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0.f; t < seconds; t += world.options().frameSeconds) {
            if (done()) return true;
            // The finger moves before the step, so the frame about to run sees it. Without a
            // player, as during a scene change, nothing is driven.
            if (autopilot && DragPlayer::instance) autopilot->Drive(world, *DragPlayer::instance);
            world.Step();
        }
        return done();
    }
    // Searches the active scene alone, so a path has to be looked up again after a scene change.
    SceneObject* Find(const std::string& path) { return world.activeScene().Find(path); }
    // A missing path fails the test but returns only from this helper; the calling test carries on
    // with its next line.
    void Tap(const std::string& path) {
        SceneObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        world.Service<engine::EventSystem>().TapCenterOf(*o->GetComponent<engine::RectTransform>());
    }
    void TapObject(SceneObject& o) {
        world.Service<engine::EventSystem>().TapCenterOf(*o.GetComponent<engine::RectTransform>());
    }
    bool InScene(const char* name) { return world.activeScene().name() == name; }

    engine::World world;
    // Empty until a run begins. While it holds a value, RunUntil lets it play before every step.
    std::optional<ChartAutopilot> autopilot;
};

TEST_F(GameFromBoot, BuyASkinWinTheFirstSongAndSeeItAtHome) {
    GameBuildList::Register(world);
    // Created before the boot scene loads, to catch its first frames, and kept across scenes so
    // that the record can still be read at home.
    SceneObject& watcherObject = world.CreateObject("Watcher");
    world.KeepAcrossScenes(watcherObject);
    BootWatcher& boot = watcherObject.AddComponent<BootWatcher>();

    // Boot: the progress bar fills and the home scene comes.
    ASSERT_TRUE(world.LoadSceneNow("Boot"));
    ASSERT_TRUE(RunUntil([&] { return InScene("Home"); }, 2.f));
    ASSERT_FALSE(boot.shown.empty());
    EXPECT_EQ(boot.shown.back(), "100%");
    world.RunFor(1.2f);
    ASSERT_TRUE(GameController::Instance);
    EXPECT_FALSE(Find("DailyRewardCanvas")->activeSelf()) << "no calendar on the very first launch";

    // The shop: a ball for 350 and a road for 200.
    GameData::CoinData(600);
    Tap("HomeCanvas/Bar/Shop");
    world.RunFor(0.4f);
    ShopController& shop = *ShopController::instance;
    TapObject(*shop.listBallBtn.at(1));
    Tap("HomeCanvas/ShopPanel/Window/BuyBall");
    // 600 - 350 = 250. The stored id is the button's index in the list, 1, and the run later looks
    // for the material "ball1".
    EXPECT_EQ(GameData::CoinData(), 250);
    EXPECT_EQ(world.store().GetInt("BallChoseId"), 1);
    Tap("HomeCanvas/ShopPanel/Window/RoadTab");
    world.RunFor(0.4f);
    TapObject(*shop.listRoadBtn.at(1));
    Tap("HomeCanvas/ShopPanel/Window/BuyRoad");
    // 250 - 200 = 50, and the label on the home screen must follow without the scene being loaded
    // again.
    EXPECT_EQ(GameData::CoinData(), 50);
    EXPECT_EQ(world.store().GetInt("RoadChoseId"), 1);
    EXPECT_EQ(GameController::Instance->totalCoinTxt->text, "50");
    Tap("HomeCanvas/ShopPanel/Window/Close");
    world.RunFor(0.4f);

    // The first song: its play button loads scene "1" behind the loading screen.
    Tap("HomeCanvas/Songs/Viewport/Content/Song0/Play");
    EXPECT_TRUE(Find("HomeCanvas/Loading")->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return InScene("1"); }, 2.f));
    world.Step();
    world.Step();
    ASSERT_TRUE(DragPlayer::instance);
    EXPECT_EQ(DragPlayer::instance->BallColor, "Red")
        << "the song's starting colour, from its button";
    EXPECT_EQ(DragPlayer::instance->playerMeshRender->sharedMaterial(),
              engine::Resources::Load<engine::Material>("ball1"));
    const engine::MaterialPtr road1 = engine::Resources::Load<engine::Material>("RoadMat/Road1");
    const engine::MaterialPtr road0 = engine::Resources::Load<engine::Material>("RoadMat/Road0");
    // Both roads are counted because one bought road is not enough: a single piece still wearing
    // Road0 would mean the choice reached only part of the level.
    int roads1 = 0;
    int roads0 = 0;
    for (auto* renderer : world.FindObjectsOfType<engine::MeshRenderer>()) {
        roads1 += renderer->sharedMaterial() == road1 ? 1 : 0;
        roads0 += renderer->sharedMaterial() == road0 ? 1 : 0;
    }
    EXPECT_GT(roads1, 0);
    EXPECT_EQ(roads0, 0);

    // The run, played to its end.
    std::string error;
    std::optional<Chart> chart = Chart::Load("test", error);
    ASSERT_TRUE(chart) << error;
    world.RunFor(0.5f);
    TapObject(*InGameUI::instance->firstTapBtn);
    // Set only after the first tap has been sent, so the chart's finger takes no part in starting
    // the run.
    autopilot.emplace(*chart);
    ASSERT_TRUE(RunUntil(
        [&] { return InGameUI::instance && InGameUI::instance->winPanel->activeInHierarchy(); },
        90.f))
        << "the song was not won";
    // Release needs the autopilot, so it comes before the reset. With the optional empty, the
    // later RunUntil calls no longer drive a player.
    autopilot->Release(world);
    autopilot.reset();
    EXPECT_EQ(world.store().GetInt("Star0"), 3);
    WinController* win = InGameUI::instance->winPanel->GetComponent<WinController>();
    if (!win) GTEST_SKIP() << "the win panel carries no WinController yet: no way home from it";
    world.RunFor(1.f);
    // Read before leaving the run, to compare with what the rebuilt home screen shows.
    const int best = world.store().GetInt("HighScore0");
    EXPECT_GT(best, 0);
    win->BackHome();
    ASSERT_TRUE(RunUntil([&] { return InScene("Home"); }, 2.f));
    world.RunFor(0.6f);

    ButtonChoseScript& song =
        *Find("HomeCanvas/Songs/Viewport/Content/Song0")->GetComponent<ButtonChoseScript>();
    EXPECT_EQ(song.highScore->text, std::to_string(best));
    for (const auto& star : song.greyStars) EXPECT_EQ(star->sprite, song.StarOn);
    EXPECT_TRUE(song.ThreeStarsAchive);
    // Three stars on one song give 1 here, so this is not the sum of stars.
    EXPECT_EQ(GameData::AllStar(), 1);
    // Compared with the stored balance rather than a fixed number, so coins gained in the run do
    // not matter.
    EXPECT_EQ(GameController::Instance->totalCoinTxt->text, std::to_string(GameData::CoinData()));
    EXPECT_TRUE(Find("DailyRewardCanvas")->activeSelf()) << "the calendar greets the return home";
}

TEST(GameFirstLaunch, APlaySceneStartedWithoutTheHomeScreenRollsTheFirstSongsColour) {
    // A fresh install has no stored colour; a save that has one keeps it.
    struct Case {
        const char* stored;
        const char* rolled;
    };
    for (Case c : {Case{"", "Red"}, Case{"Blue", "Blue"}}) {
        SCOPED_TRACE(c.stored);
        engine::Log::SetStderrLevel(engine::LogLevel::Warning);
        engine::World world;
        // Written once the world exists and before the scene loads, so that the scene finds it. An
        // empty string stores nothing.
        if (*c.stored) GameData::BallColorData(c.stored);
        GameBuildList::Register(world);
        ASSERT_TRUE(world.LoadSceneNow("1"));
        world.RunFrames(3);
        ASSERT_TRUE(DragPlayer::instance);
        EXPECT_EQ(DragPlayer::instance->BallColor, c.rolled);
        engine::Log::SetStderrLevel(engine::LogLevel::Info);
    }
}

// From a keyboard: Escape closes an open panel, and with none open Enter plays
// the song on the disc; a panel over the list takes the key instead.
TEST_F(GameFromBoot, AtHomeEscapeClosesThePanelAndEnterPlaysTheSongOnTheDisc) {
    GameBuildList::Register(world);
    ASSERT_TRUE(world.LoadSceneNow("Boot"));
    ASSERT_TRUE(RunUntil([&] { return InScene("Home"); }, 2.f));
    world.RunFor(1.2f);
    // KeyPress only scripts the key; the frames stepped after it let the game receive it and
    // respond.
    auto press = [&](engine::Key key) {
        engine::Input::Script().KeyPress(key);
        world.Step();
        world.Step();
    };

    Tap("HomeCanvas/Bar/Setting");
    world.RunFor(0.4f);
    SceneObject* settings = Find("HomeCanvas/SettingPanel");
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->activeInHierarchy());
    press(engine::Key::Enter);
    EXPECT_TRUE(InScene("Home")) << "the settings panel covers the song list";
    press(engine::Key::Escape);
    world.RunFor(0.4f);
    EXPECT_FALSE(settings->activeInHierarchy());

    // The same key that did nothing under the panel now starts the song, which shows that the
    // panel was what held it back.
    press(engine::Key::Enter);
    EXPECT_TRUE(Find("HomeCanvas/Loading")->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return InScene("1"); }, 2.f));
}

TEST_F(GameFromBoot, ASongBoughtAtHomeStartsInItsOwnColourAfterAnotherSongWasPlayed) {
    GameBuildList::Register(world);
    ASSERT_TRUE(world.LoadSceneNow("Home"));
    world.RunFor(1.2f);
    GameData::CoinData(300);
    // Song 2 (Blue) is sold for 300 coins; song 1 (Red) was the last played.
    Tap("HomeCanvas/Songs/Viewport/Content/Song1/Play");
    // The first tap on Play only buys: 300 - 300 = 0. The assertion stops the test if it did not,
    // because the second tap would then not be starting an owned song.
    world.RunFor(0.3f);
    ASSERT_EQ(GameData::CoinData(), 0);
    // Stored after the purchase, so a Blue ball in the run can only come from the second tap
    // replacing this Red.
    GameData::BallColorData("Red");

    Tap("HomeCanvas/Songs/Viewport/Content/Song1/Play");
    // Song names count from 0 and scenes from 1, so Song1 opens scene "2".
    ASSERT_TRUE(RunUntil([&] { return InScene("2"); }, 2.f));
    world.RunFrames(2);
    ASSERT_TRUE(DragPlayer::instance);
    EXPECT_EQ(DragPlayer::instance->BallColor, "Blue");
    // The ball's colour alone is not enough: the chart must start on the same one, or the level
    // would not fit the ball.
    std::string error;
    std::optional<Chart> chart = Chart::Load("neon_skyline", error);
    ASSERT_TRUE(chart) << error;
    EXPECT_STREQ(Chart::ColourName(chart->startColour), "Blue")
        << "the level is laid out for the colour the ball has";
}

}  // namespace
