// Scripted input as tests, replays and the autoplay bot use it: what the game sees
// frame by frame, exact end points, and the same stream on every run.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine {
namespace {

using P = TouchPhase;

class InputScript : public ::testing::Test {
  protected:
    // The first touch of each of the next `frames` frames (fingerId -1: none).
    std::vector<Touch> Run(int frames) {
        std::vector<Touch> seen;
        for (int i = 0; i < frames; ++i) {
            world.Step();
            seen.push_back(input.touches().empty() ? Touch{} : input.touches().front());
        }
        return seen;
    }
    World world;
    Input& input = world.Service<Input>();
};

TEST_F(InputScript, DragMovesInEqualStepsAndEndsExactlyOnItsEndPoint) {
    // Awkward numbers on purpose: a lerp alone would round next to the end point.
    const Vec2 from{0.1f, 1500.3f}, to{1000.7f, -3.3f};
    const int steps = 7;
    Input::Script().Drag(from, to, steps);
    const auto seen = Run(steps + 3);

    EXPECT_EQ(seen[0].phase, P::Began);
    EXPECT_EQ(seen[0].position, from);
    Vec2 travelled{0.f};
    for (int i = 1; i <= steps; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(seen[i].phase, P::Moved);
        EXPECT_EQ(seen[i].fingerId, ScriptedInput::kFinger);
        EXPECT_NEAR(seen[i].deltaPosition.x, (to.x - from.x) / steps, 1e-3f);
        EXPECT_NEAR(seen[i].deltaPosition.y, (to.y - from.y) / steps, 1e-3f);
        travelled += seen[i].deltaPosition;
    }
    EXPECT_EQ(seen[steps].position, to);
    EXPECT_NEAR(travelled.x, to.x - from.x, 1e-3f);
    EXPECT_EQ(seen[steps + 1].phase, P::Ended);
    EXPECT_EQ(seen[steps + 1].position, to);
    EXPECT_EQ(seen[steps + 1].deltaPosition, Vec2(0.f));
    EXPECT_EQ(seen[steps + 2].fingerId, -1);
    EXPECT_TRUE(input.script().idle());
}

TEST_F(InputScript, OffsetsCountFromTheNextFrame) {
    world.RunFrames(5);  // offsets are relative to now, not to the world's start
    Input::Script().Tap({30, 40}, 2);
    const auto seen = Run(5);
    EXPECT_EQ(seen[0].fingerId, -1);
    EXPECT_EQ(seen[1].fingerId, -1);
    EXPECT_EQ(seen[2].phase, P::Began);
    EXPECT_EQ(seen[2].position, Vec2(30, 40));
    EXPECT_EQ(seen[3].phase, P::Ended);
    EXPECT_EQ(seen[4].fingerId, -1);
}

TEST_F(InputScript, HoldMoveToReleaseContinueFromWhereTheFingerIs) {
    Input::Script()
        .Hold({100, 100})
        .MoveTo({200, 100}, 2, 1)  // frames 2 and 3
        .MoveTo({200, 300}, 1, 4)  // frame 5, from (200, 100) after a still frame
        .Release(6);
    const auto seen = Run(8);
    const std::vector<std::pair<P, Vec2>> want = {
        {P::Began, {100, 100}},      {P::Moved, {150, 100}}, {P::Moved, {200, 100}},
        {P::Stationary, {200, 100}}, {P::Moved, {200, 300}}, {P::Stationary, {200, 300}},
        {P::Ended, {200, 300}}};
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(seen[i].phase, want[i].first) << "frame " << i + 1;
        EXPECT_EQ(seen[i].position, want[i].second) << "frame " << i + 1;
    }
    EXPECT_EQ(seen[4].deltaPosition, Vec2(0, 200));
    EXPECT_EQ(seen[7].fingerId, -1);
}

TEST_F(InputScript, KeyPressHoldsForItsFrames) {
    Input::Script().KeyPress(Key::Right, 1, 3);
    std::vector<std::array<bool, 3>> seen;
    for (int i = 0; i < 6; ++i) {
        world.Step();
        seen.push_back({Input::GetKey(Key::Right), Input::GetKeyDown(Key::Right),
                        Input::GetKeyUp(Key::Right)});
    }
    const std::vector<std::array<bool, 3>> want = {{false, false, false}, {true, true, false},
                                                   {true, false, false},  {true, false, false},
                                                   {false, false, true},  {false, false, false}};
    EXPECT_EQ(seen, want);
}

TEST_F(InputScript, ScriptedTouchesMixWithTheBackEndsInArrivalOrder) {
    // A live finger from the window and a scripted one in the same frames.
    input.OnPointerDown(5, {1, 1});
    Input::Script().Tap({9, 9});
    world.Step();
    ASSERT_EQ(input.touches().size(), 2u);
    EXPECT_EQ(input.touches()[0].fingerId, 5);
    EXPECT_EQ(input.touches()[1].fingerId, ScriptedInput::kFinger);
}

TEST_F(InputScript, BadArgumentsAreWarnedAndTheInputStillHappens) {
    LogCapture log;
    Input::Script().Tap({1, 1}, -3).Drag({0, 0}, {10, 0}, 0, 2, 2);
    EXPECT_TRUE(log.Contains("lies in the past", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("the drag moves in 1 frame instead", LogLevel::Warning));
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, P::Began);
    world.RunFrames(3);  // the drag's one move, in the fourth frame
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(10, 0));
}

// A bot-like script with two fingers and keys, recorded as raw bytes per frame.
std::vector<unsigned char> RecordScriptedRun() {
    World world;
    auto& input = world.Service<Input>();
    input.script()
        .Drag({540, 300}, {900.5f, 310.25f}, 13)
        .Drag({100, 100}, {50, 700}, 5, 3, 2)
        .Tap({10, 10}, 4, 3)
        .KeyPress(Key::A, 2, 4);
    std::vector<unsigned char> bytes;
    for (int f = 0; f < 24; ++f) {
        world.Step();
        for (const Touch& t : input.touches()) {
            const auto* raw = reinterpret_cast<const unsigned char*>(&t);
            bytes.insert(bytes.end(), raw, raw + sizeof t);
        }
        bytes.push_back(Input::GetKey(Key::A) ? 1 : 0);
        bytes.push_back(0xff);  // frame separator
    }
    return bytes;
}

TEST(InputScriptDeterminism, SameScriptGivesTheSameTouchesEveryRun) {
    const auto first = RecordScriptedRun();
    const auto second = RecordScriptedRun();
    EXPECT_GT(first.size(), 24u * 2u);
    EXPECT_TRUE(first == second);
}

}  // namespace
}  // namespace engine
