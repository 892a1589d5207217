// Pausing a run and coming back in on the song's beat, played through the
// harness the way a player meets it: keys, taps on the HUD and the pause
// panel, a finger on the screen, and the window losing the focus.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../run_harness.h"
#include "../test_levels.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/core/game_data.h"
#include "game/run/drag_player.h"
#include "game/run/game_manager.h"
#include "game/run/in_game_ui.h"
#include "game/run/movement.h"
#include "game/run/pause_controller.h"
#include "game/run/run_progress.h"

using Observer::EventID;
using test_levels::Group;
using test_levels::Level;
using State = PauseController::State;

namespace {

// The frame length also serves as a tolerance below, since the song's time is only read at the
// ends of frames.
constexpr float kFrame = 1.f / 60.f;

// Scripts a key press and runs two frames, so the caller can check its effect straight away. If
// the run is rolling, it may move on a little during them.
void Press(RunHarness& run, engine::Key key) {
    engine::Input::Script().KeyPress(key);
    run.Step(2);
}

void SetFocused(RunHarness& run, bool focused) {
    run.world().Service<engine::Input>().SetFocused(focused);
    run.Step();
}

float TimeScale(RunHarness& run) { return run.world().time().timeScale; }

// Starts a run the way a player does and lets it roll. The given seconds count from one frame
// after the first tap, so they are close to the song's time, and bpm replaces whatever the chart
// carried. The check is an EXPECT because gtest's ASSERT needs a function that returns void.
std::unique_ptr<RunHarness> Rolling(Chart chart, float seconds, int bpm = 120) {
    chart.bpm = bpm;
    auto run = std::make_unique<RunHarness>(std::move(chart));
    run->Load();
    run->RunFor(0.5f);
    run->TapFirstTap();
    run->Step();
    EXPECT_TRUE(run->movement().moveForward);
    run->RunFor(seconds);
    return run;
}

// One way to pause, with a name for the trace. The action runs its own frames, so the pause has
// taken effect when it returns.
struct Way {
    const char* name;
    std::function<void(RunHarness&)> pause;
};

const std::vector<Way>& Ways() {
    static const std::vector<Way> ways = {
        {"Escape", [](RunHarness& r) { Press(r, engine::Key::Escape); }},
        {"P", [](RunHarness& r) { Press(r, engine::Key::P); }},
        {"the corner button",
         [](RunHarness& r) {
             r.TapPauseButton();
             r.Step();
         }},
        {"the window losing the focus", [](RunHarness& r) { SetFocused(r, false); }},
    };
    return ways;
}

TEST(Pause, EveryWayStopsTheWorldAndTheMusicAndNothingSteers) {
    for (const Way& way : Ways()) {
        SCOPED_TRACE(way.name);
        // Each way gets a run of its own, so nothing left over from one pause can help the next.
        auto run = Rolling(Level({}), 3.f);
        ASSERT_TRUE(RunHarness::Shown(run->pause().pauseBtn.Get())) << "the corner button shows while the run rolls";
        way.pause(*run);
        ASSERT_EQ(run->pause().state(), State::Paused);
        EXPECT_TRUE(RunHarness::Shown(run->pause().pausePanel.Get()));
        EXPECT_FALSE(RunHarness::Shown(run->pause().pauseBtn.Get()));
        EXPECT_EQ(TimeScale(*run), 0.f);
        EXPECT_TRUE(run->music().isPaused());
        // stopAt is the song time the pause fell on; the count-in later aims at it.
        EXPECT_NEAR(run->pause().stopAt(), run->music().time(), 1e-6);

        // Everything is noted before any input and compared exactly afterwards, as a standing
        // world has no rounding to forgive.
        const engine::Vec3 rig = run->RigPosition();
        const engine::Vec3 ball = run->BallLocal();
        const double now = run->Now();
        const float song = run->music().time();
        run->HoldFinger();
        // The finger swings between 60 and -40 on alternate frames, a large enough drag to show if
        // any of it reached the ball.
        for (int i = 0; i < 30; ++i) {
            run->MoveFinger(i % 2 ? -40.f : 60.f);
            run->Step();
        }
        run->ReleaseFinger();
        engine::Input::Script().KeyPress(engine::Key::Right, 0, 30);
        // The world's clock stands, so these two seconds pass in frames alone.
        run->RunFor(2.f);
        EXPECT_EQ(run->RigPosition().z, rig.z) << "the road stands";
        EXPECT_EQ(run->BallLocal().x, ball.x) << "neither a finger nor a key steers";
        EXPECT_EQ(run->Now(), now) << "the world's clock stands";
        EXPECT_EQ(run->music().time(), song) << "the song stands";
        EXPECT_EQ(run->pause().state(), State::Paused);
    }
}

TEST(Pause, TheFocusComingBackLeavesTheRunPausedForThePlayerToResume) {
    auto run = Rolling(Level({}), 2.f);
    SetFocused(*run, false);
    ASSERT_EQ(run->pause().state(), State::Paused);
    SetFocused(*run, true);
    // A further second would show a resume that came late instead of on the frame the focus
    // returned.
    run->RunFor(1.f);
    EXPECT_EQ(run->pause().state(), State::Paused);
    EXPECT_TRUE(RunHarness::Shown(run->pause().pausePanel.Get()));
}

// Where a run cannot be paused: the screens there have their own buttons.
TEST(Pause, NotBeforeTheFirstTapNorDuringTheCountdownNorOnceTheRunIsOver) {
    // A stage of the run, with the chart that leads to it and the steps that bring a freshly
    // loaded run there.
    struct Moment {
        const char* name;
        Chart chart;
        std::function<void(RunHarness&)> reach;
    };
    // The blue ball of the group stands in the middle, where the red ball rolls.
    const Chart blocked = Level({Group(90.f, -3.f, 0.f, 3.f), Group(150.f, -3.f, 0.f, 3.f)});
    auto start = [](RunHarness& r) {
        r.RunFor(0.5f);
        r.TapFirstTap();
        r.Step();
    };
    // Waits for the event instead of a fixed time, with 20 s as the limit. A failed ASSERT in here
    // leaves only the lambda, which is why the loop below asks for fatal failures itself.
    auto offer = [start](RunHarness& r) {
        start(r);
        ASSERT_TRUE(r.RunUntil([&] { return r.Count(EventID::CountDown) == 1; }, 20.f));
    };
    const Moment moments[] = {
        {"before the first tap", Level({}), [](RunHarness& r) { r.RunFor(0.5f); }},
        {"in the stop after a failure",
         blocked,
         [start](RunHarness& r) {
             start(r);
             // CamShaking marks the failure, and one more frame puts the run inside the stop that
             // comes before the countdown.
             ASSERT_TRUE(r.RunUntil([&] { return r.Count(EventID::CamShaking) == 1; }, 20.f));
             r.Step();
         }},
        {"during the continue countdown", blocked, offer},
        {"after a continue, before the next tap",
         blocked,
         [offer](RunHarness& r) {
             offer(r);
             r.TapContinue();
             r.Step();
         }},
        {"lost",
         blocked,
         [offer](RunHarness& r) {
             offer(r);
             // Six seconds outlast the countdown, so it has run out unanswered and the lose panel
             // is up.
             r.RunFor(6.f);
             ASSERT_TRUE(RunHarness::Shown(r.hud().losePanel.Get()));
         }},
        {"at the finish", Level({}, {}, 60.f),
         [start](RunHarness& r) {
             start(r);
             // The finish is recognised by the speed the manager is given there; the win panel
             // comes later and has its own case.
             ASSERT_TRUE(r.RunUntil([&] { return r.manager().speed == DragPlayer::kFinishSpeed; }, 20.f));
         }},
        {"won", Level({}, {}, 60.f),
         [start](RunHarness& r) {
             start(r);
             ASSERT_TRUE(r.RunUntil([&] { return RunHarness::Shown(r.hud().winPanel.Get()); }, 20.f));
         }},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        RunHarness run(m.chart);
        run.Load();
        m.reach(run);
        // Without this the checks would go on against a run that never reached its moment.
        if (HasFatalFailure()) return;
        EXPECT_FALSE(RunHarness::Shown(run.pause().pauseBtn.Get())) << "no corner button";
        Press(run, engine::Key::P);
        SetFocused(run, false);
        // The state reads Running although the road may be standing: it tells only that no pause
        // is on, not that the ball rolls.
        EXPECT_EQ(run.pause().state(), State::Running);
        EXPECT_FALSE(RunHarness::Shown(run.pause().pausePanel.Get()));
        EXPECT_EQ(TimeScale(run), 1.f);
        SetFocused(run, true);
    }
}

// One frame of the count-in, seen from outside.
struct Seen {
    float song;
    // The scaled clock, which stands during the count while the song may already be playing.
    double world;
    float rigZ;
    // "-" while the count's panel is hidden. The text may also be empty while the panel is up, so
    // readers have to skip both.
    std::string digit;
};

// Resumes with Escape (the pause panel's Cancel) and watches every frame until
// the road has rolled on for a second.
std::vector<Seen> ResumeAndWatch(RunHarness& run) {
    // The key is scripted without Press, whose two frames would go by unrecorded. The first sample
    // has to be the first frame after the resume.
    engine::Input::Script().KeyPress(engine::Key::Escape);
    std::vector<Seen> seen;
    // The first sample holds the paused world time, so the loop ends once the road has had a
    // second of its own. The limit of 720 frames, 12 s, ends it if the road never moves.
    for (int i = 0; i < 60 * 12 && (seen.empty() || run.Now() - seen.front().world < 1.0); ++i) {
        run.Step();
        seen.push_back({run.music().time(), run.Now(), run.RigPosition().z,
                        RunHarness::Shown(run.pause().countInPanel.Get()) ? run.pause().countInText->text : "-"});
    }
    return seen;
}

TEST(PauseCountIn, TheSongComesBackFromABarLineCountsThreeBeatsAndTheRoadRollsOnWhereTheSongIs) {
    struct Case {
        int bpm;
        float rollFor;
    };
    // Bar lines of 2 s (120 bpm) and 2.67 s (90 bpm); the last pause comes
    // within the song's first bar, so the count starts before the song does.
    for (Case c : {Case{120, 3.3f}, Case{120, 9.75f}, Case{90, 5.1f}, Case{120, 0.6f}}) {
        SCOPED_TRACE("bpm " + std::to_string(c.bpm) + ", paused after " + std::to_string(c.rollFor) + " s");
        auto run = Rolling(Level({}), c.rollFor, c.bpm);
        Press(*run, engine::Key::P);
        ASSERT_EQ(run->pause().state(), State::Paused);
        const float stopAt = run->pause().stopAt();
        const double pausedAt = run->Now();
        const float rigAtPause = run->RigPosition().z;
        const float beat = 60.f / float(c.bpm);
        const float bar = 4.f * beat;

        const std::vector<Seen> seen = ResumeAndWatch(*run);
        const float from = run->pause().countFrom();
        // std::remainder gives the signed distance to the nearest bar line, so a value a hair
        // below one still comes out near zero, and negative times work too.
        EXPECT_NEAR(std::remainder(from, bar), 0.f, 1e-4f) << "a bar line: " << from;
        // The allowed span from three to seven beats is exactly one bar wide, so a single bar line
        // fits. At 120 bpm with the stop near 9.75 s, that is 8 s: 10 s is past the stop and 6 s
        // is 7.5 beats away.
        EXPECT_GE(stopAt - from, 3.f * beat - 1e-4f);
        EXPECT_LT(stopAt - from, 7.f * beat);
        if (from >= 0.f) {
            EXPECT_NEAR(seen.front().song, from + kFrame, 1e-3f) << "the song plays on from the bar line";
        } else {
            // With the stop near 0.6 s at 120 bpm, the bar line is at -2 s. The song cannot play
            // from there, so it is held at zero while the count runs up to it.
            EXPECT_EQ(seen.front().song, 0.f) << "the song waits at its start for the count to reach it";
        }

        // The digits: 3, 2, 1, each on its beat before the stop.
        std::vector<std::string> digits;
        // Keeps a digit only on the frame it first shows, skipping hidden, empty and repeated
        // text, so the song time checked below is the moment of the change.
        for (size_t i = 0; i < seen.size(); ++i) {
            if (seen[i].digit.empty() || seen[i].digit == "-" ||
                (!digits.empty() && digits.back() == seen[i].digit))
                continue;
            digits.push_back(seen[i].digit);
            const int n = std::stoi(seen[i].digit);
            // The clock is the song once it plays; the first digit may come before it does.
            if (seen[i].song > 0.f) {
                // Digit n is due n beats before the stop: near 3.3 s at 120 bpm, the 3 comes at
                // about 1.8 s, the 2 at 2.3 s and the 1 at 2.8 s. With the stop near 0.6 s, the 3
                // and the 2 fall before the song starts, and only the 1 is timed here.
                EXPECT_NEAR(seen[i].song, stopAt - float(n) * beat, kFrame + 1e-3f) << n;
            }
        }
        EXPECT_EQ(digits, (std::vector<std::string>{"3", "2", "1"}));

        // The road stands until the song reaches the stop, then goes on with it.
        bool rolled = false;
        for (const Seen& s : seen) {
            // The small slack keeps a frame that lands on the stop from being taken for one before
            // it through float rounding.
            if (s.song < stopAt - 1e-4f) {
                EXPECT_EQ(s.rigZ, rigAtPause) << "at song time " << s.song;
                EXPECT_EQ(s.world, pausedAt);
            } else {
                rolled = true;
                // World and song must have moved equally far past the stop. The frame that crosses
                // it may therefore give the world only its share: if the song ends that frame 0.01
                // s beyond the stop, the road gets 0.01 s and not a whole frame.
                EXPECT_NEAR(s.world - pausedAt, double(s.song - stopAt), 2e-4) << "at song time " << s.song;
            }
        }
        // Without this, a road that never started would satisfy the loop through its standing
        // branch alone.
        EXPECT_TRUE(rolled);
        EXPECT_GT(run->RigPosition().z, rigAtPause + 5.f);
        EXPECT_EQ(TimeScale(*run), 1.f);
        EXPECT_EQ(run->pause().state(), State::Running);
        EXPECT_FALSE(RunHarness::Shown(run->pause().countInPanel.Get()));
        EXPECT_TRUE(RunHarness::Shown(run->pause().pauseBtn.Get()));
    }
}

TEST(PauseCountIn, LosingTheFocusDuringTheCountPausesAgainAtTheSameStop) {
    auto run = Rolling(Level({}), 4.2f);
    Press(*run, engine::Key::Escape);
    const float stopAt = run->pause().stopAt();
    const double pausedAt = run->Now();
    run->TapPausePanel("Resume");
    // The stop is near 4.2 s and the bar line at 2 s, so the count lasts about 2.2 s and one
    // second lands in the middle of it.
    run->RunFor(1.f);
    ASSERT_EQ(run->pause().state(), State::CountingIn);
    const float from = run->pause().countFrom();
    SetFocused(*run, false);
    EXPECT_EQ(run->pause().state(), State::Paused);
    EXPECT_TRUE(run->music().isPaused());
    // The song is now held partway through the count, at about 3 s. That place must not become the
    // new stop.
    const float song = run->music().time();
    run->RunFor(1.f);
    EXPECT_EQ(run->music().time(), song);
    SetFocused(*run, true);

    const std::vector<Seen> seen = ResumeAndWatch(*run);
    // The stop is still the one from the first pause, although the second pause caught the song
    // earlier. Otherwise the road would start before the song reached the place where it was left.
    EXPECT_EQ(run->pause().stopAt(), stopAt);
    EXPECT_EQ(run->pause().countFrom(), from) << "the same bar line";
    EXPECT_EQ(seen.front().world, pausedAt) << "the road stood through both counts";
    // After two counts, road and song are still level, so the interrupted count has added no
    // drift.
    EXPECT_NEAR(run->Now() - pausedAt, double(run->music().time() - stopAt), 2e-4);
}

TEST(PauseCountIn, PAndTheCornerButtonPauseTheCountAgainAndPResumes) {
    auto run = Rolling(Level({}), 2.5f);
    Press(*run, engine::Key::P);
    // The first P paused and this one resumes. With the stop near 2.5 s the count begins at the
    // song's start, which leaves ample time for the presses below to fall inside it.
    Press(*run, engine::Key::P);
    ASSERT_EQ(run->pause().state(), State::CountingIn) << "P resumes too";
    run->TapPauseButton();
    run->Step();
    EXPECT_EQ(run->pause().state(), State::Paused);
    Press(*run, engine::Key::P);
    ASSERT_EQ(run->pause().state(), State::CountingIn);
    Press(*run, engine::Key::P);
    EXPECT_EQ(run->pause().state(), State::Paused);
}

TEST(PauseCountIn, AFingerDuringTheCountTapsNothingBelowIt) {
    // Paused in the tenth of a second before the tap-to-start button hides.
    RunHarness run(Level({}));
    // The run is started by hand, not through Rolling, because the pause must come within a few
    // frames of the tap.
    run.Load();
    run.RunFor(0.5f);
    run.TapFirstTap();
    run.Step();
    Press(run, engine::Key::P);
    // The pause has to have caught the button while it is still up, or the later tap would have
    // nothing to hit and the test would prove nothing.
    ASSERT_TRUE(RunHarness::Shown(run.hud().firstTapBtn.Get()));
    run.TapPausePanel("Resume");
    run.Step(10);
    // Ten frames into the count, the finger lands where the first-tap button is. The one
    // OnStartGame allowed below is that of the real first tap.
    run.TapFirstTap();
    run.Step();
    EXPECT_EQ(run.Count(EventID::OnStartGame), 1) << "the song was not started over";
    EXPECT_EQ(run.pause().state(), State::CountingIn);
}

TEST(PauseLeave, RestartAndHomeDoWhatTheEndScreensDoAndGiveTheClockBack) {
    struct Case {
        const char* button;
        const char* scene;
        int replaysAdded;
    };
    for (Case c : {Case{"Restart", "1", 1}, Case{"Home", "Home", 0}}) {
        SCOPED_TRACE(c.button);
        // The plane raises the speed to 40, so the return to 15 checked at the end is a real
        // change.
        RunHarness run(Level({}, {{60.f, ChartColour::Red, 40, "Fast!"}}));
        // Home needs only to exist for the scene change to have somewhere to go, so its builder is
        // empty.
        run.world().AddSceneToBuild("Home", [](engine::Scene&) {});
        run.Load();
        run.RunFor(0.5f);
        run.TapFirstTap();
        run.RunFor(6.f);
        ASSERT_EQ(run.manager().speed, 40) << "the plane sped the run up";
        // The counts are read before leaving, because they are checked by how much they rise.
        const int replays = GameData::ReplayTimes();
        const int count = run.manager().playTimeCount;
        const int reached = run.progress().PercentReached();
        // A reached percentage above zero keeps the stored-best check from passing on an untouched
        // zero.
        ASSERT_GT(reached, 0);
        Press(run, engine::Key::Escape);
        ASSERT_EQ(run.pause().state(), State::Paused);

        // Both taps come before the next frame, while the panel is still there, as a hasty player
        // would make them. The play must still be counted once.
        run.TapPausePanel(c.button);
        run.TapPausePanel(c.button);
        run.Step(2);
        EXPECT_EQ(run.world().activeScene().name(), c.scene);
        EXPECT_EQ(TimeScale(run), 1.f);
        EXPECT_FALSE(run.music().isPlaying());
        EXPECT_FALSE(run.music().isPaused());
        EXPECT_EQ(GameData::ReplayTimes(), replays + c.replaysAdded);
        EXPECT_EQ(run.manager().playTimeCount, count + 1) << "counted once, however often it was tapped";
        EXPECT_EQ(run.manager().speed, 15) << "the song's own speed for the next run";
        // Leaving from the pause stores how far the run got, just as an ended run would need.
        EXPECT_EQ(RunProgress::StoredBest(0), reached);
        // The pause had set the time scale to zero, so the clock is watched over one more frame to
        // show that it really advances in the new scene.
        const double now = run.Now();
        run.Step();
        EXPECT_GT(run.Now(), now) << "the next scene's clock runs";
    }
}

}  // namespace
