// Steps wait in one vector sorted by (frame, scheduling order). Feed takes the due
// prefix, emits it, and puts multi-frame moves back for their next step, keeping
// their original order so two fingers moving together stay interleaved the same
// way every run. A move that was not given its start (MoveTo) reads the finger's
// last fed position when its first step is emitted, so it continues from wherever
// earlier steps left the finger.
#include "engine/input/scripted_input.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine {
namespace {
// Frame decides first and scheduling order breaks ties. Schedule gives each step its own order
// number, so two different steps never compare equal and the sorted position is unambiguous.
bool Earlier(int64_t frameA, uint64_t orderA, int64_t frameB, uint64_t orderB) {
    return frameA != frameB ? frameA < frameB : orderA < orderB;
}
}  // namespace

// Leaves fromKnown false, which tells Emit to look up the finger's position when the step is fed.
// Release and MoveTo depend on that.
ScriptedInput::Step ScriptedInput::MakeStep(int64_t frame, StepKind kind, int id) {
    Step step;
    step.frame = frame;
    step.kind = kind;
    step.id = id;
    return step;
}

// Sets both ends to `at` and marks the start as known, so Emit uses the stored point and ignores
// where the finger was last fed.
ScriptedInput::Step ScriptedInput::MakeStepAt(int64_t frame, StepKind kind, int id, Vec2 at) {
    Step step = MakeStep(frame, kind, id);
    step.from = step.to = at;
    step.fromKnown = true;
    return step;
}

ScriptedInput::ScriptedInput(World& world, Input& input) : world_(world), input_(input) {
    steps_.reserve(64);
    due_.reserve(16);
}

// With frameCount at 10, offset 0 gives frame 11 and offset 2 gives frame 13. `call` is only the
// name shown in the warning.
int64_t ScriptedInput::FrameAt(int frameOffset, const char* call) const {
    if (frameOffset < 0) {
        Log::Warning(std::string("ScriptedInput::") + call + ": frame offset " +
                     std::to_string(frameOffset) +
                     " lies in the past; it is scheduled for the next frame instead (offsets "
                     "count from 0 = the next frame)");
        frameOffset = 0;
    }
    return world_.time().frameCount + 1 + frameOffset;
}

// Every new step enters steps_ here, which keeps it sorted; Feed relies on that to cut off the due
// steps as a prefix.
void ScriptedInput::Schedule(Step step) {
    step.order = nextOrder_++;
    auto at = std::upper_bound(
        steps_.begin(), steps_.end(), step,
        [](const Step& a, const Step& b) { return Earlier(a.frame, a.order, b.frame, b.order); });
    steps_.insert(at, step);
}

ScriptedInput& ScriptedInput::Tap(Vec2 at, int frameOffset, int fingerId) {
    const int64_t frame = FrameAt(frameOffset, "Tap");
    Schedule(MakeStepAt(frame, StepKind::Down, fingerId, at));
    // Both events are fed in the same frame. Input shows one change per pointer and frame, so it
    // holds the up back and the finger reads Began, then Ended one frame later.
    Schedule(MakeStepAt(frame, StepKind::Up, fingerId, at));
    return *this;
}

ScriptedInput& ScriptedInput::Hold(Vec2 at, int frameOffset, int fingerId) {
    Schedule(MakeStepAt(FrameAt(frameOffset, "Hold"), StepKind::Down, fingerId, at));
    return *this;
}

ScriptedInput& ScriptedInput::MoveTo(Vec2 to, int frames, int frameOffset, int fingerId) {
    if (frames < 1) {
        Log::Warning("ScriptedInput::MoveTo: " + std::to_string(frames) +
                     " frames is not a movement; the finger moves in 1 frame instead");
        frames = 1;
    }
    // The start stays unknown here because earlier steps may still move the finger before this one
    // is fed.
    Step step = MakeStep(FrameAt(frameOffset, "MoveTo"), StepKind::Move, fingerId);
    step.to = to;
    step.stepCount = frames;
    Schedule(step);
    return *this;
}

ScriptedInput& ScriptedInput::Release(int frameOffset, int fingerId) {
    Schedule(MakeStep(FrameAt(frameOffset, "Release"), StepKind::Up, fingerId));
    return *this;
}

ScriptedInput& ScriptedInput::Drag(Vec2 from, Vec2 to, int frames, int frameOffset, int fingerId) {
    if (frames < 1) {
        Log::Warning("ScriptedInput::Drag: " + std::to_string(frames) +
                     " frames is not a movement; the drag moves in 1 frame instead");
        frames = 1;
    }
    const int64_t frame = FrameAt(frameOffset, "Drag");
    Schedule(MakeStepAt(frame, StepKind::Down, fingerId, from));
    Step move = MakeStepAt(frame + 1, StepKind::Move, fingerId, from);
    move.to = to;
    move.stepCount = frames;
    Schedule(move);
    // With frameCount 10, offset 0 and 3 frames, the down is due in frame 11, the moves in 12, 13
    // and 14, and this up in 15.
    Schedule(MakeStepAt(frame + 1 + frames, StepKind::Up, fingerId, to));
    return *this;
}

ScriptedInput& ScriptedInput::Wheel(Vec2 at, Vec2 notches, int frameOffset) {
    // `from` carries the notches: a wheel step has no start to move from.
    Step step = MakeStepAt(FrameAt(frameOffset, "Wheel"), StepKind::Wheel, 0, at);
    step.from = notches;
    Schedule(step);
    return *this;
}

ScriptedInput& ScriptedInput::KeyDown(Key key, int frameOffset) {
    Schedule(MakeStep(FrameAt(frameOffset, "KeyDown"), StepKind::KeyDown, static_cast<int>(key)));
    return *this;
}

ScriptedInput& ScriptedInput::KeyUp(Key key, int frameOffset) {
    Schedule(MakeStep(FrameAt(frameOffset, "KeyUp"), StepKind::KeyUp, static_cast<int>(key)));
    return *this;
}

ScriptedInput& ScriptedInput::KeyPress(Key key, int frameOffset, int holdFrames) {
    const int64_t frame = FrameAt(frameOffset, "KeyPress");
    Schedule(MakeStep(frame, StepKind::KeyDown, static_cast<int>(key)));
    // A negative holdFrames counts as 0. The up is then fed right after the down, and for a key
    // that was not held Input delays it by a frame, so 0 shows the same as 1.
    Schedule(MakeStep(frame + std::max(0, holdFrames), StepKind::KeyUp, static_cast<int>(key)));
    return *this;
}

// Events already passed to Input stay in effect: clearing halfway through a drag also drops its
// up, so the finger stays down until something else releases it. Order numbers keep counting.
void ScriptedInput::Clear() {
    steps_.clear();
}

void ScriptedInput::Feed(int64_t frame) {
    // Steps from earlier frames count as due too, so a skipped frame number delays them but does
    // not lose them.
    auto end = std::find_if(steps_.begin(), steps_.end(),
                            [frame](const Step& s) { return s.frame > frame; });
    if (end == steps_.begin()) return;
    // The due steps are copied out before any is emitted, because putting a move back inserts into
    // steps_ and would invalidate iterators into it.
    due_.assign(steps_.begin(), end);
    steps_.erase(steps_.begin(), end);
    for (Step& step : due_) {
        Emit(step);
        if (step.kind == StepKind::Move && step.stepsDone < step.stepCount) {
            // Counted from the frame being fed, not from the step's own frame, so a late move
            // still advances one step per frame instead of catching up.
            step.frame = frame + 1;
            auto at = std::upper_bound(steps_.begin(), steps_.end(), step,
                                       [](const Step& a, const Step& b) {
                                           return Earlier(a.frame, a.order, b.frame, b.order);
                                       });
            steps_.insert(at, step);
        }
    }
    due_.clear();
}

// Takes the step by reference because a move records its start and progress in it; Feed then reads
// stepsDone to decide whether to put it back.
void ScriptedInput::Emit(Step& step) {
    switch (step.kind) {
        case StepKind::Down:
            input_.OnPointerDown(step.id, step.to);
            break;
        case StepKind::Up:
            // Input updates the last fed position as soon as an event is pushed, so a Release due
            // in the same frame as an earlier-scheduled move lifts the finger where that move put
            // it.
            input_.OnPointerUp(step.id, step.fromKnown ? step.to : input_.LastFedPosition(step.id));
            break;
        case StepKind::Move: {
            if (!step.fromKnown) {
                // Read once and then kept, so all later steps divide the same line. A finger that
                // was never fed starts from the centre of the screen.
                step.from = input_.LastFedPosition(step.id);
                step.fromKnown = true;
            }
            // Counted before the position is computed, so the first step already moves: from x 0
            // to 100 in 4 steps gives 25, 50, 75 and then `to`.
            ++step.stepsDone;
            // The last step is `to` itself, not a lerp that rounds next to it.
            const Vec2 at = step.stepsDone == step.stepCount
                                ? step.to
                                : LerpUnclamped(step.from, step.to,
                                                float(step.stepsDone) / float(step.stepCount));
            input_.OnPointerMove(step.id, at);
            break;
        }
        case StepKind::KeyDown:
            input_.OnKey(static_cast<Key>(step.id), true);
            break;
        case StepKind::KeyUp:
            input_.OnKey(static_cast<Key>(step.id), false);
            break;
        case StepKind::Wheel:
            input_.OnPointerMove(Input::kMousePointer, step.to);
            // `from` holds the notches here, not a position. Feed runs before BeginFrame takes the
            // scroll sum, so they show in this same frame.
            input_.OnScroll(step.from);
            break;
    }
}

}  // namespace engine
