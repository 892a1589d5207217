// Layout is computed on demand, top-down along the parent chain: a child's
// size depends only on the RectTransform fields above it and the canvas size,
// never on positions, so one walk up and back down settles an object. The
// walk also writes every ancestor's Transform as it goes, which is what keeps
// world positions of UI objects honest between the EventSystem's per-frame
// layout passes.
#include "engine/ui/rect_transform.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

struct Resolved {
    RectTransform::ParentRect rect;
    bool underCanvas = false;
};

Resolved ResolveChain(const SceneObject& object) {
    const SceneObject* parent = object.parent();
    if (!parent) return {};
    Resolved above = ResolveChain(*parent);
    if (!above.underCanvas) {
        if (auto* canvas = parent->GetComponent<Canvas>()) {
            canvas->Refresh();
            return {RectTransform::CanvasRectFor(*canvas, object), true};
        }
    }
    if (auto* rt = parent->GetComponent<RectTransform>()) {
        Vec2 size = rt->SyncTo(above.rect);
        return {{size, rt->pivot()}, above.underCanvas};
    }
    // A plain object in the chain: its nearest rect ancestor's size, centred on it.
    return {{above.rect.size, Vec2(0.5f)}, above.underCanvas};
}

}  // namespace

RectTransform::ParentRect RectTransform::CanvasRectFor(const Canvas& canvas,
                                                       const SceneObject& child) {
    // The column is centred on the screen, so the whole screen shares its
    // centre (the canvas's pivot) and only the size differs.
    const auto* rt = child.GetComponent<RectTransform>();
    return {rt && rt->fillsScreen_ ? canvas.screenSizeInUnits() : canvas.size(), Vec2(0.5f)};
}

void RectTransform::SetFillsScreen(bool fills) {
    if (fills == fillsScreen_) return;
    world().NoteLayoutChange();
    Sync();
    fillsScreen_ = fills;
    Sync();
}

RectTransform::ParentRect RectTransform::ResolveParentOf(const SceneObject& object) {
    return ResolveChain(object).rect;
}

UiRect RectTransform::ScreenRectOf(const SceneObject& object, Vec2 size, Vec2 pivot) {
    const Mat4& m = object.transform().localToWorldMatrix();
    Vec2 localCentre = (Vec2(0.5f) - pivot) * size;
    Vec2 centre(m * Vec4(localCentre, 0.f, 1.f));
    Vec2 axisScale(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])));
    Vec2 half = glm::abs(size * axisScale) * 0.5f;
    return {centre - half, centre + half};
}

bool RectTransform::DrivenByCanvas() const {
    auto* canvas = gameObject().GetComponent<Canvas>();
    return canvas && canvas->isRootCanvas();
}

Vec2 RectTransform::AnchorReference(const ParentRect& parent) const {
    Vec2 parentMin = -parent.pivot * parent.size;
    Vec2 a0 = parentMin + anchorMin_ * parent.size;
    Vec2 a1 = parentMin + anchorMax_ * parent.size;
    return a0 + (a1 - a0) * pivot_;
}

Vec2 RectTransform::Size(const ParentRect& parent) const {
    return parent.size * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Vec2 RectTransform::SyncTo(const ParentRect& parent) const {
    if (DrivenByCanvas()) {
        auto* canvas = gameObject().GetComponent<Canvas>();
        canvas->Refresh();
        return canvas->size();
    }
    Transform& t = transform();
    Vec3 local = t.localPosition();
    Vec2 xy(local);
    Vec2 ref = AnchorReference(parent);
    if (!bound_ || xy != written_) {
        // First use, or someone moved the Transform (a tween, a pool, a
        // re-parent): where it stands now is the new anchored position.
        anchored_ = xy - ref;
        reference_ = ref;
        written_ = xy;
        bound_ = true;
    } else if (ref != reference_) {
        reference_ = ref;
        written_ = ref + anchored_;
        t.SetLocalPosition(Vec3(written_, local.z));
    }
    return Size(parent);
}

RectTransform::ParentRect RectTransform::Sync() const {
    ParentRect parent = ResolveParentOf(gameObject());
    SyncTo(parent);
    return parent;
}

Vec2 RectTransform::anchoredPosition() const {
    Sync();
    return DrivenByCanvas() ? Vec2(0.f) : anchored_;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    world().NoteLayoutChange();
    Sync();
    if (DrivenByCanvas()) return;
    anchored_ = v;
    written_ = reference_ + anchored_;
    Transform& t = transform();
    t.SetLocalPosition(Vec3(written_, t.localPosition().z));
}

void RectTransform::SetAnchorMin(Vec2 v) {
    SetAnchors(v, anchorMax_);
}
void RectTransform::SetAnchorMax(Vec2 v) {
    SetAnchors(anchorMin_, v);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (min != anchorMin_ || max != anchorMax_) world().NoteLayoutChange();
    Sync();
    anchorMin_ = min;
    anchorMax_ = max;
    Sync();
}

void RectTransform::SetPivot(Vec2 v) {
    if (v != pivot_) world().NoteLayoutChange();
    Sync();
    pivot_ = v;
    Sync();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    if (v != sizeDelta_) world().NoteLayoutChange();
    Sync();
    sizeDelta_ = v;
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDelta_ * pivot_;
}
Vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDelta_ * (Vec2(1.f) - pivot_);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 offset = v - offsetMin();
    world().NoteLayoutChange();
    sizeDelta_ -= offset;
    SetAnchoredPosition(anchored_ + offset * (Vec2(1.f) - pivot_));
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 offset = v - offsetMax();
    world().NoteLayoutChange();
    sizeDelta_ += offset;
    SetAnchoredPosition(anchored_ + offset * pivot_);
}

Vec3 RectTransform::localScale() const {
    return transform().localScale();
}
void RectTransform::SetLocalScale(Vec3 s) {
    transform().SetLocalScale(s);
}

Vec2 RectTransform::size() const {
    ParentRect parent = ResolveParentOf(gameObject());
    return SyncTo(parent);
}

UiRect RectTransform::rect() const {
    Vec2 s = size();
    return {-pivot_ * s, (Vec2(1.f) - pivot_) * s};
}

UiRect RectTransform::ScreenRect() const {
    Vec2 s = size();
    return ScreenRectOf(gameObject(), s, DrivenByCanvas() ? Vec2(0.5f) : pivot_);
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* root = nullptr;
    for (const SceneObject* o = &gameObject(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

}  // namespace engine
