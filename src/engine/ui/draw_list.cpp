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
};

bool ClipsChildren(const SceneObject& o, const RectTransform* rt) {
    if (!rt) return false;
    if (auto* mask = o.GetComponent<RectMask>(); mask && mask->enabled()) return true;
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

void ApplyGroups(const SceneObject& o, CanvasGroup::Effect& effect) {
    auto* group = o.GetComponent<CanvasGroup>();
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
        if (!walkRoot && o.GetComponent<Canvas>()) return;

        auto* rt = o.GetComponent<RectTransform>();
        bool isRootCanvas = walkRoot && o.GetComponent<Canvas>() == &root_;
        Vec2 size = state.parent.size;
        Vec2 pivot(0.5f);
        if (rt) {
            size = rt->SyncTo(state.parent);
            if (!isRootCanvas) pivot = rt->pivot();
        } else if (isRootCanvas) {
            size = root_.size();
        }
        ApplyGroups(o, state.group);

        bool clips = ClipsChildren(o, rt);
        UiRect box;
        bool boxKnown = false;
        auto screenBox = [&]() -> const UiRect& {
            if (!boxKnown) {
                box = RectTransform::ScreenRectOf(o, size, pivot);
                boxKnown = true;
            }
            return box;
        };

        graphics_.clear();
        o.GetComponents(graphics_);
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

std::vector<UiDrawItem> CollectUi(World& world) {
    std::vector<UiDrawItem> out;
    CollectUi(world, out);
    return out;
}

}  // namespace engine
