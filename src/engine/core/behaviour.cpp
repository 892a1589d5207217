#include "engine/core/behaviour.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    world().BehaviourEnabledChanged(*this);
}

uint64_t Behaviour::StartSequence(Task task) {
    return world().StartSequence(*this, std::move(task));
}
void Behaviour::StopSequence(uint64_t id) {
    world().StopSequence(*this, id);
}
void Behaviour::StopAllSequences() {
    world().StopAllSequences(*this);
}

void Behaviour::ScheduleCall(const MethodCall& call, float delay, float period) {
    world().ScheduleCall(*this, call, delay, period);
}
void Behaviour::CancelCalls() {
    world().CancelCalls(*this, nullptr);
}
void Behaviour::CancelCallsMatching(const MethodCall& call) {
    world().CancelCalls(*this, &call);
}
bool Behaviour::IsCallingMatching(const MethodCall& call) const {
    return gameObject().world().IsCalling(*this, &call);
}
bool Behaviour::IsCalling() const {
    return gameObject().world().IsCalling(*this, nullptr);
}

}  // namespace engine
