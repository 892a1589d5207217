// The clamping is done in screen pixels, where the viewport and the content
// can be compared whatever their anchors, pivots and parents' scales; the
// correction is turned back into anchored-position units through the content
// parent's scale.
#include "engine/ui/scroll_view.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// How far `content` must move on one axis so that it covers `view`; a content
// shorter than the view lines up with the view's `pinMax` edge (or min edge).
float Correction(float contentMin, float contentMax, float viewMin, float viewMax, bool pinMax) {
    if (contentMax - contentMin <= viewMax - viewMin)
        return pinMax ? viewMax - contentMax : viewMin - contentMin;
    if (contentMax < viewMax) return viewMax - contentMax;
    if (contentMin > viewMin) return viewMin - contentMin;
    return 0.f;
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

void ScrollView::MoveContentTo(Vec2 anchored, bool moveX, bool moveY) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 before = c->anchoredPosition();
    Vec2 ppu = PixelsPerUnit();
    UiRect cr = c->ScreenRect();
    Vec2 shift = (anchored - before) * ppu;
    cr.min += shift;
    cr.max += shift;
    UiRect vr = ViewportScreenRect();
    Vec2 target = anchored;
    if (moveX)
        target.x += Correction(cr.min.x, cr.max.x, vr.min.x, vr.max.x, false) / ppu.x;
    else
        target.x = before.x;
    if (moveY)
        target.y += Correction(cr.min.y, cr.max.y, vr.min.y, vr.max.y, true) / ppu.y;
    else
        target.y = before.y;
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
    MoveContentTo(at, true, false);
}

void ScrollView::BeginDrag(Vec2 screenPoint) {
    RectTransform* c = content.Get();
    if (!c) return;
    dragging_ = true;
    dragStartPointer_ = screenPoint;
    dragStartContent_ = c->anchoredPosition();
}

void ScrollView::Drag(Vec2 screenPoint) {
    if (!dragging_) return;
    MoveContentTo(dragStartContent_ + (screenPoint - dragStartPointer_) / PixelsPerUnit(),
                  horizontal, vertical);
}

void ScrollView::EndDrag() {
    dragging_ = false;
}

}  // namespace engine
