// One depth-first walk per canvas. Each step passes down the parent rectangle
// (so layout is settled top-down in the same walk, O(n) for the whole UI), the
// clip rectangle and the CanvasGroup effect. A nested canvas is skipped by its
// parent's walk and walked in its own turn, starting from the state its
// ancestors give it.
#include "engine/ui/draw_list.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"

namespace engine {

namespace {

struct WalkState {
    RectTransform::ParentRect parent;
    UiRect clip;
    bool clipped = false;
    CanvasGroup::Effect group;
    // The pressed button above, if any (the outermost one decides).
    float pressScale = 1.f;
    Vec2 pressCentre{0.f};
    float pressTint = 1.f;
};

// What one object of the tree brings to the walk, found in one pass over its
// components (the first of each kind, as GetComponent would find it).
struct NodeParts {
    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
    CanvasGroup* group = nullptr;
    RectMask* mask = nullptr;
    Button* button = nullptr;
};

NodeParts PartsOf(const SceneObject& o, std::vector<Graphic*>& graphics) {
    NodeParts parts;
    graphics.clear();
    for (const auto& owned : o.components()) {
        Component* c = owned.get();
        if (c->IsDestroyed()) continue;
        if (auto* rt = ComponentAs<RectTransform>(c)) {
            if (!parts.rect) parts.rect = rt;
        } else if (auto* canvas = ComponentAs<Canvas>(c)) {
            if (!parts.canvas) parts.canvas = canvas;
        } else if (auto* group = ComponentAs<CanvasGroup>(c)) {
            if (!parts.group) parts.group = group;
        } else if (auto* mask = ComponentAs<RectMask>(c)) {
            if (!parts.mask) parts.mask = mask;
        } else if (auto* button = ComponentAs<Button>(c)) {
            if (!parts.button && button->enabled()) parts.button = button;
        } else if (auto* g = ComponentAs<Graphic>(c)) {
            graphics.push_back(g);
        }
    }
    return parts;
}

bool IsViewport(const SceneObject& o, const RectTransform* rt) {
    auto isViewportOf = [rt](const SceneObject* holder) {
        if (!holder) return false;
        std::vector<ScrollView*> views;
        holder->GetComponents(views);
        for (auto* v : views)
            if (v->enabled() && v->viewportRect() == rt) return true;
        return false;
    };
    return isViewportOf(&o) || isViewportOf(o.parent());
}

bool ClipsChildren(const SceneObject& o, const RectTransform* rt, const RectMask* mask) {
    if (!rt) return false;
    if (mask && mask->enabled()) return true;
    return IsViewport(o, rt);
}

bool ClipsChildren(const SceneObject& o, const RectTransform* rt) {
    return ClipsChildren(o, rt, rt ? o.GetComponent<RectMask>() : nullptr);
}

void ApplyGroups(CanvasGroup* group, CanvasGroup::Effect& effect) {
    if (!group || !group->enabled()) return;
    if (group->ignoreParentGroups) effect = {};
    effect.alpha *= group->alpha();
    effect.interactable = effect.interactable && group->interactable;
    effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts;
}

class Walker {
  public:
    Walker(Canvas& root, std::vector<UiDrawItem>& out, std::vector<Graphic*>& scratch)
        : root_(root), out_(out), graphics_(scratch) {}

    void Walk(SceneObject& o, WalkState state, bool walkRoot) {
        if (!o.activeInHierarchy()) return;
        // Filled here, drained below before the children are walked.
        const NodeParts parts = PartsOf(o, graphics_);
        if (!walkRoot && parts.canvas) return;
        // Its changes from now on tell the EventSystem that a layout is due.
        o.transform().SetWatched(true);

        RectTransform* rt = parts.rect;
        bool isRootCanvas = walkRoot && parts.canvas == &root_;
        if (rt && rt->fillsScreen() && o.parent() == &root_.gameObject())
            state.parent = RectTransform::CanvasRectFor(root_, o);
        Vec2 size = state.parent.size;
        Vec2 pivot(0.5f);
        if (rt) {
            size = rt->SyncTo(state.parent);
            if (!isRootCanvas) pivot = rt->pivot();
        } else if (isRootCanvas) {
            size = root_.size();
        }
        ApplyGroups(parts.group, state.group);

        bool clips = ClipsChildren(o, rt, parts.mask);
        UiRect box;
        bool boxKnown = false;
        auto screenBox = [&]() -> const UiRect& {
            if (!boxKnown) {
                box = RectTransform::ScreenRectOf(o, size, pivot);
                boxKnown = true;
            }
            return box;
        };

        if (parts.button && parts.button->isPressed() && state.pressScale == 1.f &&
            state.pressTint == 1.f) {
            state.pressScale = parts.button->pressedScale;
            state.pressTint = parts.button->pressedTint;
            state.pressCentre = screenBox().center();
        }

        for (Graphic* g : graphics_) {
            if (!g->enabled()) continue;
            if (!rt && !isRootCanvas) {
                if (g->WarnMissingRectOnce())
                    Log::Warning(
                        "UI graphic on '" + o.name +
                            "' has no RectTransform, so it is neither drawn nor tapped; add one "
                            "with AddComponent<RectTransform>()",
                        &o);
                continue;
            }
            const Mat4& m = o.transform().localToWorldMatrix();
            UiDrawItem item;
            item.graphic = g;
            item.object = &o;
            item.canvas = &root_;
            item.rect = screenBox();
            item.pivot = Vec2(m[3]);
            item.rotation = std::atan2(m[0][1], m[0][0]) * kRad2Deg;
            item.pixelScale = glm::length(Vec3(m[1]));
            item.clip = state.clip;
            item.clipped = state.clipped;
            item.color = g->color();
            item.color.a *= state.group.alpha;
            item.raycastable = g->raycastTarget && state.group.blocksRaycasts;
            item.interactable = state.group.interactable;
            item.pressScale = state.pressScale;
            item.pressCentre = state.pressCentre;
            item.pressTint = state.pressTint;
            out_.push_back(item);
        }

        if (clips) {
            state.clip = state.clip.Intersect(screenBox());
            state.clipped = true;
        }
        state.parent = {size, pivot};
        for (size_t i = 0; i < o.childCount(); ++i) Walk(o.child(i), state, false);
    }

  private:
    Canvas& root_;
    std::vector<UiDrawItem>& out_;
    // Shared scratch: each node fills and drains it before walking its children.
    std::vector<Graphic*>& graphics_;
};

// The state a canvas's walk starts from: the screen for a root canvas; for a
// nested one, whatever its ancestors' layout, masks and groups give it.
WalkState StartState(Canvas& canvas, Canvas& root) {
    WalkState state;
    state.clip = root.ScreenRect();
    if (&canvas == &root) {
        root.Refresh();
        return state;
    }
    SceneObject& o = canvas.gameObject();
    state.parent = RectTransform::ResolveParentOf(o);
    for (const SceneObject* a = o.parent(); a; a = a->parent()) {
        auto* rt = a->GetComponent<RectTransform>();
        if (ClipsChildren(*a, rt)) {
            state.clip = state.clip.Intersect(rt->ScreenRect());
            state.clipped = true;
        }
    }
    if (o.parent()) state.group = CanvasGroup::EffectAt(*o.parent());
    return state;
}

}  // namespace

void CollectUi(World& world, std::vector<UiDrawItem>& out) {
    out.clear();
    auto* events = world.FindService<EventSystem>();
    if (!events) return;
    for (Canvas* canvas : events->SortedCanvases()) {
        Canvas& root = canvas->rootCanvas();
        // Kept between calls so that collecting every frame does not allocate
        // (the UI is walked on the main thread only).
        static std::vector<Graphic*> scratch;
        Walker walker(root, out, scratch);
        walker.Walk(canvas->gameObject(), StartState(*canvas, root), true);
    }
}

void ApplyPressedLooks(std::vector<UiDrawItem>& items) {
    for (UiDrawItem& item : items) {
        if (item.pressScale == 1.f && item.pressTint == 1.f) continue;
        const float s = item.pressScale;
        const Vec2 c = item.pressCentre;
        item.rect = {c + (item.rect.min - c) * s, c + (item.rect.max - c) * s};
        item.pivot = c + (item.pivot - c) * s;
        item.pixelScale *= s;
        item.color.r *= item.pressTint;
        item.color.g *= item.pressTint;
        item.color.b *= item.pressTint;
        item.pressScale = item.pressTint = 1.f;
    }
}

std::vector<UiDrawItem> CollectUi(World& world) {
    std::vector<UiDrawItem> out;
    CollectUi(world, out);
    return out;
}

}  // namespace engine
