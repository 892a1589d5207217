// The app's stand-in hands on the real game: the build list the app
// registers, a scene started the way the command line starts it, and the
// hands called before every frame as the app's loops call them. What a test
// reads is what a player would see: which scene is up, which panels show, where
// the ball is, what the save holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "auto_player.h"
#include "command_line.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/core/game_data.h"
#include "game/core/stored_keys.h"
#include "game/run/drag_player.h"
#include "game/run/in_game_ui.h"
#include "game/scenes/chart.h"
#include "game/scenes/game_build_list.h"
#include "game/scenes/run_services.h"

namespace {

using chroma::AutoPlay;
using chroma::AutoPlayer;

engine::WorldOptions Headless() {
    engine::WorldOptions o;
    o.headless = true;
    o.seed = 20260105;
    return o;
}

bool Shown(const engine::Ref<engine::SceneObject>& o) {
    return o && o->activeInHierarchy();
}

class AutoPlayerTest : public ::testing::Test {
  protected:
    AutoPlayerTest() : world(Headless()) {
        // Every spawn logs a line; only what went wrong is worth reading.
        engine::Log::SetStderrLevel(engine::LogLevel::Warning);
        charts = GameBuildList::Register(world);
    }
    ~AutoPlayerTest() override { engine::Log::SetStderrLevel(engine::LogLevel::Info); }

    // What the app does for --scene: a song's scene gets what the song list
    // would hand its run.
    void Start(const std::string& scene) {
        const int song = chroma::PlaySceneNumber(scene, int(charts.size()));
        if (song > 0) {
            std::optional<Chart> chart = Chart::LoadOrLog(charts[size_t(song - 1)]);
            ASSERT_TRUE(chart);
            ChooseSong(world, *chart, song - 1);
        }
        ASSERT_TRUE(world.LoadSceneNow(scene));
    }

    // Frames with the hands before each, until `done` holds (true) or
    // `seconds` of game time pass (false). Every frame is looked at for the
    // signs of a failed attempt.
    bool RunUntil(AutoPlayer& hands, const std::function<bool()>& done, float seconds) {
        const double end = world.time().time + double(seconds);
        while (world.time().time < end) {
            if (done()) return true;
            hands.BeforeFrame(world);
            world.Step();
            if (InGameUI* hud = InGameUI::instance.Get()) {
                countdownSeen |= Shown(hud->countdownPanel);
                loseSeen |= Shown(hud->losePanel);
            }
            if (DragPlayer* ball = DragPlayer::instance.Get()) retried |= ball->retryTime > 0;
        }
        return done();
    }
    void RunFor(AutoPlayer& hands, float seconds) { RunUntil(hands, Never, seconds); }

    static bool Never() { return false; }
    static bool Won() { return InGameUI::instance && Shown(InGameUI::instance->winPanel); }
    static float BallX() { return DragPlayer::instance->transform().localPosition().x; }
    std::string Scene() { return world.activeScene().name(); }

    engine::World world;
    std::vector<std::string> charts;
    bool countdownSeen = false;
    bool loseSeen = false;
    bool retried = false;
};

TEST_F(AutoPlayerTest, SteeringWinsTheTestLevelWithoutAFailureThenReplaysAndWinsItAgain) {
    ASSERT_FALSE(charts.empty());
    ASSERT_EQ(charts[0], "test") << "scene 1 is the hand-made test level";
    Start("1");
    AutoPlayer hands(AutoPlay::Steer, charts);

    ASSERT_TRUE(RunUntil(hands, Won, 90.f)) << "the first run was not won";
    EXPECT_TRUE(hands.tapped());
    EXPECT_FALSE(retried) << "the ball met a ball of another colour";
    EXPECT_FALSE(countdownSeen);
    EXPECT_FALSE(loseSeen);
    EXPECT_EQ(DragPlayer::instance->starInThisLvl, 3);
    EXPECT_EQ(world.store().GetInt(stored_keys::Star(0)), 3);

    // Replay brings a fresh play scene of the same song, which the hands
    // start and steer again from its first tap.
    const engine::Ref<InGameUI> firstHud = InGameUI::instance;
    const auto replayed = [&] { return !firstHud && InGameUI::instance; };
    ASSERT_TRUE(RunUntil(hands, replayed, 10.f)) << "Replay was never tapped";
    EXPECT_EQ(Scene(), "1");
    EXPECT_EQ(GameData::ReplayTimes(), 1);
    ASSERT_TRUE(RunUntil(hands, Won, 90.f)) << "the replayed run was not won";
    EXPECT_FALSE(retried);
    EXPECT_FALSE(countdownSeen);
    EXPECT_EQ(DragPlayer::instance->starInThisLvl, 3);
}

TEST_F(AutoPlayerTest, TapStartStartsTheRunButNeverSteersSoTheBallMeetsAnotherColour) {
    Start("1");
    AutoPlayer hands(AutoPlay::TapStart, charts);
    const auto tapped = [&] { return hands.tapped(); };
    ASSERT_TRUE(RunUntil(hands, tapped, 5.f)) << "the start was never tapped";
    const float startX = BallX();
    float drift = 0.f;
    const auto failed = [&] {
        if (!retried) drift = std::max(drift, std::abs(BallX() - startX));
        return countdownSeen;
    };
    ASSERT_TRUE(RunUntil(hands, failed, 60.f)) << "the run went on without a failure";
    EXPECT_EQ(drift, 0.f) << "the ball was steered before it met another colour";
    EXPECT_TRUE(retried);

    // Nobody answers the countdown: the run is lost and stays on its lose
    // panel, with neither Continue nor Replay tapped for the player.
    const engine::Ref<InGameUI> hud = InGameUI::instance;
    const auto lost = [&] { return loseSeen; };
    ASSERT_TRUE(RunUntil(hands, lost, 10.f)) << "the countdown never ran out";
    RunFor(hands, 5.f);
    EXPECT_TRUE(hud) << "the scene was left or reloaded";
    EXPECT_EQ(Scene(), "1");
    EXPECT_TRUE(Shown(InGameUI::instance->losePanel));
    EXPECT_EQ(DragPlayer::instance->retryTime, 1);
    EXPECT_EQ(GameData::ReplayTimes(), 0);
}

TEST_F(AutoPlayerTest, NeitherModeTouchesTheHomeScreen) {
    for (AutoPlay mode : {AutoPlay::Steer, AutoPlay::TapStart}) {
        SCOPED_TRACE(mode == AutoPlay::Steer ? "steer" : "tap start");
        Start("Home");
        AutoPlayer hands(mode, charts);
        RunFor(hands, 4.f);
        EXPECT_EQ(Scene(), "Home");
        EXPECT_FALSE(hands.tapped());
        EXPECT_FALSE(DragPlayer::instance);
        EXPECT_EQ(GameData::PlaySongTimes(), 0);
    }
}

// The app hands a song's choice (level, ball colour) to the save as soon as
// the scene's name reads as a song, before it loads the scene: a name that
// reads as a song but is not in the build list would overwrite the save and
// then be refused.
TEST_F(AutoPlayerTest, ANameReadsAsASongOnlyWhenTheBuildListHasThatScene) {
    const int songs = int(charts.size());
    const std::string last = std::to_string(songs);
    for (const std::string& name :
         {std::string("1"), last, std::string("01"), std::string("001"), "0" + last}) {
        SCOPED_TRACE("'" + name + "'");
        const bool listed = world.BuildIndexOf(name) >= 0;
        const int number = chroma::PlaySceneNumber(name, songs);
        if (listed) {
            EXPECT_EQ(std::to_string(number), name);
        } else {
            EXPECT_EQ(number, 0) << "not a scene of the build list";
        }
    }
}

TEST(AutoPlayerSceneNumber, OnlyTheNameOfASongsSceneGivesItsNumber) {
    struct Case {
        const char* scene;
        int songs;
        int number;
    };
    const Case cases[] = {
        {"1", 6, 1},  {"6", 6, 6},    {"7", 6, 0},           {"0", 6, 0}, {"-1", 6, 0},
        {"1", 0, 0},  {"Home", 6, 0}, {"Boot", 6, 0},        {"", 6, 0},  {"1a", 6, 0},
        {" 1", 6, 0}, {"1 ", 6, 0},   {"99999999999", 6, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chroma::PlaySceneNumber(c.scene, c.songs), c.number)
            << "'" << c.scene << "' of " << c.songs << " songs";
}

}  // namespace
