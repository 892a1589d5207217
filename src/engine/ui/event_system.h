// EventSystem: the world's UI service. It routes pointers to widgets, keeps
// the selected object, knows the live canvases, and lays the UI out once a
// frame.
//
// Routing. A pointer lands on the topmost raycastable graphic under it
// (highest canvas sortOrder, then the later canvas, then later in depth-first
// draw order), clipped by scroll-view viewports and RectMasks. From that
// graphic's object the pointer goes up to the nearest enabled Button or Slider:
//   - a Button is pressed; the pointer coming up over the same button clicks it
//     (unless it is not interactable by then);
//   - a Slider jumps to the pointer and follows it until it comes up;
//   - with neither, the tap ends at the graphic: panels block what lies below.
// When the graphic sits inside a ScrollView's viewport, a pointer that moves
// farther than dragThreshold (reference pixels, scaled with the canvas) from
// where it went down becomes a scroll: the press is dropped and no click
// follows. A pointer that goes down on a list still gliding from a fling
// stops it and presses nothing.
//
// Input. Window layers and tests call PointerDown / PointerMove / PointerUp
// (each applies at once). When the world has an Input service the EventSystem
// also reads its touches at the start of every frame: its Order runs after
// Input's, so it sees that frame's touches. Feed one source or the other, not
// both, or each tap arrives twice.
//
// Pressed look. A button shows pressed (Button::isPressed) while a pointer
// that went down on it is over it: moving off lets the look go, moving back
// brings it back, and coming up, a cancel or the press turning into a scroll
// end it.
//
// Wheel. Input's mouseScrollDelta goes, once a frame, to the nearest enabled
// ScrollView above the topmost raycastable graphic under the mouse pointer
// (whose viewport holds the pointer): the list under the pointer scrolls, not
// the one beside it, and a panel over a list takes the wheel as it takes taps.
//
// Keys. Space or Enter taps the topmost Submit button, Escape the topmost
// Cancel button (Button::key), as a finger would tap its centre: only a button
// that such a tap would reach counts, so a popup's shade over a panel takes
// the key just as it takes a finger, and the popup's own button is the one
// pressed. Read from Input at the start of every frame (readInputKeys).
//
// Frame: BeginFrame lays every canvas out (so Transforms of UI objects follow a
// changed screen size), then routes Input's touches. The layout is skipped when
// it could change nothing: no canvas came or went or changed its screen or
// scaling, and the world's layoutVersion() has not moved since the last one
// (every object a layout visits is watched, so rect edits, activation and new
// components near them all count). Moves of watched Transforms alone (a score
// that pops, a text that rises) change where boxes land but no layout: the
// objects moved take their new places in as anchored positions, as the walk
// would have them do (World::watchedMoves), and the hit-test items are left
// stale until the next hit test that needs them collects them afresh.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world_service.h"
#include "engine/math/vec.h"
#include "engine/ui/draw_list.h"

namespace engine {

class Button;
enum class ButtonKey : uint8_t;
class Canvas;
class RectTransform;
class SceneObject;
class ScrollView;
class Slider;

class EventSystem final : public WorldService {
  public:
    // After Input (-1000), before the other services.
    static constexpr int kOrder = -900;
    // The pointer id TapAt and DragAlong use.
    static constexpr int kScriptPointer = -1;

    explicit EventSystem(World& world);

    // The current world's event system (made on first use).
    static EventSystem& Current();

    // In reference pixels; multiplied by the canvas scale factor.
    float dragThreshold = 10.f;
    // Read Input's touches each frame (when the world has an Input service).
    bool readInputTouches = true;
    // Read Input's Space, Enter and Escape each frame (PressKey).
    bool readInputKeys = true;
    // Read Input's mouse wheel each frame (Wheel at the mouse position).
    bool readInputWheel = true;

    // Pointer feed -------------------------------------------------------------
    void PointerDown(int pointerId, Vec2 screen);
    void PointerMove(int pointerId, Vec2 screen);
    void PointerUp(int pointerId, Vec2 screen);
    // The system took the pointer away: no click, a scroll just stops.
    void PointerCancel(int pointerId);
    // Wheel notches at a screen point: the scroll view under it scrolls.
    // Returns it (nullptr: nothing there scrolls).
    ScrollView* Wheel(Vec2 screen, Vec2 notches);

    // Scripted pointers (tests, the autoplay bot) -------------------------------
    // Down and up at one point; returns the object the tap landed on (the
    // topmost raycastable graphic's), empty when it hit no UI.
    Ref<SceneObject> TapAt(Vec2 screen);
    Ref<SceneObject> TapCenterOf(const RectTransform& target);
    // Down at `from`, `steps` moves along the line, up at `to`.
    void DragAlong(Vec2 from, Vec2 to, int steps = 8);

    // Taps the topmost interactable button answering that key (Submit or
    // Cancel) that a tap at its centre reaches; returns it (nullptr: none).
    Button* PressKey(ButtonKey key);
    // The pointer id PressKey taps with.
    static constexpr int kKeyPointer = -2;

    // The object of the topmost raycastable graphic at the point (nullptr: none).
    SceneObject* Raycast(Vec2 screen);
    bool IsPointerOverUi(Vec2 screen) { return Raycast(screen) != nullptr; }

    // The UI's currently selected object: the button (or slider) pressed last.
    SceneObject* currentSelectedObject() const { return selected_.Get(); }
    void SetCurrentSelectedObject(SceneObject* object) { selected_ = object; }

    // Brings every canvas's layout (and the Transforms under it) up to date.
    void LayoutNow();

    // Canvases (Canvas registers itself while enabled) --------------------------
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    // The enabled canvases on active objects, in draw order. Valid until the
    // next call.
    const std::vector<Canvas*>& SortedCanvases();

    int Order() const override { return kOrder; }
    void BeginFrame() override;

  private:
    struct PointerState {
        int id = 0;
        Vec2 down{0.f};
        float threshold = 0.f;
        Ref<Button> press;
        Ref<Slider> slider;
        Ref<ScrollView> scroll;
        bool scrolling = false;
        // The pressed look of `press` is on (this pointer counts in it).
        bool pressShown = false;
    };
    struct Hit {
        SceneObject* object = nullptr;
        Canvas* canvas = nullptr;
    };

    // What a canvas's scaling depends on, compared from frame to frame.
    struct CanvasLook {
        const Canvas* canvas = nullptr;
        Vec2 screen{0.f};
        Vec2 reference{0.f};
        float match = 0.f;
        float maxAspect = 0.f;
        uint8_t mode = 0;
        bool operator==(const CanvasLook&) const = default;
        static CanvasLook Of(const Canvas& c);
    };

    Hit HitAt(Vec2 screen);
    // The topmost raycastable item at `screen` in items_ as they stand.
    Hit TopItemAt(Vec2 screen) const;
    // The same over items_ from an earlier layout, with each item's tap flags
    // read live; `exact` false when that cannot match a new layout.
    Hit LiveTopItemAt(Vec2 screen, bool& exact) const;
    // Collects (and so lays out) every canvas, and notes what the layout saw.
    void Collect();
    // A layout could change a Transform (see the frame note above).
    bool LayoutDue();
    // LayoutDue, or watched Transforms moved since the items were collected.
    bool ItemsStale();
    // Puts each root canvas's pose back where its screen wants it.
    void RefreshCanvases();
    // Empties the world's watchedMoves(); with `adopt`, each moved object a
    // layout would reach first takes its new place in (as a layout would).
    void TakeWatchedMoves(bool adopt);
    // Whether a layout walk reaches `object` (active, under a canvas walked).
    bool ReachedByLayout(const SceneObject& object) const;
    PointerState* Find(int pointerId);
    void Remove(int pointerId);
    void ReadInput();
    void ReadKeys();
    void ReadWheel();
    static void ShowPress(PointerState& state, bool shown);

    std::vector<PointerState> pointers_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> sorted_;
    std::vector<UiDrawItem> items_;
    std::vector<Ref<Button>> keyCandidates_;
    Ref<SceneObject> selected_;
    std::vector<CanvasLook> looks_;
    uint64_t laidOutAt_ = 0;
    uint64_t placedAt_ = 0;
    bool canvasesChanged_ = true;
    // items_ were collected in this BeginFrame and nothing that could change
    // them has run since (only pointer moves over a pressed button have).
    bool itemsCurrent_ = false;
};

}  // namespace engine
