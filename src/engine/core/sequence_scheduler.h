// SequenceScheduler: the world's timed sequences (engine::Task coroutines),
// each owned by the behaviour that started it.
//
// Data: one slot per started sequence, in start order, holding the outermost
// coroutine; a Task awaiting another Task links them as parent and child, so
// resuming means finding the innermost (leaf) coroutine and, when it finishes,
// climbing back to each parent in turn. A slot resumes at most once a frame,
// after the frame hooks; a new sequence runs at once up to its first wait and
// is not resumed again in the frame it started.
//
// Stopping never frees a coroutine whose code is on the call stack (a sequence
// that stops itself, or one whose owner is destroyed from inside it): the slot
// is marked dead and its frame freed once it yields. Dead slots are swept after
// a frame's walk, when nothing is running.
//
// The world owns one; Behaviour reaches it through the world's internal access
// (world_internal.h). After each resume it asks the world to carry out the
// DestroyImmediate calls the sequence had to leave waiting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/task.h"

namespace engine {

class Behaviour;
class Component;
class SceneObject;
class World;
struct TimeState;

class SequenceScheduler {
  public:
    // Room for a dense level's busiest stretch of running sequences, so a new
    // high deep into a run does not go to the heap.
    SequenceScheduler(World& world, const TimeState& time) : world_(world), time_(time) {
        sequences_.reserve(256);
    }
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    // Returns an id for StopSequence, 0 when the task finished at once or could
    // not start (an inactive owner: a warning says so).
    uint64_t StartSequence(Behaviour& owner, Task task);
    void StopSequence(Behaviour& owner, uint64_t id);
    void StopAllSequences(Behaviour& owner);
    // Resumes every sequence whose wait is over (once per frame).
    void RunSequences();

    // True while some sequence's code is on the call stack.
    bool AnyRunning() const;
    // ... one owned by a behaviour on `object` or below it.
    bool RunningOn(const SceneObject& object) const;
    // ... one owned by `owner`.
    bool RunningOwnedBy(const Component& owner) const;
    // Forgets every slot (the world's teardown, after every owner has stopped).
    void Clear() { sequences_.clear(); }

  private:
    struct SequenceSlot {
        Behaviour* owner;
        detail::TaskHandle handle;
        uint64_t id;
        int64_t lastFrame = 0;
        bool running = false;
        bool dead = false;
    };

    bool ResumeSlot(size_t index);
    void DestroySlotHandle(SequenceSlot& slot);

    World& world_;
    const TimeState& time_;
    std::vector<SequenceSlot> sequences_;
    size_t deadSequences_ = 0;
    uint64_t nextSequenceId_ = 1;
};

}  // namespace engine
