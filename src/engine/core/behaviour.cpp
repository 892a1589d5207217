// Behaviour's sequences, delayed calls and enabling go to its world, through
// the world's internal access: the world keeps the lists they change.
#include "engine/core/behaviour.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/core/world_internal.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Set before the world is told: the call below passes no value, so the new state has to be
    // read from the flag.
    enabled_ = enabled;
    WorldInternal::BehaviourEnabledChanged(world(), *this);
}

uint64_t Behaviour::StartSequence(Task task) {
    return WorldInternal::StartSequence(world(), *this, std::move(task));
}
void Behaviour::StopSequence(uint64_t id) {
    WorldInternal::StopSequence(world(), *this, id);
}
void Behaviour::StopAllSequences() {
    WorldInternal::StopAllSequences(world(), *this);
}

// A negative period marks a one-off: CallLater(&T::Fire, 0.5f) arrives here with delay 0.5 and
// period -1.
void Behaviour::ScheduleCall(const MethodCall& call, float delay, float period) {
    WorldInternal::ScheduleCall(world(), *this, call, delay, period);
}
void Behaviour::CancelCalls() {
    // Null names no method, so the request covers this behaviour's calls whatever they run.
    WorldInternal::CancelCalls(world(), *this, nullptr);
}
// `call` is a temporary made by the CancelCalls template, gone soon after this returns, so its
// address must not be kept.
void Behaviour::CancelCallsMatching(const MethodCall& call) {
    WorldInternal::CancelCalls(world(), *this, &call);
}
bool Behaviour::IsCallingMatching(const MethodCall& call) const {
    return WorldInternal::IsCalling(gameObject().world(), *this, &call);
}
bool Behaviour::IsCalling() const {
    return WorldInternal::IsCalling(gameObject().world(), *this, nullptr);
}

}  // namespace engine
