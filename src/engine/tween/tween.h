// Tween: a handle to one running tween.
//
// A small value: which tween service, which pool slot, which generation of that
// slot. Copy it, keep it in a member, ask it after the tween ended: once the
// tween has finished or been killed (or its slot reused, or its world gone) the
// handle reads inactive and every call on it does nothing. The default handle
// names no tween.
//
// The setters chain and return the handle, so a tween is usually set up where
// it is made:
//   DoLocalMove(t, {0, 2, 0}, 0.4f).SetEase(Ease::OutBack).OnComplete([this] { Land(); });
// Settings take effect from the next update; SetDelay only before the tween has
// started moving.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/loop_type.h"

namespace engine {

class Tweens;

namespace detail {
// Lets handles outlive their service safely: it is a member of the service, and
// handles hold a Ref to it, which reads empty once the service is gone.
class TweensLifetime final : public Object {
  public:
    explicit TweensLifetime(Tweens& tweens) : owner(&tweens) {}
    Tweens* const owner;
};
}  // namespace detail

class Tween {
  public:
    Tween() = default;

    // Still playing (or waiting out its delay), and its target, if it has one,
    // is alive.
    bool IsActive() const;

    Tween SetEase(Ease ease) const;
    // loops: how many times to play (1 = once, the default; 0 counts as 1;
    // -1 = endless). A yoyo's way back counts as a loop of its own, so
    // SetLoops(2, Yoyo) goes there and back once. Shakes always restart.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // Runs once, after the last loop ends (never for endless loops), or on
    // Kill(true) / Complete(). Not when killed plainly or when the target dies.
    // Replaces an earlier callback.
    Tween OnComplete(std::function<void()> callback) const;
    // Play on the frame's real time, ignoring the time scale (pause menus).
    Tween SetUnscaled(bool unscaled = true) const;
    // Waits this long (scaled or unscaled, as the tween) before starting; the
    // start value is read when the wait ends. Only before the tween has moved.
    Tween SetDelay(float seconds) const;

    // Stops the tween where it is. With complete = true it first jumps to its
    // end value (the end of the last loop; for endless loops the end of the
    // current one) and runs OnComplete.
    void Kill(bool complete = false) const;
    // The same as Kill(true).
    void Complete() const;

    // Same tween (both empty counts as the same).
    friend bool operator==(const Tween& a, const Tween& b) {
        return a.service_ == b.service_ && a.index_ == b.index_ && a.generation_ == b.generation_;
    }

  private:
    friend class Tweens;
    Tween(detail::TweensLifetime& lifetime, uint32_t index, uint32_t generation)
        : service_(&lifetime), index_(index), generation_(generation) {}
    Tweens* Service() const;

    Ref<detail::TweensLifetime> service_;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
