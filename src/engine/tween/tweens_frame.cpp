// The tween service's frame: the walk over the update list, and what one
// tween's step does (its delay, its start value read when the delay ends, the
// loop and place it is in, the eased value written to its target, its end).
// The pool, making and killing tweens are in tweens.cpp, whose note describes
// the data.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/tween_record.h"
#include "engine/tween/tweens.h"

namespace engine {
namespace {
using detail::StillLive;
using detail::TweenKind;
using detail::TweenState;
}  // namespace

// Both clocks are passed on because each record picks its own in Advance, by its `unscaled` flag.
void Tweens::LateFrame() {
    Update(world().time().deltaTime, world().time().unscaledDeltaTime);
}

// Walks the list and compacts it in place: `kept` never passes `i`, so a write can't overwrite a
// slot number still to be read. With five entries and the second one dead, the third moves to
// place 1 and the order is unchanged.
void Tweens::Update(float deltaTime, float unscaledDeltaTime) {
    if (walking_) return;  // a callback stepping the world: the outer walk owns the list
    walking_ = true;
    const size_t n = active_.size();
    size_t kept = 0;
    size_t i = 0;
    // Closes the walk even when a callback throws: records not reached yet stay
    // listed, and what joined during the walk is appended.
    struct WalkEnd {
        Tweens& self;
        size_t& i;
        size_t& kept;
        size_t n;
        // After a full walk `i` equals `n` and the loop does nothing. After a throw `i` still
        // names the record that threw, so that one stays listed too and is looked at again next
        // frame.
        ~WalkEnd() {
            while (i < n) self.active_[kept++] = self.active_[i++];
            self.active_.resize(kept);
            self.walking_ = false;
            // A tween made and ended within the same walk never reaches `active_`, so its slot has
            // to be freed here. The appends fit in the room Allocate reserved.
            for (uint32_t index : self.joining_) {
                if (self.At(index).Alive())
                    self.active_.push_back(index);
                else
                    self.Release(index);
            }
            self.joining_.clear();
        }
    } end{*this, i, kept, n};
    for (; i < n; ++i) {
        const uint32_t index = active_[i];
        const Record& r = At(index);
        if (r.Alive()) Advance(index, deltaTime, unscaledDeltaTime);
        // Asked again because Advance may have finished the tween, or a callback may have killed
        // it or its target.
        if (r.Alive())
            active_[kept++] = index;
        else
            Release(index);
    }
}

// Reads the start value and fixes the change towards the absolute end. Runs at launch, again when
// a delay ends, and from KillRecord when a waiting tween is completed.
void Tweens::Begin(uint32_t index) {
    Record& r = At(index);
    Extra& x = ExtraAt(index);
    switch (r.kind) {
        case TweenKind::Move:
            r.start = detail::ToVec4(r.transform->position());
            break;
        case TweenKind::LocalMove:
            r.start = detail::ToVec4(r.transform->localPosition());
            break;
        case TweenKind::Rotate:
            r.start = detail::ToVec4(r.transform->eulerAngles());
            break;
        case TweenKind::LocalRotate:
            r.start = detail::ToVec4(r.transform->localEulerAngles());
            break;
        case TweenKind::Scale:
            r.start = detail::ToVec4(r.transform->localScale());
            break;
        case TweenKind::ShakeRotation:
            // A shake has no start or change: its offsets are all applied to this base rotation.
            x.shakeBase = r.transform->localRotation();
            r.started = true;
            return;
        case TweenKind::Value:
        case TweenKind::BlendColor:
            r.started = true;  // before the getter, which may kill or restart this tween
            std::visit(
                [&r](auto& access) {
                    if constexpr (!std::is_same_v<std::decay_t<decltype(access)>, std::monostate>)
                        r.start = detail::ToVec4(access.get());
                },
                x.access);
            x.applied = r.start;
            break;
    }
    r.started = true;
    r.change = x.end - r.start;
}

void Tweens::Advance(uint32_t index, float deltaTime, float unscaledDeltaTime) {
    Record& r = At(index);
    const uint32_t generation = r.generation;
    float step = r.unscaled ? unscaledDeltaTime : deltaTime;
    if (!r.started) {
        // With 0.010 s of delay left and a 0.016 s step this gives -0.006, so the tween moves
        // 0.006 s in this same frame and loses no time.
        r.delayLeft -= step;
        if (r.delayLeft > 0.f) return;
        step = -r.delayLeft;  // the part of the frame after the delay ended
        r.delayLeft = 0.f;
        Begin(index);
        if (!StillLive(r, generation)) return;
    }
    // Comes before the division by duration, and before the pause check, so an instant tween ends
    // even when the step is 0.
    if (r.duration <= 0.f) {
        if (r.loops >= 0) {
            Finish(index);
        } else {
            // Endless and instant: one loop a frame, so that the frame still ends.
            ApplyAt(index, r.loopsDone, 1.f);
            if (StillLive(r, generation)) ++r.loopsDone;
        }
        return;
    }
    // Written as a negation so that a NaN step is turned away as well.
    if (!(step > 0.f)) return;  // paused: nothing moved
    r.elapsed += step;
    if (r.elapsed >= r.duration) {
        // With duration 0.5 and elapsed 1.2, two loops are crossed and 0.2 is left. For loops = 3
        // and none done before, the third loop goes on at t = 0.4; with one already done, the
        // tween finishes.
        const float whole = std::floor(r.elapsed / r.duration);
        if (r.loops >= 0 && r.loopsDone + int64_t(whole) >= r.loops) {
            Finish(index);
            return;
        }
        r.loopsDone += int64_t(whole);
        r.elapsed = std::max(0.f, r.elapsed - whole * r.duration);
    }
    ApplyAt(index, r.loopsDone, r.elapsed / r.duration);
}

void Tweens::Finish(uint32_t index) {
    Record& r = At(index);
    const uint32_t generation = r.generation;
    // Loop indexes start at 0, so three loops end at index 2; an endless tween ends its current
    // loop.
    ApplyAt(index, r.loops >= 0 ? std::max(r.loops, 1) - 1 : r.loopsDone, 1.f);
    if (!StillLive(r, generation)) return;  // the setter killed it
    Extra& x = ExtraAt(index);
    // Held in a local so the function stays alive while it runs, even if the callback steps the
    // service and the slot is released.
    std::function<void()> callback = std::move(x.onComplete);
    x.onComplete = nullptr;
    // Marked dead before the callback, so a Kill or Complete from inside it finds no live tween
    // and can't finish it twice.
    r.state = TweenState::Dead;
    ++r.generation;
    if (callback) callback();
}

void Tweens::ApplyAt(uint32_t index, int64_t loop, float t) {
    Record& r = At(index);
    t = Clamp01(t);
    if (r.kind == TweenKind::ShakeRotation) {
        Extra& x = ExtraAt(index);
        // Clamped again after easing, because an ease such as OutBack overshoots and the path
        // takes only 0 to 1.
        const Vec3 offset = x.shake.At(loop, Clamp01(Evaluate(r.ease, t)));
        r.transform->SetLocalRotation(x.shakeBase * Euler(offset));
        return;
    }
    const bool back = r.loopType == LoopType::Yoyo && (loop & 1) != 0;
    // Mirrors time, not the value: an odd yoyo loop at t = 0.25 evaluates the ease at 0.75,
    // retracing the way out exactly.
    const float eased = Evaluate(r.ease, back ? 1.f - t : t);
    Vec4 from = r.start;
    // With start 2 and change 3, loop 2 runs from 8 to 11.
    if (r.loopType == LoopType::Incremental) from += r.change * float(loop);
    Write(index, from + r.change * eased);
}

void Tweens::Write(uint32_t index, Vec4 value) {
    Record& r = At(index);
    switch (r.kind) {
        case TweenKind::Move:
            r.transform->SetPosition(Vec3(value));
            break;
        case TweenKind::LocalMove:
            r.transform->SetLocalPosition(Vec3(value));
            break;
        case TweenKind::Rotate:
            r.transform->SetEulerAngles(Vec3(value));
            break;
        case TweenKind::LocalRotate:
            r.transform->SetLocalEulerAngles(Vec3(value));
            break;
        case TweenKind::Scale:
            r.transform->SetLocalScale(Vec3(value));
            break;
        case TweenKind::ShakeRotation:
            break;  // ApplyAt writes shakes
        case TweenKind::Value:
            std::visit(
                [value](auto& access) {
                    using A = std::decay_t<decltype(access)>;
                    if constexpr (!std::is_same_v<A, std::monostate>) {
                        using T = std::decay_t<decltype(access.get())>;
                        access.set(detail::FromVec4<T>(value));
                    }
                },
                ExtraAt(index).access);
            break;
        case TweenKind::BlendColor: {
            Extra& x = ExtraAt(index);
            auto& access = std::get<detail::TweenAccess<Color>>(x.access);
            // Only the difference since the last write is added. From 0.2 to 1.0, an eased 0.5
            // gives 0.6 and adds 0.4; an eased 0.75 then gives 0.8 and adds 0.2.
            const Vec4 step = value - x.applied;
            x.applied = value;
            access.set(detail::FromVec4<Color>(detail::ToVec4(access.get()) + step));
            break;
        }
    }
}

void Tweens::SetDelay(Record& r, float seconds) {
    if (!(seconds >= 0.f)) {
        Log::Warning(
            fmt::format("A tween's delay must be 0 or more seconds (got {}); no delay", seconds),
            r.target.Get());
        seconds = 0.f;
    }
    if (r.elapsed > 0.f || r.loopsDone > 0) {
        Log::Warning(
            "Tween::SetDelay has no effect on a tween that has started moving; set the delay where "
            "the tween is made",
            r.target.Get());
        return;
    }
    r.delayLeft = seconds;
    // Launch has already read a start value; clearing this makes Advance wait and then read it
    // afresh.
    if (seconds > 0.f) r.started = false;
}

}  // namespace engine
