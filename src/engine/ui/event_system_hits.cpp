// EventSystem's side that knows what lies under a point: the registered
// canvases, their layout, and the topmost raycastable item.
//
// Collect lays every canvas out through the draw list (CollectUi) and keeps
// its items in draw order, so the hit test walks them from the last drawn;
// an item counts only inside its own rect and its clip. A layout is due only
// when a canvas came or went (or was destroyed without unregistering), when
// a canvas's screen or scaling changed (its CanvasLook), or when the world's
// layoutVersion() moved since the last one. The items are stale as well when
// its placementVersion() moved (a watched Transform moved, so boxes moved on
// the screen); they are collected again when a hit test needs them. Between
// layouts LiveTopItemAt reuses the items and reads the tap flags no layout
// tracks (raycastTarget, blocksRaycasts) live, giving up (exact false) where
// a group above the root canvas would make its answer differ from a fresh
// walk's.
#include "engine/ui/event_system.h"

#include <algorithm>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// Whether `item` takes taps now, read live: a Graphic's raycastTarget and a
// CanvasGroup's blocksRaycasts are plain fields that move no layout version.
// The same rule as the walk's, which starts at the root canvas; `exact` turns
// false for a group above it, where a nested canvas's walk would read more.
bool LiveRaycastable(const UiDrawItem& item, bool& exact) {
    if (!item.graphic->raycastTarget) return false;
    bool pastRoot = false;
    for (const SceneObject* o = item.object; o; o = o->parent()) {
        if (auto* group = o->GetComponent<CanvasGroup>(); group && group->enabled()) {
            if (pastRoot) {
                exact = false;
                return false;
            }
            if (!group->blocksRaycasts) return false;
            if (group->ignoreParentGroups) return true;
        }
        if (o == &item.canvas->gameObject()) pastRoot = true;
    }
    return true;
}

}  // namespace

EventSystem::CanvasLook EventSystem::CanvasLook::Of(const Canvas& c) {
    return {&c,          c.screenSize(),      c.referenceResolution, c.matchWidthOrHeight,
            c.maxAspect, uint8_t(c.scaleMode)};
}

void EventSystem::Register(Canvas& canvas) {
    Ref<Canvas> ref(canvas);
    if (std::find(canvases_.begin(), canvases_.end(), ref) == canvases_.end())
        canvases_.push_back(ref);
    canvasesChanged_ = true;
}

void EventSystem::Unregister(Canvas& canvas) {
    Ref<Canvas> ref(canvas);
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return c == ref || !c; });
    canvasesChanged_ = true;
}

const std::vector<Canvas*>& EventSystem::SortedCanvases() {
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    sorted_.clear();
    for (auto& ref : canvases_) {
        Canvas* c = ref.Get();
        if (c->enabled() && c->gameObject().activeInHierarchy()) sorted_.push_back(c);
    }
    // A handful of canvases: an insertion sort, which (unlike stable_sort)
    // needs no scratch buffer from the heap every frame.
    auto before = [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->InstanceId() < b->InstanceId();
    };
    for (size_t i = 1; i < sorted_.size(); ++i) {
        Canvas* c = sorted_[i];
        size_t j = i;
        for (; j > 0 && before(c, sorted_[j - 1]); --j) sorted_[j] = sorted_[j - 1];
        sorted_[j] = c;
    }
    return sorted_;
}

void EventSystem::LayoutNow() {
    Collect();
}

void EventSystem::Collect() {
    CollectUi(world(), items_);
    // Read after the walk: its own Transform writes are part of what it settled.
    laidOutAt_ = world().layoutVersion();
    placedAt_ = world().placementVersion();
    TakeWatchedMoves(false);
    canvasesChanged_ = false;
    looks_.clear();
    for (const Canvas* c : sorted_) looks_.push_back(CanvasLook::Of(*c));
}

bool EventSystem::LayoutDue() {
    if (canvasesChanged_ || laidOutAt_ != world().layoutVersion()) return true;
    // A canvas that went away without unregistering (destroyed with its scene).
    for (const Ref<Canvas>& ref : canvases_)
        if (!ref) return true;
    if (looks_.size() != sorted_.size()) return true;
    for (const CanvasLook& look : looks_) {
        const Canvas* c = look.canvas;
        if (CanvasLook::Of(*c) != look) return true;
    }
    return false;
}

bool EventSystem::ItemsStale() {
    return LayoutDue() || placedAt_ != world().placementVersion();
}

void EventSystem::RefreshCanvases() {
    for (Canvas* c : sorted_) c->Refresh();
}

bool EventSystem::ReachedByLayout(const SceneObject& object) const {
    if (!object.activeInHierarchy()) return false;
    // A canvas's walk stops at any other canvas, which is walked in its own
    // turn when it is enabled: the nearest one decides.
    for (const SceneObject* o = &object; o; o = o->parent())
        if (const Canvas* c = o->GetComponent<Canvas>())
            return std::find(sorted_.begin(), sorted_.end(), c) != sorted_.end();
    return false;
}

void EventSystem::TakeWatchedMoves(bool adopt) {
    std::vector<Ref<SceneObject>>& moves = world().watchedMoves();
    for (const Ref<SceneObject>& ref : moves) {
        SceneObject* o = ref.Get();
        if (!o) continue;
        o->transform().SetMoveNoted(false);
        if (!adopt || !ReachedByLayout(*o)) continue;
        // Brings it and its ancestors up to date, as the walk would.
        if (const RectTransform* rt = o->GetComponent<RectTransform>()) rt->size();
    }
    moves.clear();
}

EventSystem::Hit EventSystem::HitAt(Vec2 screen) {
    Collect();
    return TopItemAt(screen);
}

EventSystem::Hit EventSystem::LiveTopItemAt(Vec2 screen, bool& exact) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->rect.Contains(screen) || !it->clip.Contains(screen)) continue;
        const bool takes = LiveRaycastable(*it, exact);
        if (!exact) return {};
        if (takes) return {it->object, it->canvas};
    }
    return {};
}

EventSystem::Hit EventSystem::TopItemAt(Vec2 screen) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->raycastable && it->rect.Contains(screen) && it->clip.Contains(screen))
            return {it->object, it->canvas};
    return {};
}

SceneObject* EventSystem::Raycast(Vec2 screen) {
    return HitAt(screen).object;
}

}  // namespace engine
