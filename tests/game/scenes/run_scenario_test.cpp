// Whole runs of the play scene, built from charts the way the game builds
// them and played through the harness the way a player plays: taps on the
// HUD, a finger dragged sideways, frames going by.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../run_harness.h"
#include "../test_levels.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/run/camera_follow.h"
#include "game/run/coin_manager.h"
#include "game/run/color_ball_controller.h"
#include "game/run/drag_player.h"
#include "game/run/game_manager.h"
#include "game/run/in_game_ui.h"
#include "game/run/movement.h"
#include "game/run/spawn_ball.h"
#include "game/scenes/chart.h"
#include "game/scenes/run_layers.h"
#include "run_scenario_kit.h"

using Observer::EventID;

namespace {

// Plays whole levels through the harness and checks the order and timing of what follows: win,
// failure, continue, colour change, stars and countdown. Each test lays out a chart, starts the
// run, and steps until an event has been counted or the rig has passed a given z. It then reads
// the HUD, the stored values and the recorded event times. Things only happen on frames, so delays
// between events are compared within two frames of this length. Where no autopilot steers, the
// ball stays at x 0, and the middle ball of each group decides the outcome.
constexpr float kFrame = 1.f / 60.f;

TEST(RunScenario, TheTestLevelPlayedThroughIsWon) {
    RunHarness run(TestChart());
    run.Load();
    run.RunFor(0.5f);
    // Stored coins are a running total, so only the difference from this value can be compared
    // with the run's bonus.
    const int coinsBefore = run.StoredCoins();
    run.TapFirstTap();
    run.SetAutopilot(true);

    // A negative time means the finish has not been seen yet, so the block in the condition below
    // runs on one frame only.
    double finishAt = -1.0;
    float cameraYAtFinish = 0.f;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            // The condition is evaluated as the run goes, which makes it the place to catch the
            // moment the speed becomes the finish speed. The collider must already be off by then.
            if (finishAt < 0.0 && run.manager().speed == DragPlayer::kFinishSpeed) {
                finishAt = run.Now();
                cameraYAtFinish = run.CameraPosition().y;
                EXPECT_FALSE(run.ColliderOn());
            }
            return run.Count(EventID::WinGame) > 0;
        },
        60.f))
        << "no win; failures: " << run.player().retryTime << ", ball at z " << run.RigPosition().z;
    EXPECT_EQ(run.player().retryTime, 0);
    ASSERT_GT(finishAt, 0.0);
    // The win follows the finish by a second and a half, give or take about 0.033 s.
    EXPECT_NEAR(*run.TimeOf(EventID::WinGame) - finishAt, 1.5, 2 * kFrame);
    EXPECT_GT(run.CameraPosition().y, cameraYAtFinish + 5.f);
    EXPECT_EQ(run.BonusCoin(), run.StoredCoins() - coinsBefore);
    EXPECT_GT(run.BonusCoin(), 15);
    EXPECT_EQ(run.player().starInThisLvl, 3);
    // The two moving balls of another colour were passed, unhit.
    EXPECT_EQ(run.Count(EventID::TextMiss), 2);
    // Gives the win panel time to slide in; its resting place is the anchored position 0, 0.
    run.RunFor(0.4f);
    EXPECT_TRUE(RunHarness::Shown(run.hud().winPanel.Get()));
    EXPECT_EQ(run.hud().winPanelTrf->anchoredPosition(), engine::Vec2(0.f));
    EXPECT_FALSE(RunHarness::Shown(run.hud().losePanel.Get()));
}

}  // namespace

TEST(RunScenario, AWrongColourOffersOneContinueAndTheSecondEndsTheRun) {
    // Blue is in the middle of both groups, at z 100 and z 160, so a red ball that is never
    // steered fails at each.
    RunHarness run(Level({Group(100.f, -3.f, 0.f, 3.f), Group(160.f, 3.f, 0.f, -3.f)}));
    Start(run);

    ASSERT_TRUE(run.RunUntil([&] { return run.Count(EventID::CamShaking) == 1; }, 20.f));
    // The camera shake marks the moment of the hit, and the delays to the offer and to the loss
    // are both measured from it.
    const double failedAt = *run.TimeOf(EventID::CamShaking);
    ColorBallController* group = GroupOf(run, "S0");
    ASSERT_TRUE(group);
    EXPECT_FALSE(group->blue->activeSelf());
    EXPECT_FALSE(run.player().playerMeshRender->enabled());

    ASSERT_TRUE(run.RunUntil([&] { return run.Count(EventID::CountDown) == 1; }, 2.f));
    EXPECT_NEAR(*run.TimeOf(EventID::CountDown) - failedAt, 0.95, 2 * kFrame);
    EXPECT_TRUE(RunHarness::Shown(run.hud().countdownPanel.Get()));
    // This flag stays off while a continue is still on offer and is on after the final loss, as
    // checked at the end.
    EXPECT_FALSE(run.manager().showRate);
    const engine::Vec3 stopped = run.RigPosition();
    run.RunFor(1.f);
    EXPECT_EQ(run.RigPosition(), stopped);

    run.TapContinue();
    const engine::Vec3 back = run.RigPosition();
    // The rig goes back 12 units along the road only; x and y must stay as they were.
    EXPECT_FLOAT_EQ(back.z, stopped.z - 12.f);
    EXPECT_FLOAT_EQ(back.x, stopped.x);
    EXPECT_FLOAT_EQ(back.y, stopped.y);
    EXPECT_FALSE(run.ColliderOn());
    EXPECT_TRUE(run.player().playerMeshRender->enabled());
    EXPECT_EQ(run.BallColor(), "Red");
    EXPECT_TRUE(RunHarness::Shown(run.hud().firstTapBtn.Get()));
    EXPECT_FALSE(RunHarness::Shown(run.hud().countdownPanel.Get()));
    // Off for a tenth of a second: five frames later still off, then on.
    run.Step(5);
    EXPECT_FALSE(run.ColliderOn());
    run.Step(2);
    EXPECT_TRUE(run.ColliderOn());
    // The rig waits for the next tap.
    run.RunFor(1.f);
    EXPECT_EQ(run.RigPosition(), back);
    EXPECT_FALSE(run.movement().moveForward);
    // The lose panel is still parked off to the side, which shows that the first failure never
    // began to bring it in.
    EXPECT_EQ(run.hud().losePanelTrf->anchoredPosition(), engine::Vec2(-1000.f, 1000.f));

    run.TapFirstTap();
    ASSERT_TRUE(run.RunUntil([&] { return run.Count(EventID::CamShaking) == 2; }, 20.f));
    // The index counts from 0, so 1 asks for the second shake.
    const double secondAt = *run.TimeOf(EventID::CamShaking, 1);
    ASSERT_TRUE(run.RunUntil([&] { return run.Count(EventID::LoseGame) == 1; }, 2.f));
    EXPECT_NEAR(*run.TimeOf(EventID::LoseGame) - secondAt, 0.95, 2 * kFrame);
    run.RunFor(0.5f);
    // Still one countdown in the whole run: the second failure goes straight to the loss after the
    // same 0.95 s, with no new offer.
    EXPECT_EQ(run.Count(EventID::CountDown), 1);
    EXPECT_EQ(run.player().retryTime, 2);
    EXPECT_TRUE(run.manager().showRate);
    EXPECT_TRUE(RunHarness::Shown(run.hud().losePanel.Get()));
    EXPECT_FALSE(RunHarness::Shown(run.hud().countdownPanel.Get()));
    EXPECT_EQ(run.hud().losePanelTrf->anchoredPosition(), engine::Vec2(0.f));
}

TEST(RunScenario, AColourPlaneSwitchesWhichBallsScore) {
    // The middle balls are red at z 90, blue at z 130 and red at z 160, with a plane to blue at z
    // 110. Rolling straight on therefore scores, changes colour, scores again and then fails.
    RunHarness run(Level(
        {Group(90.f, 0.f, -3.f, 3.f), Group(130.f, -3.f, 0.f, 3.f), Group(160.f, 0.f, 3.f, -3.f)},
        {{110.f, ChartColour::Blue, 15, "Blue!"}}));
    Start(run);
    // The z limits fall between the things on the road: 100 is after the first group and before
    // the plane, 120 after the plane and before the second group, 140 after that group and before
    // the third.
    ASSERT_TRUE(run.RunUntil([&] { return run.RigPosition().z > 100.f; }, 20.f));
    EXPECT_EQ(run.BonusCoin(), 1);
    EXPECT_EQ(run.BallColor(), "Red");
    ASSERT_TRUE(run.RunUntil([&] { return run.RigPosition().z > 120.f; }, 5.f));
    EXPECT_EQ(run.BallColor(), "Blue");
    // The tag and the visible colour are separate, so the material is checked as well as the name.
    EXPECT_EQ(engine::ToColor32(run.player().playerMeshRender->material().color()),
              run.manager().blue);
    // The plane's text pops up.
    engine::SceneObject& anchor = *run.hud().MissTxtTrf;
    ASSERT_GT(anchor.childCount(), 0u);
    EXPECT_EQ(anchor.child(0).GetComponent<engine::Text>()->text, "Blue!");
    ASSERT_TRUE(run.RunUntil([&] { return run.RigPosition().z > 140.f; }, 5.f));
    EXPECT_EQ(run.BonusCoin(), 2);
    EXPECT_EQ(run.Count(EventID::CamShaking), 0);
    // A red ball fails a blue player.
    ASSERT_TRUE(run.RunUntil([&] { return run.Count(EventID::CamShaking) == 1; }, 5.f));
    // The failing ball must add nothing to the two coins already earned.
    EXPECT_EQ(run.BonusCoin(), 2);
    EXPECT_FALSE(GroupOf(run, "S2")->red->activeSelf());
}

// One starting save and what should become of it. The length of storedAfterEachStar also sets how
// many stars the test waits for, and levelIndex picks the store key, so index 2 uses "Star2".
struct StarCase {
    int stored;
    int levelIndex;
    std::vector<int> storedAfterEachStar;
    bool noMoreStars;
};

class RunStars : public ::testing::TestWithParam<StarCase> {};

TEST_P(RunStars, LightTheHudAndKeepTheBestCount) {
    const StarCase& c = GetParam();
    // A level 300 long with no groups or planes, so nothing can fail the ball before the stars
    // near its end.
    RunHarness run(Level({}, {}, 300.f), 7, c.levelIndex);
    const std::string key = "Star" + std::to_string(c.levelIndex);
    // Written before Start loads the scene, so the run finds the earlier best count already in the
    // store.
    run.world().store().SetInt(key, c.stored);
    engine::LogCapture log;
    Start(run);
    for (size_t i = 0; i < c.storedAfterEachStar.size(); ++i) {
        // The stars stand at z 270, 280 and 290, counted back from the level's end.
        const float starZ = 270.f + 10.f * float(i);
        ASSERT_TRUE(run.RunUntil([&] { return run.player().starInThisLvl == int(i) + 1; }, 40.f))
            << "star " << i;
        // The stored count only rises when this run beats it: with 1 stored, the first star leaves
        // 1 and the second makes it 2.
        EXPECT_EQ(run.world().store().GetInt(key, 0), c.storedAfterEachStar[i])
            << "after star " << i;
        // The star is counted while the rig is still short of the star's own z, not after passing
        // it.
        EXPECT_LT(run.RigPosition().z, starZ);
        // The image lights 0.6 s after the star point.
        run.RunFor(0.55f);
        EXPECT_NE(run.hud().starOff[i]->sprite, run.hud().starOn);
        run.RunFor(0.1f);
        EXPECT_EQ(run.hud().starOff[i]->sprite, run.hud().starOn);
    }
    EXPECT_EQ(log.Contains("No more star!!!", engine::LogLevel::Info), c.noMoreStars);
}

// A full count of 3 stays 3 and logs the message, 1 rises to 2 with the second star, and 0 follows
// each star up to 3.
INSTANTIATE_TEST_SUITE_P(Stored, RunStars,
                         ::testing::Values(StarCase{3, 2, {3, 3}, true},
                                           StarCase{1, 2, {1, 2}, false},
                                           StarCase{0, 0, {1, 2, 3}, false}));

TEST(RunScenario, TheCountdownRunsFiveDigitsThenOffersNoThanksThenLoses) {
    RunHarness run(Level({Group(90.f, -3.f, 0.f, 3.f)}));
    Start(run);
    ASSERT_TRUE(run.RunUntil([&] { return run.Count(EventID::CountDown) == 1; }, 20.f));
    const double start = *run.TimeOf(EventID::CountDown);
    // Steps to a time counted from the start of the countdown. The tiny margin keeps rounding in
    // the summed frame times from costing an extra frame. The run cannot go back, so the times
    // asked for must rise.
    auto at = [&](double seconds) {
        run.RunUntil([&] { return run.Now() >= start + seconds - 1e-6; }, 10.f);
    };
    struct Moment {
        double time;
        const char* digit;
        bool noThanks;
        bool lost;
    };
    // The rows come in pairs around each change: the button appears between 2.95 and 3.05 s, the
    // digit turns from 3 to 2 between 3.05 and 3.15 s, and the run is lost between 5.15 and 5.25
    // s. The text still reads 1 after the loss.
    const Moment moments[] = {
        {0.15, "5", false, false}, {1.15, "4", false, false}, {2.15, "3", false, false},
        {2.95, "3", false, false}, {3.05, "3", true, false},  {3.15, "2", true, false},
        {4.15, "1", true, false},  {5.15, "1", true, false},  {5.25, "1", false, true},
    };
    for (const Moment& m : moments) {
        at(m.time);
        EXPECT_EQ(run.hud().countdownText->text, m.digit) << "at " << m.time << " s";
        EXPECT_EQ(RunHarness::Shown(run.hud().noThanks.Get()), m.noThanks)
            << "at " << m.time << " s";
        EXPECT_EQ(RunHarness::Shown(run.hud().losePanel.Get()), m.lost) << "at " << m.time << " s";
        // The countdown panel must go on the same row that the lose panel comes, so the two are
        // never both shown or both hidden at these times.
        EXPECT_EQ(RunHarness::Shown(run.hud().countdownPanel.Get()), !m.lost)
            << "at " << m.time << " s";
    }
}

TEST(RunScenario, NoThanksShowsTheLosePanelAtOnce) {
    RunHarness run(Level({Group(90.f, -3.f, 0.f, 3.f)}));
    Start(run);
    ASSERT_TRUE(run.RunUntil([&] { return run.Count(EventID::CountDown) == 1; }, 20.f));
    // After the button appears at about 3 s and well before the countdown would lose by itself at
    // about 5.2 s, so the tap alone brings the lose panel.
    run.RunFor(3.4f);
    run.TapNoThanks();
    EXPECT_TRUE(RunHarness::Shown(run.hud().losePanel.Get()));
    EXPECT_FALSE(RunHarness::Shown(run.hud().countdownPanel.Get()));
}
