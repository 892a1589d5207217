// EventSystem's routing: pointers, the wheel, keys and the scripted taps, and
// the frame start that lays the UI out when due and reads Input. What lies
// under a point (the canvases, their layout, the hit test) is in
// event_system_hits.cpp.
//
// Pointer state is a small vector of the pointers that are down, each holding
// Refs to what it pressed: any of them may be destroyed by a listener between
// two events, and a Ref reads empty then. Listeners run last in each handler,
// after the state is settled, because they may feed pointers themselves (a
// scripted tap from inside a click) or tear the UI down.
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"

namespace engine {

namespace {

template <class T>
T* EnabledOn(const SceneObject& o) {
    std::vector<T*> found;
    o.GetComponents(found);
    for (T* t : found)
        if (t->enabled()) return t;
    return nullptr;
}

// What a press at or above `from` can reach, up to the root canvas: the nearest
// enabled Button or Slider, and the nearest ScrollView whose viewport holds the point.
struct Handlers {
    Button* button = nullptr;
    Slider* slider = nullptr;
    ScrollView* scroll = nullptr;
};

Handlers FindHandlers(SceneObject* from, Vec2 screen) {
    Handlers h;
    bool pressFound = false;
    for (SceneObject* o = from; o; o = o->parent()) {
        if (!pressFound) {
            if (auto* b = EnabledOn<Button>(*o)) {
                h.button = b;
                pressFound = true;
            } else if (auto* s = EnabledOn<Slider>(*o)) {
                h.slider = s;
                pressFound = true;
            }
        }
        if (!h.scroll)
            if (auto* v = EnabledOn<ScrollView>(*o); v && v->ViewportScreenRect().Contains(screen))
                h.scroll = v;
        if (auto* canvas = o->GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) break;
    }
    return h;
}

Button* ButtonAbove(SceneObject* from) {
    for (SceneObject* o = from; o; o = o->parent()) {
        if (auto* b = EnabledOn<Button>(*o)) return b;
        if (EnabledOn<Slider>(*o)) return nullptr;
    }
    return nullptr;
}

}  // namespace

EventSystem::EventSystem(World& world) : WorldService(world) {}

EventSystem& EventSystem::Current() {
    return World::Current().Service<EventSystem>();
}

EventSystem::PointerState* EventSystem::Find(int pointerId) {
    for (auto& p : pointers_)
        if (p.id == pointerId) return &p;
    return nullptr;
}

void EventSystem::Remove(int pointerId) {
    std::erase_if(pointers_, [pointerId](const PointerState& p) { return p.id == pointerId; });
}

void EventSystem::PointerDown(int pointerId, Vec2 screen) {
    itemsCurrent_ = false;
    // A second down without an up (a lost event): the first press is void.
    if (Find(pointerId)) PointerCancel(pointerId);

    PointerState state;
    state.id = pointerId;
    state.down = screen;
    Hit hit = HitAt(screen);
    Slider* slider = nullptr;
    if (hit.object) {
        state.threshold = dragThreshold * hit.canvas->scaleFactor();
        Handlers h = FindHandlers(hit.object, screen);
        state.scroll = h.scroll;
        // A finger landing on a gliding list stops it, and that is all it does:
        // the row under it is not pressed.
        const bool caught = h.scroll && h.scroll->velocity() != Vec2(0.f);
        if (caught) h.scroll->StopMovement();
        if (caught) {
        } else if (h.slider && h.slider->IsInteractable()) {
            slider = h.slider;
            state.slider = slider;
            selected_ = &slider->gameObject();
        } else if (h.button && h.button->IsInteractable()) {
            state.press = h.button;
            selected_ = &h.button->gameObject();
            ShowPress(state, true);
        }
    }
    pointers_.push_back(state);
    if (slider) slider->DragTo(screen);
}

void EventSystem::PointerMove(int pointerId, Vec2 screen) {
    PointerState* state = Find(pointerId);
    if (!state) return;
    if (Slider* slider = state->slider.Get()) {
        itemsCurrent_ = false;
        slider->DragTo(screen);
        return;
    }
    if (Button* pressed = state->press.Get()) {
        // Whether the finger is still over what it pressed decides the look.
        // A finger held on a button all run long (the first-tap button under
        // the steering finger) moves every frame, so the answer comes from the
        // items already laid out where they still hold: the frame's own layout
        // when it just ran, else the last one while nothing has moved (with
        // the tap flags that no layout tracks read live). A button hidden
        // since its press (that first-tap button, once the run is on) has no
        // item a fresh layout could give, so it needs none while no layout
        // is due either.
        Hit hit;
        bool exact = true;
        if (itemsCurrent_ && laidOutAt_ == world().layoutVersion() &&
            placedAt_ == world().placementVersion())
            hit = TopItemAt(screen);
        else if (!ItemsStale())
            hit = LiveTopItemAt(screen, exact);
        else if (!LayoutDue() && !pressed->gameObject().activeInHierarchy())
            hit = {};
        else
            exact = false;
        if (!exact) hit = HitAt(screen);
        // The raycast may have run a layout; the state vector is unchanged.
        ShowPress(*state, hit.object && ButtonAbove(hit.object) == pressed);
    }
    ScrollView* scroll = state->scroll.Get();
    if (!scroll) return;
    itemsCurrent_ = false;
    if (!state->scrolling) {
        if (Distance(screen, state->down) <= state->threshold) return;
        // From here on this pointer scrolls; the button under it is let go.
        state->scrolling = true;
        ShowPress(*state, false);
        state->press = nullptr;
        Vec2 down = state->down;
        scroll->BeginDrag(down);
    }
    scroll->Drag(screen);
}

void EventSystem::PointerUp(int pointerId, Vec2 screen) {
    itemsCurrent_ = false;
    PointerState* found = Find(pointerId);
    if (!found) return;
    ShowPress(*found, false);
    PointerState state = *found;
    Remove(pointerId);

    if (Slider* slider = state.slider.Get()) {
        slider->DragTo(screen);
        return;
    }
    if (state.scrolling) {
        if (ScrollView* scroll = state.scroll.Get()) {
            scroll->Drag(screen);
            scroll->EndDrag();
        }
        return;
    }
    Button* pressed = state.press.Get();
    if (!pressed) return;
    // Up over the same button: anything drawn over it since the press (a popup
    // that opened) takes the tap instead.
    Hit hit = HitAt(screen);
    if (hit.object && ButtonAbove(hit.object) == pressed) pressed->Click();
}

void EventSystem::PointerCancel(int pointerId) {
    itemsCurrent_ = false;
    PointerState* found = Find(pointerId);
    if (!found) return;
    ShowPress(*found, false);
    PointerState state = *found;
    Remove(pointerId);
    if (ScrollView* scroll = state.scroll.Get(); scroll && state.scrolling) scroll->EndDrag();
}

void EventSystem::ShowPress(PointerState& state, bool shown) {
    if (shown == state.pressShown) return;
    state.pressShown = shown;
    Button* b = state.press.Get();
    if (!b) return;
    if (shown)
        b->AddPress();
    else
        b->RemovePress();
}

ScrollView* EventSystem::Wheel(Vec2 screen, Vec2 notches) {
    const Hit hit = HitAt(screen);
    if (!hit.object) return nullptr;
    ScrollView* scroll = FindHandlers(hit.object, screen).scroll;
    if (scroll) scroll->Scroll(notches);
    return scroll;
}

void EventSystem::ReadWheel() {
    if (!world().FindService<Input>()) return;
    const Vec2 notches = Input::mouseScrollDelta();
    if (notches != Vec2(0.f)) Wheel(Input::mousePosition(), notches);
}

Ref<SceneObject> EventSystem::TapAt(Vec2 screen) {
    Ref<SceneObject> landed = Raycast(screen);
    PointerDown(kScriptPointer, screen);
    PointerUp(kScriptPointer, screen);
    return landed;
}

Ref<SceneObject> EventSystem::TapCenterOf(const RectTransform& target) {
    return TapAt(target.ScreenRect().center());
}

void EventSystem::DragAlong(Vec2 from, Vec2 to, int steps) {
    PointerDown(kScriptPointer, from);
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i)
        PointerMove(kScriptPointer, LerpUnclamped(from, to, float(i) / float(steps)));
    PointerUp(kScriptPointer, to);
}

void EventSystem::ReadInput() {
    auto* input = world().FindService<Input>();
    if (!input) return;
    // By index and by value: touches only change in Input's BeginFrame, but a
    // listener feeding Input must not leave us holding a stale reference.
    for (size_t i = 0; i < input->touches().size(); ++i) {
        const Touch t = input->touches()[i];
        switch (t.phase) {
            case TouchPhase::Began:
                PointerDown(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
                PointerMove(t.fingerId, t.position);
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                PointerUp(t.fingerId, t.position);
                break;
            case TouchPhase::Canceled:
                PointerCancel(t.fingerId);
                break;
        }
    }
}

Button* EventSystem::PressKey(ButtonKey key) {
    if (key != ButtonKey::Submit && key != ButtonKey::Cancel) return nullptr;
    // The buttons under the raycastable graphics, topmost first. Listed before
    // any is tried, because a raycast rebuilds the draw list.
    Collect();
    keyCandidates_.clear();
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->raycastable || !it->object) continue;
        Button* b = FindHandlers(it->object, it->rect.center()).button;
        const bool answers = b && (b->key == key || b->key == ButtonKey::SubmitAndCancel);
        if (!answers || !b->IsInteractable()) continue;
        if (std::none_of(keyCandidates_.begin(), keyCandidates_.end(),
                         [b](const Ref<Button>& c) { return c.Get() == b; }))
            keyCandidates_.emplace_back(b);
    }
    for (const Ref<Button>& candidate : keyCandidates_) {
        Button* b = candidate.Get();
        if (!b) continue;
        const RectTransform* rt = b->gameObject().GetComponent<RectTransform>();
        if (!rt) continue;
        const Vec2 centre = rt->ScreenRect().center();
        const Hit hit = HitAt(centre);
        if (!hit.object || FindHandlers(hit.object, centre).button != b) continue;
        PointerDown(kKeyPointer, centre);
        PointerUp(kKeyPointer, centre);
        return candidate.Get();
    }
    return nullptr;
}

void EventSystem::ReadKeys() {
    if (!world().FindService<Input>()) return;
    if (Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::Enter)) PressKey(ButtonKey::Submit);
    if (Input::GetKeyDown(Key::Escape)) PressKey(ButtonKey::Cancel);
}

void EventSystem::BeginFrame() {
    itemsCurrent_ = false;
    if (LayoutDue()) {
        LayoutNow();
        itemsCurrent_ = true;
    } else if (placedAt_ != world().placementVersion()) {
        // Only watched Transforms moved, so a layout would write no Transform
        // but a root canvas's own pose, which is put back here; and it would
        // take the moved places in as anchored positions, which is done here
        // for the objects moved. The items wait for the next hit test that
        // needs them.
        RefreshCanvases();
        TakeWatchedMoves(true);
    }
    if (readInputTouches) ReadInput();
    itemsCurrent_ = false;
    if (readInputKeys) ReadKeys();
    if (readInputWheel) ReadWheel();
}

}  // namespace engine
