// DelayedCalls: member functions of behaviours called later, once or
// repeatedly, on the scaled clock (Behaviour::CallLater, CallEvery).
//
// Data: one slot per scheduled call (owner, the member-function pointer in a
// type-erased MethodCall, when it is due, its period; a negative period means
// once). The frame walks the slots by index, so calls scheduled from inside a
// call join the list and wait for the next frame; cancelled and finished slots
// are only marked dead during the walk and swept after it.
//
// A repeating call that fell behind (a long frame) fires once and is then
// re-timed from now, rather than firing a burst to catch up. Calls go on while
// their object is inactive; they end with their behaviour (the world cancels
// them when it forgets one) or on CancelCalls.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/behaviour.h"

namespace engine {

struct TimeState;

class DelayedCalls {
  public:
    explicit DelayedCalls(const TimeState& time) : time_(time) {}
    DelayedCalls(const DelayedCalls&) = delete;
    DelayedCalls& operator=(const DelayedCalls&) = delete;

    // `period` < 0: once, `delay` seconds from now.
    void ScheduleCall(Behaviour& owner, const Behaviour::MethodCall& call, float delay,
                      float period);
    // Every call of `owner` (call == nullptr), or those of one method.
    void CancelCalls(Behaviour& owner, const Behaviour::MethodCall* call);
    bool IsCalling(const Behaviour& owner, const Behaviour::MethodCall* call) const;
    // Calls everything that is due.
    void RunDelayedCalls();
    void Clear() { calls_.clear(); }

  private:
    struct CallSlot {
        Behaviour* owner;
        Behaviour::MethodCall call;
        double due;
        float period;
        bool dead = false;
    };

    const TimeState& time_;
    std::vector<CallSlot> calls_;
    size_t deadCalls_ = 0;
};

}  // namespace engine
