// ScrollView: a window (the viewport) onto a larger content rectangle that a
// drag, a fling or the mouse wheel moves.
//
// The content is a RectTransform under the viewport; dragging moves its
// anchored position with the pointer along the enabled axes. How the ends
// behave is the movementType:
//   Clamped  the content always covers the viewport (content smaller than the
//            viewport stays pinned to the viewport's top / left); the list
//            stops hard at its ends.
//   Elastic  a drag may pull the content past an end, with a rubber band that
//            gives less the farther it goes (never more than one viewport);
//            let go, it eases back to the end in about `elasticity` seconds.
// With inertia on, a list let go while moving keeps gliding at the speed the
// finger had, slowing by decelerationRate (the share of its speed left after
// one second) until it stops; a glide that reaches an end eases back there
// (Elastic) or stops at it (Clamped). A finger that lands on a gliding list
// catches it; one held still before it lifts leaves no glide. Movement runs
// on unscaled time, so lists still move while the game's clock is slowed or
// stopped.
//
// The wheel (Scroll) moves the content by wheelStep units a notch, clamped to
// the ends and without a glide; a list that scrolls only sideways takes the
// ordinary up-down wheel as sideways.
//
// Normalized positions: vertical 1 shows the top of the content, 0 its bottom;
// horizontal 0 shows its left edge, 1 its right edge.
//
// Everything under the viewport is clipped to it for taps (and, through the
// draw items' clip rects, for drawing). A drag that starts on a button in the
// list and moves farther than the EventSystem's drag threshold becomes a
// scroll, and the button is not clicked. Drags need something to land on: give
// the viewport (or the content) a raycastTarget image, even a clear one.
//
// Data: the velocity (content units a second), the drag's start and the
// content's place at the end of the previous frame, from which a drag's
// speed is measured.
#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/vec.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class RectTransform;

enum class ScrollMovement : uint8_t { Clamped, Elastic };

class ScrollView final : public Behaviour {
  public:
    Ref<RectTransform> content;
    // Empty: the scroll view's own rectangle is the viewport.
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Clamped;
    // Roughly the seconds an Elastic list takes to ease back to its end.
    float elasticity = 0.1f;
    bool inertia = false;
    // The share of a glide's speed left after one second (0..1).
    float decelerationRate = 0.135f;
    // Content units one wheel notch moves.
    float wheelStep = 160.f;
    // Runs with (horizontal, vertical) normalized position after the content moved.
    UiEvent<Vec2> onValueChanged;

    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float h);

    RectTransform* viewportRect() const;
    UiRect ViewportScreenRect() const;
    bool isDragging() const { return dragging_; }
    // Content units a second; zero when the list rests.
    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = Vec2(0.f); }
    // How far the content lies past its ends (content units; zero when it
    // covers the viewport as it should).
    Vec2 Overshoot() const;

    // Driven by the EventSystem (and usable by a custom input layer).
    void BeginDrag(Vec2 screenPoint);
    void Drag(Vec2 screenPoint);
    void EndDrag();
    // Wheel notches: y up (the wheel turned away) shows more of the top, x
    // right more of the right.
    void Scroll(Vec2 notches);

  protected:
    void OnLateFrame() override;
    void OnDisable() override;

  private:
    // Moves the content's anchored position to `anchored` on the given axes,
    // corrected so that it covers the viewport.
    void MoveContentTo(Vec2 anchored, bool moveX, bool moveY);
    // Moves it exactly there on the enabled axes (no correction).
    void PlaceContent(Vec2 anchored);
    // The correction that would make content at `anchored` cover the
    // viewport, in content units, on both axes.
    Vec2 CorrectionAt(Vec2 anchored) const;
    // The viewport's size in content units.
    Vec2 ViewportUnits() const;
    // Screen pixels per unit of the content's anchored position, per axis.
    Vec2 PixelsPerUnit() const;

    bool dragging_ = false;
    Vec2 dragStartPointer_{0.f};
    Vec2 dragStartContent_{0.f};
    Vec2 velocity_{0.f};
    Vec2 lastFrameContent_{0.f};
    bool lastFrameKnown_ = false;
    // How long the dragged content has not moved.
    float stillFor_ = 0.f;
};

}  // namespace engine
