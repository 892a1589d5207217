// The delayed-call slots' walk (see delayed_calls.h): by index, so what a call
// schedules waits for the next frame; dead slots go after the walk.
#include "engine/core/delayed_calls.h"

#include <algorithm>

#include "engine/core/time.h"

namespace engine {
namespace {
using detail::kTimeEpsilon;
}  // namespace

void DelayedCalls::ScheduleCall(Behaviour& owner, const Behaviour::MethodCall& call, float delay,
                                float period) {
    // A negative delay counts as none. The first call comes after `delay`; a non-negative `period`
    // only spaces the ones that follow.
    calls_.push_back(CallSlot{&owner, call, time_.time + std::max(0.f, delay), period});
}

void DelayedCalls::CancelCalls(Behaviour& owner, const Behaviour::MethodCall* call) {
    for (auto& c : calls_)
        if (!c.dead && c.owner == &owner && (!call || c.call == *call)) {
            // Marked, not erased, because a running call may cancel while RunDelayedCalls is
            // indexing this vector; the sweep after its walk erases.
            c.dead = true;
            ++deadCalls_;
        }
}

bool DelayedCalls::IsCalling(const Behaviour& owner, const Behaviour::MethodCall* call) const {
    for (auto& c : calls_)
        if (!c.dead && c.owner == &owner && (!call || c.call == *call)) return true;
    return false;
}

void DelayedCalls::RunDelayedCalls() {
    const size_t n = calls_.size();
    for (size_t i = 0; i < n; ++i) {
        if (calls_[i].dead || time_.time + kTimeEpsilon < calls_[i].due) continue;
        // Owner and call are copied out first: the callee may schedule, and that push_back can
        // move the slots in memory.
        Behaviour* owner = calls_[i].owner;
        Behaviour::MethodCall call = calls_[i].call;
        if (calls_[i].period < 0.f) {
            calls_[i].dead = true;
            ++deadCalls_;
        } else {
            // Due 1.0, period 0.5: at time 1.2 the next is due at 1.5; at time 3.0, 1.5 is already
            // past, so it becomes 3.5.
            calls_[i].due += std::max(calls_[i].period, 1e-4f);
            if (calls_[i].due < time_.time) calls_[i].due = time_.time + calls_[i].period;
        }
        call.thunk(owner, call.method);
    }
    if (deadCalls_ > 0) {
        std::erase_if(calls_, [](const CallSlot& c) { return c.dead; });
        deadCalls_ = 0;
    }
}

}  // namespace engine
