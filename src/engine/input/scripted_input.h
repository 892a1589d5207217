// ScriptedInput: touches and keys planned frame by frame, for tests, replays and
// the autoplay bot.
//
// Each call schedules raw events at a frame offset: 0 is the next frame (the next
// world.Step()), 1 the one after, and so on. At BeginFrame the input service asks
// the script for the frame's events and feeds them through the same raw event calls
// a window back end uses, so scripted play goes through exactly the code a player's
// fingers do. Events of one frame are fed in the order they were scheduled, which
// makes a script deterministic: the same script gives the same touches, frame for
// frame.
//
// Owned by Input (Input::Script(), or world.Service<Input>().script()).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/input/key.h"
#include "engine/math/vec.h"

namespace engine {

class Input;
class World;

class ScriptedInput {
  public:
    // The finger scripted touches use unless told otherwise (the mouse is 0).
    static constexpr int kFinger = 1;

    ScriptedInput(World& world, Input& input);
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    // Down and up within one frame: Began in that frame, Ended in the next.
    ScriptedInput& Tap(Vec2 at, int frameOffset = 0, int fingerId = kFinger);
    // The finger goes down and stays.
    ScriptedInput& Hold(Vec2 at, int frameOffset = 0, int fingerId = kFinger);
    // A held finger moves in `frames` equal steps, one per frame starting at the
    // offset, from wherever it is by then; the last step lands exactly on `to`.
    ScriptedInput& MoveTo(Vec2 to, int frames, int frameOffset = 0, int fingerId = kFinger);
    // The finger comes up where it last was.
    ScriptedInput& Release(int frameOffset = 0, int fingerId = kFinger);
    // Hold at `from`, then `frames` frames of movement ending exactly at `to`, then
    // release: Began at the offset, Moved for `frames` frames, Ended in the frame
    // after the last move.
    ScriptedInput& Drag(Vec2 from, Vec2 to, int frames, int frameOffset = 0,
                        int fingerId = kFinger);

    // The mouse hovers at `at` and its wheel turns by `notches` (y up: away
    // from the player), in one frame.
    ScriptedInput& Wheel(Vec2 at, Vec2 notches, int frameOffset = 0);

    ScriptedInput& KeyDown(Key key, int frameOffset = 0);
    ScriptedInput& KeyUp(Key key, int frameOffset = 0);
    // Down at the offset, up `holdFrames` frames later.
    ScriptedInput& KeyPress(Key key, int frameOffset = 0, int holdFrames = 1);

    // Drops everything not yet fed.
    void Clear();
    // Nothing left to feed.
    bool idle() const { return steps_.empty(); }
    size_t pendingCount() const { return steps_.size(); }

    // Feeds the events due in `frame` (the world's frame count) to the input service.
    void Feed(int64_t frame);

  private:
    enum class StepKind : uint8_t { Down, Move, Up, KeyDown, KeyUp, Wheel };
    struct Step {
        int64_t frame = 0;
        uint64_t order = 0;  // scheduling order: ties in a frame go first come, first fed
        StepKind kind = StepKind::Down;
        int id = 0;
        Vec2 from{0.f};
        Vec2 to{0.f};
        int stepsDone = 0;
        int stepCount = 1;
        bool fromKnown = false;  // else `from` is read from the input when the step is fed
    };
    static Step MakeStep(int64_t frame, StepKind kind, int id);
    static Step MakeStepAt(int64_t frame, StepKind kind, int id, Vec2 at);
    int64_t FrameAt(int frameOffset, const char* call) const;
    void Schedule(Step step);
    void Emit(Step& step);

    World& world_;
    Input& input_;
    std::vector<Step> steps_;  // sorted by (frame, order)
    std::vector<Step> due_;
    uint64_t nextOrder_ = 0;
};

}  // namespace engine
