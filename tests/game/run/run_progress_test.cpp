// How far a run came: the HUD's bar along the top, the percentage the end
// panels show and the song's best kept under "BestPercent" + the song index.
// Played through the harness: taps, the continue, frames going by.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "../run_harness.h"
#include "../test_levels.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/stored_keys.h"
#include "game/run/in_game_ui.h"
#include "game/run/lose_controller.h"
#include "game/run/run_progress.h"
#include "game/run/win_controller.h"

using Observer::EventID;
using test_levels::Group;
using test_levels::Level;

namespace {

// Runs are rolled to a chosen moment while the tests note the rig's farthest z themselves, and
// that figure is then compared with the bar, the panel text and the store. The share is z over the
// finish distance, floored to whole percent for display and storage. Start has to come first,
// since it loads the run and gives the tap that sets it rolling; a stored best is seeded before
// that.
constexpr float kFinish = 400.f;

// Loads, lets half a second pass before the tap, then steps once so the tap is taken in before a
// test looks at the run.
void Start(RunHarness& run) {
    run.Load();
    run.RunFor(0.5f);
    run.TapFirstTap();
    run.Step();
}

// Steps until `done`, keeping the farthest the rig got.
bool RollUntil(RunHarness& run, const std::function<bool()>& done, float& farthest,
               float seconds = 40.f) {
    return run.RunUntil(
        [&] {
            // Updated before the condition is asked, so the frame that ends the wait counts too.
            // The value is only ever raised, so passing the same variable to a second call carries
            // the maximum over a continue.
            farthest = std::max(farthest, run.RigPosition().z);
            return done();
        },
        seconds);
}

// Valid only for charts that finish at kFinish. Rounds down: z = 90 gives 22.5 and so 22.
int Floored(float z) {
    return int(std::floor(z / kFinish * 100.f));
}

TEST(RunProgress, TheBarFillsWithTheDistanceToTheFinish) {
    RunHarness run(Level({}, {}, kFinish));
    Start(run);
    const engine::Image& bar = *run.progress().bar;
    EXPECT_EQ(bar.fillAmount(), 0.f);
    float last = 0.f;
    for (int i = 0; i < 5; ++i) {
        run.RunFor(4.f);
        const float share = run.RigPosition().z / kFinish;
        EXPECT_NEAR(bar.fillAmount(), share, 1e-4f);
        EXPECT_GT(bar.fillAmount(), last);
        last = bar.fillAmount();
    }
    EXPECT_EQ(run.progress().PercentReached(), Floored(run.RigPosition().z));
}

// Two blue balls in the middle of the road, where the red ball rolls: the
// first offers the continue, the second ends the run.
Chart Blocked() {
    // The balls lie at 22.5 and 37.5 percent of the way, so a run that continues past the first
    // loses farther on than it did before.
    return Level({Group(90.f, -3.f, 0.f, 3.f), Group(150.f, -3.f, 0.f, 3.f)}, {}, kFinish);
}

TEST(RunProgress, AContinueKeepsTheFarthestPointAndTheLosePanelShowsItAsTheSongsBest) {
    RunHarness run(Blocked());
    Start(run);
    float farthest = 0.f;
    ASSERT_TRUE(RollUntil(
        run, [&] { return run.Count(EventID::CountDown) == 1; }, farthest));
    // Kept as a plain number, so the checks after the continue can demand exact equality while the
    // rig is behind this point.
    const float reached = run.progress().Reached();
    EXPECT_NEAR(reached, farthest / kFinish, 1e-4f);

    run.TapContinue();
    run.RunFor(0.5f);
    EXPECT_LT(run.RigPosition().z, farthest - 11.f) << "the continue moved the rig back";
    EXPECT_EQ(run.progress().Reached(), reached) << "what was reached stays reached";
    EXPECT_EQ(run.progress().bar->fillAmount(), reached);

    // The continue leaves the run waiting; this tap sets it rolling again towards the second ball.
    run.TapFirstTap();
    ASSERT_TRUE(RollUntil(
        run, [&] { return RunHarness::Shown(run.hud().losePanel.Get()); }, farthest));
    const std::string shown = std::to_string(Floored(farthest)) + " %";
    EXPECT_EQ(run.hud().losePanel->GetComponent<LoseController>()->percentTxt->text, shown);
    // Read once through RunProgress and once under the raw key, which ties the accessor to the key
    // the value is kept under.
    EXPECT_EQ(RunProgress::StoredBest(0), Floored(farthest));
    EXPECT_EQ(run.world().store().GetInt(stored_keys::BestPercent(0)), Floored(farthest));
}

TEST(RunProgress, AShorterRunLeavesTheStoredBestAndAWinStoresAHundred) {
    struct Case {
        const char* name;
        Chart chart;
        int storedBefore;
        bool win;
        int storedAfter;  // -1: the run's own percentage
    };
    // The stored values 90 and 10 lie on either side of what a blocked run reaches, near 22
    // percent, so one loss must leave the best alone and the other must replace it. The won charts
    // finish at 60 to keep them short.
    const Case cases[] = {
        {"lost short of the best", Blocked(), 90, false, 90},
        {"lost beyond the best", Blocked(), 10, false, -1},
        {"won", Level({}, {}, 60.f), 40, true, 100},
        {"won again", Level({}, {}, 60.f), 100, true, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument is the song index, and it must match the 2 used for the stored best
        // below.
        RunHarness run(c.chart, 20261222, 2);
        run.world().store().SetInt(stored_keys::BestPercent(2), c.storedBefore);
        Start(run);
        engine::SceneObject* panel = c.win ? run.hud().winPanel.Get() : run.hud().losePanel.Get();
        float farthest = 0.f;
        // A loss here is the countdown running out.
        ASSERT_TRUE(RollUntil(
            run, [&] { return RunHarness::Shown(panel); }, farthest));
        run.RunFor(4.f);
        // A win is 100 by definition, which also keeps Floored away from the charts that finish at
        // 60. The panel shows this run's own figure even when the stored best is higher, as in the
        // first case.
        const int own = c.win ? 100 : Floored(farthest);
        const engine::Text* text = c.win ? panel->GetComponent<WinController>()->percentTxt.Get()
                                         : panel->GetComponent<LoseController>()->percentTxt.Get();
        EXPECT_EQ(text->text, std::to_string(own) + " %");
        EXPECT_EQ(RunProgress::StoredBest(2), c.storedAfter < 0 ? own : c.storedAfter);
        if (c.win) {
            EXPECT_EQ(run.progress().bar->fillAmount(), 1.f);
        }
    }
}

}  // namespace
