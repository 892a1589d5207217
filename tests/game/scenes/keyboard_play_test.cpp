// A run played from a keyboard, as on the desktop: Space starts it, the arrow
// keys (or A and D) steer, and at the continue offer Space continues and
// Escape declines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../run_harness.h"
#include "../test_levels.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/event_system.h"
#include "game/run/drag_player.h"
#include "game/run/in_game_ui.h"
#include "game/run/movement.h"
#include "game/scenes/chart.h"

using Observer::EventID;

namespace {

using test_levels::Group;
using test_levels::Level;

// Sends scripted key presses into a whole run and checks what they do to the ball, the rig and the
// HUD. Press and Hold queue a key in the shared input script and then step the run themselves, so
// their effect can be read as soon as they return. The steering test chains its holds, each one
// beginning where the last left the ball. The two offer tests first fail on purpose through
// RunIntoTheOffer, then answer the countdown with a key.
void Press(RunHarness& run, engine::Key key) {
    engine::Input::Script().KeyPress(key);
    run.Step(2);
}

// Holds a key for `frames` frames and returns the ball's sideways position after.
float Hold(RunHarness& run, engine::Key key, int frames) {
    engine::Input::Script().KeyPress(key, 0, frames);
    // One frame more than the key is held, so a hold of 10 steps 11 frames and the position is
    // read after the key's last frame.
    run.Step(frames + 1);
    return run.BallLocal().x;
}

TEST(KeyboardPlay, SpaceStartsTheRunAndTheSteeringKeysSlideTheBallWithinTheRoad) {
    RunHarness run(Level({}));
    run.Load();
    run.RunFor(0.5f);
    // Read before the start, as the reference that the first hold to the right must beat by more
    // than one unit.
    const float middle = run.BallLocal().x;
    Press(run, engine::Key::Space);
    ASSERT_TRUE(run.movement().moveForward);

    const float right = Hold(run, engine::Key::Right, 10);
    EXPECT_GT(right, middle + 1.f);
    EXPECT_GT(Hold(run, engine::Key::D, 10), right) << "D steers right too";
    // 240 frames are far more than the road's width needs, so the bound stops the ball and not the
    // end of the hold. The two checks that follow leave it a band of half a unit inside the right
    // bound.
    const float edge = Hold(run, engine::Key::Right, 240);
    EXPECT_LE(edge, DragPlayer::kRightBound + 1e-3f);
    EXPECT_GT(edge, DragPlayer::kRightBound - 0.5f) << "held long, the ball reaches the right edge";
    run.Step(30);
    // An exact comparison on purpose: any drift or easing back in the 30 frames without a key
    // would fail it.
    EXPECT_EQ(run.BallLocal().x, edge) << "the ball stays where the key left it";

    // This hold starts from the right edge, so it is measured against edge and not against the
    // middle.
    const float left = Hold(run, engine::Key::Left, 10);
    EXPECT_LT(left, edge - 1.f);
    EXPECT_LT(Hold(run, engine::Key::A, 10), left) << "A steers left too";
    EXPECT_GE(Hold(run, engine::Key::A, 240), DragPlayer::kLeftBound - 1e-3f);
}

// Straight down the middle into the blue ball of the first group: the offer comes.
void RunIntoTheOffer(RunHarness& run) {
    run.Load();
    run.RunFor(0.5f);
    // Enter starts the run here, so this helper also covers a second start key beside Space.
    Press(run, engine::Key::Enter);
    ASSERT_TRUE(run.movement().moveForward);
    ASSERT_TRUE(run.RunUntil([&] { return run.Count(EventID::CountDown) == 1; }, 20.f));
}

TEST(KeyboardPlay, AtTheContinueOfferSpaceContinues) {
    // The numbers are z, then the sideways places of the red, blue and yellow balls. The red
    // player rolls along x 0 and so meets blue at z 90.
    RunHarness run(Level({Group(90.f, -3.f, 0.f, 3.f)}));
    RunIntoTheOffer(run);
    const engine::Vec3 stopped = run.RigPosition();
    // Space has two jobs in turn: this press only accepts the offer and leaves the rig standing,
    // and the next one sets it moving.
    Press(run, engine::Key::Space);
    EXPECT_FALSE(RunHarness::Shown(run.hud().countdownPanel.Get()));
    EXPECT_FLOAT_EQ(run.RigPosition().z, stopped.z - 12.f) << "continued 12 units back";
    EXPECT_FALSE(run.movement().moveForward) << "waiting for the next start";
    Press(run, engine::Key::Space);
    EXPECT_TRUE(run.movement().moveForward);
}

TEST(KeyboardPlay, AtTheContinueOfferEscapeDeclinesOnceNoThanksShows) {
    RunHarness run(Level({Group(90.f, -3.f, 0.f, 3.f)}));
    RunIntoTheOffer(run);
    // Pressed within the first moments of the countdown, while the button is still hidden, so the
    // offer must stay up.
    Press(run, engine::Key::Escape);
    EXPECT_TRUE(RunHarness::Shown(run.hud().countdownPanel.Get()))
        << "no \"No thanks\" to press yet";
    // Long enough for the button to appear but short of the countdown's own end, so the lose panel
    // below can only come from the second Escape.
    run.RunFor(3.2f);
    ASSERT_TRUE(RunHarness::Shown(run.hud().noThanks.Get()));
    Press(run, engine::Key::Escape);
    EXPECT_TRUE(RunHarness::Shown(run.hud().losePanel.Get()));
    EXPECT_FALSE(RunHarness::Shown(run.hud().countdownPanel.Get()));
}

}  // namespace
