// What a frame's input looks like to the game after the back end fed raw events:
// touch phases and deltas, taps that begin and end between two frames, the mouse
// as a touch, key and button edges, and the screen.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine {

// GoogleTest finds this printer by argument-dependent lookup, so it stands in engine beside Touch
// and not in the unnamed namespace below. PrintToString in Shows goes through it.
void PrintTo(const Touch& t, std::ostream* os) {
    *os << "finger " << t.fingerId << " " << ToString(t.phase) << " at (" << t.position.x << ", "
        << t.position.y << ") delta (" << t.deltaPosition.x << ", " << t.deltaPosition.y << ")";
}

namespace {

// One touch a frame should show. The fields keep the order in which Shows brace-builds a Touch
// from them.
struct Expect {
    int finger;
    TouchPhase phase;
    Vec2 position;
    Vec2 delta;
};

// Positions in these tests are whole pixels, so exact comparison is fair.
::testing::AssertionResult Shows(const std::vector<Touch>& touches,
                                 const std::vector<Expect>& want) {
    auto print = [](const std::vector<Touch>& ts) {
        std::string out;
        for (auto& t : ts) {
            out += "\n  ";
            out += ::testing::PrintToString(t);
        }
        // An empty list gets words of its own, so a failure with no touches does not print as a
        // blank.
        return out.empty() ? std::string("\n  (no touches)") : out;
    };
    // Sizes are compared first and the loop stops at the first mismatch, so touches[i] is never
    // read past its end. Order counts: the right touches in another order still fail.
    bool same = touches.size() == want.size();
    for (size_t i = 0; same && i < want.size(); ++i)
        same = touches[i].fingerId == want[i].finger && touches[i].phase == want[i].phase &&
               touches[i].position == want[i].position && touches[i].deltaPosition == want[i].delta;
    if (same) return ::testing::AssertionSuccess();
    // The wanted entries become Touch values so that both lists print in the same format and can
    // be compared by eye.
    std::vector<Touch> expected;
    for (auto& w : want) expected.push_back({w.finger, w.phase, w.position, w.delta});
    return ::testing::AssertionFailure()
           << "saw" << print(touches) << "\nwanted" << print(expected);
}

// Fixture that plays the back end: a test feeds raw events to input, steps the world, then checks
// what the game would see through touches() or the static getters.
class InputTest : public ::testing::Test {
  protected:
    // Steps one frame and returns what the game sees in it.
    const std::vector<Touch>& Frame() {
        // Events fed since the last call become visible only through this step. Callers use the
        // returned list at once, before another step can change it.
        world.Step();
        return input.touches();
    }
    // Must be declared before input: members are initialised in declaration order, and input is
    // bound to a service fetched from this world. Fetching it here also means events can be fed
    // before the first step.
    World world;
    Input& input = world.Service<Input>();
};

using P = TouchPhase;
const Vec2 kZero{0.f};

// --- touches --------------------------------------------------------------------------

TEST_F(InputTest, DragShowsBeganMovedStationaryEnded) {
    // feed runs just before a frame and want is what that frame shows. The entries form one
    // continuous drag on the same Input, so each delta depends on the entry before it and they
    // cannot be reordered.
    struct FrameCase {
        std::function<void(Input&)> feed;
        std::vector<Expect> want;
    };
    const std::vector<FrameCase> frames = {
        {[](Input& in) {
             in.OnPointerDown(1, {100, 200});
         },
         {{1, P::Began, {100, 200}, kZero}}},
        // Two moves in one frame: one Moved with their sum.
        {[](Input& in) {
             // The delta is measured from the position the last frame showed, (100, 200): 130 -
             // 100 = 30 and 205 - 200 = 5.
             in.OnPointerMove(1, {110, 200});
             in.OnPointerMove(1, {130, 205});
         },
         {{1, P::Moved, {130, 205}, {30, 5}}}},
        {[](Input&) {}, {{1, P::Stationary, {130, 205}, kZero}}},
        // A move back to where it was is no movement.
        {[](Input& in) {
             in.OnPointerMove(1, {140, 205});
             in.OnPointerMove(1, {130, 205});
         },
         {{1, P::Stationary, {130, 205}, kZero}}},
        {[](Input& in) {
             in.OnPointerMove(1, {120, 205});
         },
         {{1, P::Moved, {120, 205}, {-10, 0}}}},
        {[](Input& in) {
             // The release brings a position of its own. Going from (120, 205) to (125, 210) shows
             // as the delta of Ended, with no separate Moved frame before it.
             in.OnPointerUp(1, {125, 210});
         },
         {{1, P::Ended, {125, 210}, {5, 5}}}},
        {[](Input&) {}, {}},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        frames[i].feed(input);
        EXPECT_TRUE(Shows(Frame(), frames[i].want)) << "frame " << i + 1;
    }
}

TEST_F(InputTest, TapsBetweenTwoFramesAreNotLost) {
    // Two whole taps of the same finger arrive before one frame: each shows.
    input.OnPointerDown(1, {10, 20});
    input.OnPointerUp(1, {12, 20});
    // The second tap waits until the first has shown both its phases, so four events take four
    // frames. Its Began has a zero delta although the finger last ended at (12, 20): a new touch
    // does not measure from the old one.
    input.OnPointerDown(1, {300, 400});
    input.OnPointerUp(1, {300, 400});
    EXPECT_TRUE(Shows(Frame(), {{1, P::Began, {10, 20}, kZero}}));
    EXPECT_TRUE(Shows(Frame(), {{1, P::Ended, {12, 20}, {2, 0}}}));
    EXPECT_TRUE(Shows(Frame(), {{1, P::Began, {300, 400}, kZero}}));
    EXPECT_TRUE(Shows(Frame(), {{1, P::Ended, {300, 400}, kZero}}));
    EXPECT_TRUE(Shows(Frame(), {}));
}

TEST_F(InputTest, MovementInTheFrameAFingerWentDownShowsInTheNext) {
    // Began reports where the finger went down, so the drag's first bit of
    // movement must not vanish: it is the next frame's delta.
    input.OnPointerDown(1, {0, 0});
    input.OnPointerMove(1, {50, 0});
    EXPECT_TRUE(Shows(Frame(), {{1, P::Began, {0, 0}, kZero}}));
    // Nothing new is fed for this frame; the move held back from the frame before supplies the
    // whole delta, 50 - 0.
    EXPECT_TRUE(Shows(Frame(), {{1, P::Moved, {50, 0}, {50, 0}}}));
}

TEST_F(InputTest, FingersKeepTheirIdsInTheOrderTheyWentDown) {
    // The larger id goes down first on purpose: the list follows the order of going down, not the
    // numeric order of the ids.
    input.OnPointerDown(7, {1, 1});
    input.OnPointerDown(3, {2, 2});
    EXPECT_TRUE(Shows(Frame(), {{7, P::Began, {1, 1}, kZero}, {3, P::Began, {2, 2}, kZero}}));
    input.OnPointerUp(7, {1, 1});
    input.OnPointerMove(3, {2, 5});
    EXPECT_TRUE(Shows(Frame(), {{7, P::Ended, {1, 1}, kZero}, {3, P::Moved, {2, 5}, {0, 3}}}));
    // Finger 7 has ended, so its return is a new touch and goes behind finger 3. Index 1 then
    // means finger 7, since GetTouch takes a place in the list and not a finger id.
    input.OnPointerDown(7, {9, 9});
    EXPECT_TRUE(Shows(Frame(), {{3, P::Stationary, {2, 5}, kZero}, {7, P::Began, {9, 9}, kZero}}));
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 7);
}

TEST_F(InputTest, CanceledFingerEndsWhereItLastWas) {
    input.OnPointerDown(2, {5, 5});
    Frame();
    input.OnPointerMove(2, {8, 5});
    // A cancel carries no position, so the touch ends at the last move, (8, 5). Its delta is 8 - 5
    // = 3 from the position last shown.
    input.OnPointerCancel(2);
    EXPECT_TRUE(Shows(Frame(), {{2, P::Canceled, {8, 5}, {3, 0}}}));
    EXPECT_TRUE(Shows(Frame(), {}));
}

TEST_F(InputTest, StrayUpsAndMovesOfAFingerThatIsNotDownShowNothing) {
    input.OnPointerUp(4, {1, 1});
    input.OnPointerMove(5, {1, 1});
    EXPECT_TRUE(Shows(Frame(), {}));
    // Had the stray up been kept, it could have disturbed this touch. A plain Began at the new
    // position shows that nothing was left over.
    input.OnPointerDown(4, {3, 3});
    EXPECT_TRUE(Shows(Frame(), {{4, P::Began, {3, 3}, kZero}}));
}

TEST_F(InputTest, TouchIndexOutOfRangeIsAnErrorNotACrash) {
    LogCapture log;
    input.OnPointerDown(1, {1, 1});
    Frame();
    // With one finger down only index 0 is valid. Index 1 logs an error and gives a stand-alone
    // touch with id -1 and phase Canceled, so a caller still gets a value it can inspect.
    const Touch t = Input::GetTouch(1);
    EXPECT_EQ(t.fingerId, -1);
    EXPECT_EQ(t.phase, P::Canceled);
    EXPECT_TRUE(log.Contains("Input::GetTouch(1): there are 1 touches", LogLevel::Error));
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

// --- the mouse ---------------------------------------------------------------------------

TEST_F(InputTest, MouseActsAsTouchZeroAndAsTheLeftButton) {
    // Both passes feed the same events to the same Input, so each has to leave no touch or held
    // button behind.
    for (bool asTouch : {true, false}) {
        SCOPED_TRACE(asTouch ? "mouse acts as touch" : "mouse is only a mouse");
        input.mouseActsAsTouch = asTouch;
        // When the mouse is only a mouse, every expected touch list becomes empty, while the
        // button and position checks below stay the same in both passes.
        auto touch = [&](std::vector<Expect> want) {
            return asTouch ? want : std::vector<Expect>{};
        };

        input.OnPointerMove(Input::kMousePointer, {40, 50});  // hovering: no touch
        EXPECT_TRUE(Shows(Frame(), {}));
        EXPECT_EQ(Input::mousePosition(), Vec2(40, 50));
        EXPECT_FALSE(Input::GetMouseButton(0));

        input.OnMouseButton(0, true);  // presses where the mouse is
        EXPECT_TRUE(Shows(Frame(), touch({{0, P::Began, {40, 50}, kZero}})));
        EXPECT_TRUE(Input::GetMouseButtonDown(0));
        EXPECT_TRUE(Input::GetMouseButton(0));

        input.OnPointerMove(Input::kMousePointer, {60, 50});
        EXPECT_TRUE(Shows(Frame(), touch({{0, P::Moved, {60, 50}, {20, 0}}})));
        EXPECT_FALSE(Input::GetMouseButtonDown(0));
        EXPECT_TRUE(Input::GetMouseButton(0));
        EXPECT_EQ(Input::mousePosition(), Vec2(60, 50));

        // The press came through OnMouseButton and the release comes through OnPointerUp: either
        // route drives both button 0 and touch 0.
        input.OnPointerUp(Input::kMousePointer, {60, 50});
        EXPECT_TRUE(Shows(Frame(), touch({{0, P::Ended, {60, 50}, kZero}})));
        EXPECT_TRUE(Input::GetMouseButtonUp(0));
        EXPECT_FALSE(Input::GetMouseButton(0));
        // One frame without events lets the Ended touch and the button's up edge pass before the
        // other mode starts.
        Frame();
    }
}

TEST_F(InputTest, AClickBetweenTwoFramesShowsDownThenUp) {
    input.OnPointerDown(Input::kMousePointer, {5, 5});
    input.OnPointerUp(Input::kMousePointer, {5, 5});
    // Press and release both arrived before this frame, but the up edge is held back to the next
    // one. A game that polls once a frame therefore sees both.
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, RightButtonHasItsOwnEdgesAndNoTouch) {
    input.OnMouseButton(1, true);
    // Only the left button stands in for a finger, so pressing button 1 leaves the touch list
    // empty and button 0 up.
    EXPECT_TRUE(Shows(Frame(), {}));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    input.OnMouseButton(1, false);
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
}

// --- keys ---------------------------------------------------------------------------------

struct KeyState {
    // held is true from the frame of the press up to, but not including, the frame of the release.
    // down and up last one frame each.
    bool held, down, up;
    bool operator==(const KeyState&) const = default;
};

struct KeyCase {
    const char* name;
    // May be shorter than want. The frames past its end get no events, which gives edges still
    // waiting their turn a frame to show in.
    std::vector<std::vector<bool>> framesOfEvents;  // key events (down = true) before each frame
    std::vector<KeyState> want;                     // GetKey, GetKeyDown, GetKeyUp in each frame
};

// Adds a KeyCase parameter to the ordinary fixture, so each case starts with a fresh world and
// input.
class InputKeys : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(InputKeys, EdgesAndHeld) {
    const KeyCase& c = GetParam();
    for (size_t f = 0; f < c.want.size(); ++f) {
        // In the case with down, up, down before frame 1, all three events are fed here at f = 0.
        // The edges then show in frames 1, 2 and 3, and frame 4 is plain held.
        if (f < c.framesOfEvents.size())
            for (bool down : c.framesOfEvents[f]) input.OnKey(Key::Space, down);
        world.Step();
        const KeyState seen{Input::GetKey(Key::Space), Input::GetKeyDown(Key::Space),
                            Input::GetKeyUp(Key::Space)};
        EXPECT_EQ(seen, c.want[f]) << "frame " << f + 1 << ": held " << seen.held << " down "
                                   << seen.down << " up " << seen.up;
        // Other keys are untouched by Space.
        EXPECT_FALSE(Input::GetKey(Key::Enter) || Input::GetKeyDown(Key::Enter));
    }
}

// The lambda at the end makes each case's name part of its test name, so names must be unique and
// use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    InputKeys, InputKeys,
    ::testing::Values(KeyCase{"PressHoldRelease",
                              {{true}, {}, {false}, {}},
                              {{true, true, false},
                               {true, false, false},
                               {false, false, true},
                               {false, false, false}}},
                      KeyCase{"PressAndReleaseBetweenFrames",
                              {{true, false}},
                              {{true, true, false}, {false, false, true}, {false, false, false}}},
                      KeyCase{"RepeatsOfAHeldKeyAreNoEdge",
                              {{true, true, true}, {true}},
                              {{true, true, false}, {true, false, false}}},
                      KeyCase{"UpWithoutDownIsNothing", {{false}}, {{false, false, false}}},
                      KeyCase{"DownUpDownBetweenFramesShowsEachEdge",
                              {{true, false, true}},
                              {{true, true, false},
                               {false, false, true},
                               {true, true, false},
                               {true, false, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, KeysAreIndependent) {
    input.OnKey(Key::Left, true);
    input.OnKey(Key::D, true);
    // Left goes down and up before one frame, so its up edge waits for the second. The wait is
    // Left's alone: D shows its down edge in the first frame and is simply held in the second.
    input.OnKey(Key::Left, false);
    world.Step();
    EXPECT_TRUE(Input::GetKeyDown(Key::Left));
    EXPECT_TRUE(Input::GetKeyDown(Key::D));
    world.Step();
    EXPECT_TRUE(Input::GetKeyUp(Key::Left));
    EXPECT_TRUE(Input::GetKey(Key::D));
    EXPECT_FALSE(Input::GetKeyDown(Key::D));
}

TEST_F(InputTest, UnknownKeyCodeIsRefusedWithAWarning) {
    LogCapture log;
    // The cast makes a code beyond the range of keys. OnKey refuses it with a warning, and GetKey
    // answers false for the same code.
    input.OnKey(static_cast<Key>(kKeyCount + 3), true);
    world.Step();
    EXPECT_TRUE(log.Contains("is not an engine::Key", LogLevel::Warning));
    EXPECT_FALSE(Input::GetKey(static_cast<Key>(kKeyCount + 3)));
}

TEST_F(InputTest, FocusLossReleasesKeysAndCancelsFingers) {
    input.OnKey(Key::F11, true);
    input.OnPointerDown(1, {10, 10});
    world.Step();
    input.OnPointerDown(2, {20, 20});  // not yet shown when the focus goes
    // Finger 1 has been shown, so its cancel comes in the next frame. Finger 2 has not, so it
    // shows Began first and Canceled a frame later; the game never sees a touch end that did not
    // begin.
    input.OnFocusLost();
    EXPECT_TRUE(
        Shows(Frame(), {{1, P::Canceled, {10, 10}, kZero}, {2, P::Began, {20, 20}, kZero}}));
    EXPECT_TRUE(Input::GetKeyUp(Key::F11));
    EXPECT_TRUE(Shows(Frame(), {{2, P::Canceled, {20, 20}, kZero}}));
    EXPECT_TRUE(Shows(Frame(), {}));
}

// --- the wheel and the focus ---------------------------------------------------------------

TEST_F(InputTest, WheelNotchesBetweenTwoFramesAddUpAndLastOneFrame) {
    input.OnPointerMove(Input::kMousePointer, {300, 400});  // hovering: no touch
    // The notches are summed per axis: y is 1 + 1.5 - 0.5 = 2 and x is 0.25. A frame without
    // notches goes back to zero.
    input.OnScroll({0, 1});
    input.OnScroll({0, 1.5f});
    input.OnScroll({0.25f, -0.5f});
    EXPECT_TRUE(Shows(Frame(), {}));
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0.25f, 2.f));
    EXPECT_EQ(Input::mousePosition(), Vec2(300, 400));
    world.Step();
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0.f));
    // A driver's garbage is dropped rather than thrown at a list.
    input.OnScroll({0, std::numeric_limits<float>::infinity()});
    // One bad axis is enough to drop the event. Added to the sum, a NaN would turn the whole
    // frame's scroll on that axis into NaN.
    input.OnScroll({std::numeric_limits<float>::quiet_NaN(), 0});
    world.Step();
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0.f));
    // The script hovers the mouse and turns the wheel in the frame it is due.
    input.script().Wheel({50, 60}, {0, -2}, 1);
    // With a last argument of 1 the first step still shows no scroll; the second delivers the
    // wheel and the mouse position together.
    world.Step();
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0.f));
    world.Step();
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, -2));
    EXPECT_EQ(Input::mousePosition(), Vec2(50, 60));
}

TEST_F(InputTest, FocusIsOnUntilTheWindowSaysOtherwise) {
    EXPECT_TRUE(input.Focused());
    // Checked after a step, to show that a frame does not bring the focus back by itself. The
    // return of focus is checked without one.
    input.SetFocused(false);
    world.Step();
    EXPECT_FALSE(input.Focused());
    input.SetFocused(true);
    EXPECT_TRUE(input.Focused());
}

// --- the screen ----------------------------------------------------------------------------

TEST_F(InputTest, ScreenIsPortraitByDefaultAndRefusesEmptySizes) {
    EXPECT_EQ(Input::screenWidth(), 1080);
    EXPECT_EQ(Input::screenHeight(), 1920);
    input.SetScreenSize(720, 1280);
    EXPECT_EQ(Input::screenWidth(), 720);
    EXPECT_EQ(Input::screenHeight(), 1280);

    LogCapture log;
    // One empty side refuses the whole size: neither the 0 nor the valid 600 is taken.
    input.SetScreenSize(0, 600);
    EXPECT_TRUE(log.Contains("the size stays 720 x 1280", LogLevel::Error));
    EXPECT_EQ(Input::screenWidth(), 720);
}

TEST_F(InputTest, WindowPositionsFlipToBottomLeftOrigin) {
    input.SetScreenSize(720, 1280);
    // The top-left corner of the window is the top of the input's y axis.
    EXPECT_EQ(input.FromTopLeft({0, 0}), Vec2(0, 1280));
    EXPECT_EQ(input.FromTopLeft({100, 1280}), Vec2(100, 0));
    // x passes through and y is taken from the screen height: 1280 - 1000 = 280. The result
    // depends on the size set above.
    EXPECT_EQ(input.FromTopLeft({100, 1000}), Vec2(100, 280));
}

}  // namespace
}  // namespace engine
