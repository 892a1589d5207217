// The winnability check on small charts that must pass or fail, and on every
// chart the game ships: each can be won, and none is won by holding still.
// The idle strategies are played for real too, through the play scene.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../run_harness.h"
#include "../test_levels.h"
#include "game/core/event_id.h"
#include "game/levels/level_check.h"
#include "game/run/drag_player.h"
#include "game/scenes/chart.h"
#include "shipped_levels.h"

namespace {

using Observer::EventID;
using test_levels::Group;

ChartSpawn Moving(float z, float x, ChartColour colour, float sway) {
    ChartSpawn s;
    s.kind = ChartSpawn::Kind::MovingBall;
    s.z = z;
    s.x = x;
    s.colour = colour;
    s.sway = sway;
    return s;
}

ChartSpawn Holder(float z, float x, ChartColour colour, float half) {
    ChartSpawn s;
    s.kind = ChartSpawn::Kind::CoinHolder;
    s.z = z;
    s.x = x;
    s.colour = colour;
    s.a = engine::Vec3(-half, 0.5f, 0.f);
    s.b = engine::Vec3(half, 0.5f, 0.f);
    s.c = engine::Vec3(0.f, 0.5f, 0.f);
    return s;
}

TEST(LevelCheck, SmallChartsPassOrFailForTheRightReason) {
    struct Case {
        const char* name;
        Chart chart;
        // Empty: the chart can be won. Else a piece of the first fault's text.
        const char* fault;
    };
    const Case cases[] = {
        {"lanes 3 apart, the ball has time",
         test_levels::Level({Group(60, 0, -3, 3), Group(90, 3, 0, -3)}), ""},
        // Red from x -3.5 to x 3.5 in half a unit of road (two frames): out of reach.
        {"a lane change too quick for the steering",
         test_levels::Level({Group(60, -3.5f, 0, 3), Group(60.5f, 3.5f, 0, -3)}),
         "cannot get from"},
        {"the own ball hugged by another colour", test_levels::Level({Group(60, 0, 0.5f, 3)}),
         "cannot be taken clear of"},
        {"a ball outside the steering range", test_levels::Level({Group(60, 4.6f, 0, -3)}),
         "outside the steering range"},
        {"a moving ball of another colour across every lane",
         test_levels::Level({Moving(60, -0.25f, ChartColour::Blue, 4.f)}),
         "outside the steering range"},
        {"a moving ball of another colour with a free side",
         test_levels::Level({Moving(60, -3.f, ChartColour::Blue, 0.8f)}), ""},
        {"a holder of another colour: through the middle",
         test_levels::Level({Holder(80, 0, ChartColour::Blue, 2.f)}), ""},
        {"a holder of another colour too narrow to pass and walled by a group",
         test_levels::Level({Group(79, 0, -3.5f, 3.5f), Holder(79.3f, 0, ChartColour::Blue, 1.f)}),
         "cannot"},
        {"a plane turns the player blue: the blue ball is the one to take",
         test_levels::Level({Group(120, 3, 0, -3)}, {{90, ChartColour::Blue, 15, "Blue!"}}), ""},
        {"content past the finish", test_levels::Level({Group(420, 0, -3, 3)}), "past the finish"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<LevelCheck::Fault> faults = LevelCheck::Check(c.chart);
        if (std::string(c.fault).empty()) {
            EXPECT_TRUE(faults.empty()) << faults.front().Describe(c.chart.name);
        } else {
            ASSERT_FALSE(faults.empty());
            const std::string text = faults.front().Describe(c.chart.name);
            EXPECT_NE(text.find(c.fault), std::string::npos) << text;
            // The message names the chart, the time and the place.
            EXPECT_EQ(text.rfind("scenario: at ", 0), 0u) << text;
            EXPECT_NE(text.find(" s (z "), std::string::npos) << text;
        }
    }
}

TEST(LevelCheck, AStillBallWinsOnlyWhereNoOtherColourStandsInItsLane) {
    // Lanes -3, 0, 3 with red always at 0: every still ball passes.
    const Chart open = test_levels::Level({Group(60, 0, -3, 3), Group(90, 0, 3, -3)});
    for (auto idle : {LevelCheck::Idle::LeftEdge, LevelCheck::Idle::RightEdge,
                      LevelCheck::Idle::Centre, LevelCheck::Idle::NoInput})
        EXPECT_TRUE(LevelCheck::IdleWins(open, idle)) << LevelCheck::IdleName(idle);
    EXPECT_EQ(LevelCheck::Problems(open).size(), 4u);
    // Another colour at each edge and in the middle: none does.
    const Chart closed = test_levels::Level({Group(60, 3, -3.5f, 0), Group(90, -3, 0.5f, 4.f)});
    EXPECT_TRUE(LevelCheck::Problems(closed).empty()) << LevelCheck::Problems(closed).front();
}

TEST(LevelCheck, TheRoadInTimeCountsEachSpeedChangeFromItsMarkersFirstTouch) {
    Chart c = test_levels::Level({Group(60, 0, -3, 3)}, {{120, ChartColour::Blue, 30, "Faster!"}});
    c.speedPads.push_back({240.f, 15});
    const LevelCheck::Timeline road = LevelCheck::Walk(c);
    const float planeTouch = 120.f - LevelCheck::kPlaneReach;
    const float padTouch = 240.f - LevelCheck::kPadReach;
    EXPECT_NEAR(road.TimeAt(60.f), 60.0 / 12.0, 1e-6);
    EXPECT_NEAR(road.TimeAt(200.f), planeTouch / 12.0 + (200.0 - planeTouch) / 24.0, 1e-5);
    EXPECT_NEAR(road.TimeAt(300.f),
                planeTouch / 12.0 + (padTouch - planeTouch) / 24.0 + (300.0 - padTouch) / 12.0,
                1e-5);
    EXPECT_NEAR(road.ZAt(road.TimeAt(300.f)), 300.f, 1e-3f);
    EXPECT_EQ(LevelCheck::ColourAt(c, 100.f), ChartColour::Red);
    EXPECT_EQ(LevelCheck::ColourAt(c, 130.f), ChartColour::Blue);
}

class ShippedChart : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedChart, CanBeWonAndIsNotWonByHoldingStill) {
    std::string error;
    std::optional<Chart> chart = Chart::Load(GetParam(), error);
    ASSERT_TRUE(chart) << error;
    for (const std::string& p : LevelCheck::Problems(*chart)) ADD_FAILURE() << p;
}

// A player who taps to start and then holds the ball still, played through
// the play scene: the run must end in a failure, never at the finish.
TEST_P(ShippedChart, AnIdlePlayerLosesThePlayedRun) {
    std::string error;
    std::optional<Chart> chart = Chart::Load(GetParam(), error);
    ASSERT_TRUE(chart) << error;
    for (auto idle : {LevelCheck::Idle::LeftEdge, LevelCheck::Idle::RightEdge,
                      LevelCheck::Idle::Centre, LevelCheck::Idle::NoInput}) {
        SCOPED_TRACE(LevelCheck::IdleName(idle));
        RunHarness run(*chart);
        run.Load();
        run.RunFor(0.5f);
        if (idle == LevelCheck::Idle::LeftEdge || idle == LevelCheck::Idle::RightEdge) {
            // Drag to the edge before the start, then hold still.
            run.HoldFinger();
            run.Step();
            for (int i = 0; i < 20; ++i) {
                run.MoveFinger(idle == LevelCheck::Idle::LeftEdge ? -400.f : 400.f);
                run.Step();
            }
        } else if (idle == LevelCheck::Idle::Centre) {
            run.HoldFinger();
        }
        run.TapFirstTap();
        const bool over = run.RunUntil(
            [&] { return run.Count(EventID::WinGame) > 0 || run.Count(EventID::CountDown) > 0; },
            chart->DurationSeconds() * 2.f + 10.f);
        ASSERT_TRUE(over);
        EXPECT_EQ(run.Count(EventID::WinGame), 0)
            << "won with the ball held at x " << run.BallLocal().x;
        EXPECT_EQ(run.player().retryTime, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryChart, ShippedChart, ::testing::ValuesIn(shipped_levels::Names()),
                         [](const auto& info) { return shipped_levels::CaseName(info.param); });

}  // namespace
