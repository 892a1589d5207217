// The sequence slots' walk. A resume runs game code, which may start, stop or
// destroy anything: the walk goes by index over the slots that were there
// when it began, and nothing is erased until no sequence is on the stack.
#include "engine/core/sequence_scheduler.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/core/world_internal.h"

namespace engine {
namespace {
using detail::kTimeEpsilon;
}  // namespace

// Ids start at 1, which leaves 0 free to mean that there is nothing to stop.
uint64_t SequenceScheduler::StartSequence(Behaviour& owner, Task task) {
    if (!task.Valid()) return 0;
    if (owner.IsDestroyed() || !owner.gameObject().activeInHierarchy()) {
        Log::Warning("A timed sequence cannot start on '" + owner.gameObject().name +
                         "': its object is inactive (activate it first)",
                     &owner);
        return 0;
    }
    const uint64_t id = nextSequenceId_++;
    sequences_.push_back(SequenceSlot{&owner, task.Release(), id});
    // The slot is kept by index, not by reference: the first resume may start further sequences
    // and make the vector move its slots.
    const size_t index = sequences_.size() - 1;
    // Marks the slot as already run this frame, so RunSequences passes over it until the next one.
    sequences_[index].lastFrame = time_.frameCount;
    return ResumeSlot(index) ? id : 0;
}

bool SequenceScheduler::ResumeSlot(size_t index) {
    // While this is set, DestroySlotHandle only marks the slot dead and leaves the coroutine's
    // frame alone.
    sequences_[index].running = true;
    detail::TaskHandle leaf = sequences_[index].handle;
    while (leaf.promise().child) leaf = leaf.promise().child;
    leaf.promise().wait = detail::WaitKind::None;
    leaf.resume();
    // If A awaits B and B awaits C, C finishing resumes B, and B finishing in turn resumes A, all
    // within this call. A sequence stopped along the way climbs no further.
    while (leaf.done() && !sequences_[index].dead) {
        detail::TaskHandle parent = leaf.promise().parent;
        if (!parent) break;
        // Unlinked before the parent runs, since the parent may await a new child; a stale link
        // would lead the next resume to a finished coroutine.
        parent.promise().child = {};
        leaf = parent;
        leaf.resume();
    }
    // Looked up again because the code just run may have grown the vector.
    SequenceSlot& slot = sequences_[index];
    // Must be cleared first, or DestroySlotHandle would refuse to free the frame.
    slot.running = false;
    const bool alive = !slot.dead && !slot.handle.done();
    if (!alive) DestroySlotHandle(slot);
    WorldInternal::FlushDeferredImmediate(world_);
    return alive;
}

// May be called twice for one slot. A sequence that stops itself is marked and counted on the
// first call, then freed on the second, from ResumeSlot, without being counted again.
void SequenceScheduler::DestroySlotHandle(SequenceSlot& slot) {
    if (!slot.dead) {
        slot.dead = true;
        ++deadSequences_;
    }
    if (slot.handle && !slot.running) {
        slot.handle.destroy();
        slot.handle = {};
    }
}

void SequenceScheduler::RunSequences() {
    // Fixed before the walk, so sequences started during it are not visited.
    const size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        SequenceSlot& slot = sequences_[i];
        if (slot.dead || !slot.handle || slot.lastFrame == time_.frameCount) continue;
        detail::TaskHandle leaf = slot.handle;
        while (leaf.promise().child) leaf = leaf.promise().child;
        auto& p = leaf.promise();
        bool ready = false;
        switch (p.wait) {
            case detail::WaitKind::None:
            case detail::WaitKind::NextFrame:
                ready = true;
                break;
            case detail::WaitKind::Seconds:
                // The small tolerance keeps rounding in the summed time from delaying a wait that
                // ends on this frame by one more.
                ready = time_.time + kTimeEpsilon >= p.until;
                break;
            case detail::WaitKind::SecondsRealtime:
                ready = time_.unscaledTime + kTimeEpsilon >= p.until;
                break;
            case detail::WaitKind::Until:
                ready = p.check(p.checkArg);
                break;
        }
        if (!ready) continue;
        slot.lastFrame = time_.frameCount;
        ResumeSlot(i);
    }
    if (deadSequences_ > 0) {
        bool anyRunning = false;
        for (auto& s : sequences_) anyRunning |= s.running;
        // Erasing shifts the slots, and a ResumeSlot still on the stack would return to the wrong
        // index. The count is kept in that case, so a later call does the sweep.
        if (!anyRunning) {
            std::erase_if(sequences_, [](const SequenceSlot& s) { return s.dead; });
            deadSequences_ = 0;
        }
    }
}

// An id that has finished, or belongs to another owner, matches nothing and is ignored.
void SequenceScheduler::StopSequence(Behaviour& owner, uint64_t id) {
    for (auto& slot : sequences_)
        if (slot.owner == &owner && slot.id == id && !slot.dead) DestroySlotHandle(slot);
}

// Marks slots without erasing them, so a sequence may call this in the middle of a walk.
void SequenceScheduler::StopAllSequences(Behaviour& owner) {
    for (auto& slot : sequences_)
        if (slot.owner == &owner && !slot.dead) DestroySlotHandle(slot);
}

// Dead slots count here too, since their code can still be on the stack.
bool SequenceScheduler::AnyRunning() const {
    return std::any_of(sequences_.begin(), sequences_.end(),
                       [](const SequenceSlot& s) { return s.running; });
}

// Dead slots are skipped before their owner is followed, because that owner may already be
// destroyed.
bool SequenceScheduler::RunningOn(const SceneObject& object) const {
    for (auto& slot : sequences_)
        if (slot.running && !slot.dead &&
            (&slot.owner->gameObject() == &object || slot.owner->gameObject().IsChildOf(object)))
            return true;
    return false;
}

bool SequenceScheduler::RunningOwnedBy(const Component& owner) const {
    bool running = false;
    for (auto& slot : sequences_) running |= slot.running && !slot.dead && slot.owner == &owner;
    return running;
}

}  // namespace engine
