// ScrollView: a window (the viewport) onto a larger content rectangle that a
// drag moves.
//
// The content is a RectTransform under the viewport; dragging moves its
// anchored position with the pointer along the enabled axes, clamped so that
// the content always covers the viewport (content smaller than the viewport
// stays pinned to the viewport's top / left). There is no inertia and no
// elastic overshoot: the list stops where the finger leaves it.
//
// Normalized positions: vertical 1 shows the top of the content, 0 its bottom;
// horizontal 0 shows its left edge, 1 its right edge.
//
// Everything under the viewport is clipped to it for taps (and, through the
// draw items' clip rects, for drawing). A drag that starts on a button in the
// list and moves farther than the EventSystem's drag threshold becomes a
// scroll, and the button is not clicked. Drags need something to land on: give
// the viewport (or the content) a raycastTarget image, even a clear one.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/vec.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class RectTransform;

class ScrollView final : public Behaviour {
  public:
    Ref<RectTransform> content;
    // Empty: the scroll view's own rectangle is the viewport.
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    // Runs with (horizontal, vertical) normalized position after the content moved.
    UiEvent<Vec2> onValueChanged;

    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float h);

    RectTransform* viewportRect() const;
    UiRect ViewportScreenRect() const;
    bool isDragging() const { return dragging_; }

    // Driven by the EventSystem (and usable by a custom input layer).
    void BeginDrag(Vec2 screenPoint);
    void Drag(Vec2 screenPoint);
    void EndDrag();

  private:
    // Moves the content's anchored position to `anchored` on the given axes,
    // corrected so that it covers the viewport.
    void MoveContentTo(Vec2 anchored, bool moveX, bool moveY);
    // Screen pixels per unit of the content's anchored position, per axis.
    Vec2 PixelsPerUnit() const;

    bool dragging_ = false;
    Vec2 dragStartPointer_{0.f};
    Vec2 dragStartContent_{0.f};
};

}  // namespace engine
