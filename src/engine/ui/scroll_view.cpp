// The clamping is done in screen pixels, where the viewport and the content
// can be compared whatever their anchors, pivots and parents' scales; the
// correction is turned back into anchored-position units through the content
// parent's scale.
//
// Motion, once a frame (OnLateFrame, after the EventSystem fed this frame's
// pointer moves): while dragging, the speed is the content's movement since
// the previous frame, smoothed over a few frames so that one uneven frame does
// not decide a fling. Let go, each axis either eases back toward its end
// (Elastic, past an end: a critically damped spring that starts with the
// glide's speed, so a glide into the end runs on a little and comes back) or
// glides, its speed falling by decelerationRate a second.
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// Below this speed (content units a second) a glide has stopped.
constexpr float kRestSpeed = 1.f;
// Within this distance (content units) of its end an easing list is there.
constexpr float kRestDistance = 0.1f;
// A finger held still this long before it lifts leaves no glide behind.
constexpr float kStillSeconds = 0.06f;

// How far `content` must move on one axis so that it covers `view`; a content
// shorter than the view lines up with the view's `pinMax` edge (or min edge).
float Correction(float contentMin, float contentMax, float viewMin, float viewMax, bool pinMax) {
    if (contentMax - contentMin <= viewMax - viewMin)
        return pinMax ? viewMax - contentMax : viewMin - contentMin;
    if (contentMax < viewMax) return viewMax - contentMax;
    if (contentMin > viewMin) return viewMin - contentMin;
    return 0.f;
}

// The rubber band: how far a list shows itself pulled when the finger is
// `beyond` units past the end of a `view` units long viewport. Gives nearly
// one for one at first and never reaches a whole viewport.
float Rubber(float beyond, float view) {
    if (!(view > 0.f)) return 0.f;
    const float give = (1.f - 1.f / (std::abs(beyond) * 0.55f / view + 1.f)) * view;
    return beyond < 0.f ? -give : give;
}

// A critically damped spring toward `target` taking about `smoothTime`
// seconds; `speed` carries over from frame to frame. Never passes the target.
float EaseToward(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(smoothTime, 1e-4f);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float pull = (speed + omega * change) * dt;
    speed = (speed - omega * pull) * decay;
    float next = target + (change + pull) * decay;
    if ((target - current > 0.f) == (next > target)) {
        next = target;
        speed = 0.f;
    }
    return next;
}

}  // namespace

RectTransform* ScrollView::viewportRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

UiRect ScrollView::ViewportScreenRect() const {
    RectTransform* v = viewportRect();
    return v ? v->ScreenRect() : UiRect{};
}

Vec2 ScrollView::PixelsPerUnit() const {
    RectTransform* c = content.Get();
    SceneObject* parent = c ? c->gameObject().parent() : nullptr;
    if (!parent) return Vec2(1.f);
    const Mat4& m = parent->transform().localToWorldMatrix();
    Vec2 s(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])));
    // A parent scaled to nothing cannot be scrolled; avoid dividing by zero.
    return Vec2(s.x > 0.f ? s.x : 1.f, s.y > 0.f ? s.y : 1.f);
}

Vec2 ScrollView::ViewportUnits() const {
    return ViewportScreenRect().size() / PixelsPerUnit();
}

Vec2 ScrollView::CorrectionAt(Vec2 anchored) const {
    RectTransform* c = content.Get();
    if (!c) return Vec2(0.f);
    Vec2 ppu = PixelsPerUnit();
    UiRect cr = c->ScreenRect();
    Vec2 shift = (anchored - c->anchoredPosition()) * ppu;
    cr.min += shift;
    cr.max += shift;
    UiRect vr = ViewportScreenRect();
    return Vec2(Correction(cr.min.x, cr.max.x, vr.min.x, vr.max.x, false) / ppu.x,
                Correction(cr.min.y, cr.max.y, vr.min.y, vr.max.y, true) / ppu.y);
}

Vec2 ScrollView::Overshoot() const {
    RectTransform* c = content.Get();
    if (!c) return Vec2(0.f);
    const Vec2 correction = CorrectionAt(c->anchoredPosition());
    return Vec2(horizontal ? -correction.x : 0.f, vertical ? -correction.y : 0.f);
}

void ScrollView::PlaceContent(Vec2 anchored) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Vec2 before = c->anchoredPosition();
    const Vec2 target(horizontal ? anchored.x : before.x, vertical ? anchored.y : before.y);
    if (target == before) return;
    c->SetAnchoredPosition(target);
    onValueChanged.Invoke(Vec2(horizontalNormalizedPosition(), verticalNormalizedPosition()));
}

void ScrollView::MoveContentTo(Vec2 anchored, bool moveX, bool moveY) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 before = c->anchoredPosition();
    const Vec2 correction = CorrectionAt(anchored);
    Vec2 target(moveX ? anchored.x + correction.x : before.x,
                moveY ? anchored.y + correction.y : before.y);
    if (target == before) return;
    c->SetAnchoredPosition(target);
    onValueChanged.Invoke(Vec2(horizontalNormalizedPosition(), verticalNormalizedPosition()));
}

float ScrollView::verticalNormalizedPosition() const {
    RectTransform* c = content.Get();
    if (!c) return 0.f;
    UiRect cr = c->ScreenRect(), vr = ViewportScreenRect();
    float range = cr.height() - vr.height();
    if (range <= 0.f) return 1.f;
    return Clamp01((vr.min.y - cr.min.y) / range);
}

float ScrollView::horizontalNormalizedPosition() const {
    RectTransform* c = content.Get();
    if (!c) return 0.f;
    UiRect cr = c->ScreenRect(), vr = ViewportScreenRect();
    float range = cr.width() - vr.width();
    if (range <= 0.f) return 0.f;
    return Clamp01((vr.min.x - cr.min.x) / range);
}

void ScrollView::SetVerticalNormalizedPosition(float v) {
    RectTransform* c = content.Get();
    if (!c) return;
    UiRect cr = c->ScreenRect(), vr = ViewportScreenRect();
    float range = cr.height() - vr.height();
    float wantMin = vr.min.y - Clamp01(v) * std::max(range, 0.f);
    if (range <= 0.f) wantMin = vr.max.y - cr.height();
    Vec2 at = c->anchoredPosition();
    at.y += (wantMin - cr.min.y) / PixelsPerUnit().y;
    velocity_.y = 0.f;
    MoveContentTo(at, false, true);
}

void ScrollView::SetHorizontalNormalizedPosition(float h) {
    RectTransform* c = content.Get();
    if (!c) return;
    UiRect cr = c->ScreenRect(), vr = ViewportScreenRect();
    float range = cr.width() - vr.width();
    float wantMin = vr.min.x - Clamp01(h) * std::max(range, 0.f);
    Vec2 at = c->anchoredPosition();
    at.x += (wantMin - cr.min.x) / PixelsPerUnit().x;
    velocity_.x = 0.f;
    MoveContentTo(at, true, false);
}

void ScrollView::BeginDrag(Vec2 screenPoint) {
    RectTransform* c = content.Get();
    if (!c) return;
    dragging_ = true;
    dragStartPointer_ = screenPoint;
    dragStartContent_ = c->anchoredPosition();
    // A finger that lands on a gliding list holds it where it is.
    velocity_ = Vec2(0.f);
    lastFrameContent_ = dragStartContent_;
    lastFrameKnown_ = true;
    stillFor_ = 0.f;
}

void ScrollView::Drag(Vec2 screenPoint) {
    if (!dragging_) return;
    const Vec2 wanted = dragStartContent_ + (screenPoint - dragStartPointer_) / PixelsPerUnit();
    if (movementType == ScrollMovement::Clamped) {
        MoveContentTo(wanted, horizontal, vertical);
        return;
    }
    // Past an end the list follows the finger less and less.
    const Vec2 correction = CorrectionAt(wanted);
    const Vec2 view = ViewportUnits();
    const Vec2 shown =
        wanted + correction - Vec2(Rubber(correction.x, view.x), Rubber(correction.y, view.y));
    PlaceContent(shown);
}

void ScrollView::EndDrag() {
    dragging_ = false;
    if (!inertia || stillFor_ >= kStillSeconds) velocity_ = Vec2(0.f);
}

void ScrollView::Scroll(Vec2 notches) {
    RectTransform* c = content.Get();
    if (!c || !std::isfinite(notches.x) || !std::isfinite(notches.y)) return;
    // Turning the wheel away moves the content down to show what is above.
    Vec2 move(-notches.x, -notches.y);
    if (horizontal && !vertical && move.x == 0.f) move.x = -move.y;
    const Vec2 at = c->anchoredPosition();
    if (horizontal) velocity_.x = 0.f;
    if (vertical) velocity_.y = 0.f;
    MoveContentTo(at + move * wheelStep, horizontal, vertical);
}

void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = Vec2(0.f);
    lastFrameKnown_ = false;
}

void ScrollView::OnLateFrame() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = world().time().unscaledDeltaTime;
    if (!(dt > 0.f)) return;
    const Vec2 now = c->anchoredPosition();
    if (dragging_) {
        if (inertia && lastFrameKnown_) {
            const Vec2 frameSpeed = (now - lastFrameContent_) / dt;
            velocity_ = LerpUnclamped(velocity_, frameSpeed, std::min(dt * 10.f, 1.f));
            stillFor_ = now == lastFrameContent_ ? stillFor_ + dt : 0.f;
        }
        lastFrameContent_ = now;
        lastFrameKnown_ = true;
        return;
    }
    if (velocity_ == Vec2(0.f) && Overshoot() == Vec2(0.f)) {
        lastFrameContent_ = now;
        lastFrameKnown_ = true;
        return;
    }

    const Vec2 correction = CorrectionAt(now);
    Vec2 next = now;
    const bool axes[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) {
            velocity_[a] = 0.f;
            continue;
        }
        if (movementType == ScrollMovement::Elastic && correction[a] != 0.f) {
            const float end = now[a] + correction[a];
            next[a] = EaseToward(now[a], end, velocity_[a], elasticity, dt);
            if (std::abs(end - next[a]) < kRestDistance) {
                next[a] = end;
                velocity_[a] = 0.f;
            }
        } else if (inertia && velocity_[a] != 0.f) {
            velocity_[a] *= std::pow(Clamp01(decelerationRate), dt);
            if (std::abs(velocity_[a]) < kRestSpeed) velocity_[a] = 0.f;
            next[a] += velocity_[a] * dt;
        } else {
            velocity_[a] = 0.f;
        }
    }
    if (movementType == ScrollMovement::Clamped) {
        // A glide stops dead at a hard end.
        const Vec2 stop = CorrectionAt(next);
        for (int a = 0; a < 2; ++a)
            if (stop[a] != 0.f) {
                next[a] += stop[a];
                velocity_[a] = 0.f;
            }
    }
    PlaceContent(next);
    lastFrameContent_ = c->anchoredPosition();
    lastFrameKnown_ = true;
}

}  // namespace engine
