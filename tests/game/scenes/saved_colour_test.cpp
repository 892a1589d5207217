// A save whose ball colour is missing or not one of the three would roll a
// ball that matches nothing: the level's own starting colour takes its place,
// is stored, and the fault is named.
#include <gtest/gtest.h>

#include <string>

#include "../run_harness.h"
#include "../test_levels.h"
#include "engine/core/log.h"
#include "engine/store/store.h"
#include "game/core/game_data.h"
#include "game/run/drag_player.h"
#include "game/scenes/chart.h"

namespace {

Chart YellowLevel() {
    Chart c = test_levels::Level({});
    c.startColour = ChartColour::Yellow;
    return c;
}

TEST(SavedBallColour, OnlyAColourTheBallKnowsIsKeptElseTheLevelsIsUsed) {
    struct Case {
        const char* stored;
        const char* rolled;
        bool warned;
    };
    const Case cases[] = {
        {"Blue", "Blue", false},  // a song button's choice stands
        {"", "Yellow", true},
        {"Green", "Yellow", true},
        {"red", "Yellow", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("stored '") + c.stored + "'");
        RunHarness run(YellowLevel());
        run.Load();
        run.world().store().SetString(GameData::kBallColorKey, c.stored);
        engine::LogCapture log;
        run.Step();
        EXPECT_EQ(run.BallColor(), c.rolled);
        EXPECT_EQ(run.world().store().GetString(GameData::kBallColorKey, ""), c.rolled);
        EXPECT_EQ(log.Contains("saved ball colour", engine::LogLevel::Warning), c.warned);
    }
}

}  // namespace
