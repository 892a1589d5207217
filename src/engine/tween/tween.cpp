// Tween handles: each setter finds the live record through the service's
// lifetime anchor and the slot's generation, so a handle that outlived its
// tween, or its whole world, changes nothing and reads inactive.
#include "engine/tween/tween.h"

#include "engine/tween/tween_record.h"
#include "engine/tween/tweens.h"

namespace engine {

Tweens* Tween::Service() const {
    detail::TweensLifetime* lifetime = service_.Get();
    return lifetime ? lifetime->owner : nullptr;
}

bool Tween::IsActive() const {
    Tweens* s = Service();
    return s && s->Live(index_, generation_);
}

Tween Tween::SetEase(Ease ease) const {
    if (Tweens* s = Service())
        if (auto* r = s->Live(index_, generation_)) r->ease = ease;
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (Tweens* s = Service())
        if (auto* r = s->Live(index_, generation_)) {
            r->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
            // A shake returns to its rest pose every loop; there is nothing to add up or mirror.
            r->loopType = r->kind == detail::TweenKind::ShakeRotation ? LoopType::Restart : type;
        }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (Tweens* s = Service())
        if (s->Live(index_, generation_)) s->ExtraAt(index_).onComplete = std::move(callback);
    return *this;
}

Tween Tween::SetUnscaled(bool unscaled) const {
    if (Tweens* s = Service())
        if (auto* r = s->Live(index_, generation_)) r->unscaled = unscaled;
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    if (Tweens* s = Service())
        if (auto* r = s->Live(index_, generation_)) s->SetDelay(*r, seconds);
    return *this;
}

void Tween::Kill(bool complete) const {
    if (Tweens* s = Service())
        if (s->Live(index_, generation_)) s->KillRecord(index_, complete);
}

void Tween::Complete() const {
    Kill(true);
}

}  // namespace engine
