// RectTransform: where a UI object sits in its parent's rectangle.
//
// The standard anchor model. Anchors are fractions of the parent's rectangle:
// anchorMin = anchorMax is a point the object hangs from; when they differ on
// an axis the object stretches with the parent on that axis. The object's own
// size is (parent size x (anchorMax - anchorMin)) + sizeDelta, and
// anchoredPosition is where its pivot sits relative to the anchor reference
// point (the anchor point, or for stretched anchors the point of the anchor
// span picked by the pivot). offsetMin / offsetMax are the distances of the
// lower-left and upper-right corners from their anchors: another way to write
// the same anchoredPosition and sizeDelta.
//
// One position, two views. The object's Transform stays the scene transform:
// its local position is the pivot relative to the parent's pivot, in the
// parent's units, and under a Canvas the world position is the pivot in screen
// pixels (the canvas transform carries the screen scale). So position and
// scale tweens, pools placing objects by local position and coin flights
// between the world positions of two buttons all work on UI objects unchanged.
// The anchored position is the layout truth (it survives a change of screen or
// parent size); the Transform's local x/y follow it. When something else moves
// the Transform, the next query adopts the new place as the anchored position.
// Transform z, and rotation (which only the renderer applies), are left alone.
//
// When things update: every setter writes the Transform at once; every query
// (ScreenRect, anchoredPosition, size...) first brings this object and its
// ancestors up to date; and the EventSystem lays out every canvas at the start
// of each frame, so that a Transform read directly is never more than one
// parent-size change behind.
//
// A parent without a RectTransform lends its nearest rect ancestor's size,
// centred on its own origin. An object with no Canvas above it lays out against
// a zero-size rectangle at its parent's origin (it is not drawn anyway).
#pragma once

#include "engine/core/component.h"
#include "engine/math/vec.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;
class SceneObject;

class RectTransform final : public Component {
  public:
    // The parent's rectangle as a child lays out against it, in the parent's
    // local units, relative to the parent's pivot.
    struct ParentRect {
        Vec2 size{0.f};
        Vec2 pivot{0.5f};
    };

    Vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 v);
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 v);

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 v);
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 v);
    Vec2 offsetMin() const;
    void SetOffsetMin(Vec2 v);
    Vec2 offsetMax() const;
    void SetOffsetMax(Vec2 v);

    // On a child of a root canvas: lay out against the whole screen rather
    // than the canvas's portrait column (backgrounds, shades, covers that
    // should reach the sides). Elsewhere it changes nothing.
    bool fillsScreen() const { return fillsScreen_; }
    void SetFillsScreen(bool fills);

    // The object's Transform local scale (so scale tweens of the Transform show).
    Vec3 localScale() const;
    void SetLocalScale(Vec3 s);

    // The rectangle's size in its own local units (before its and its parents' scale).
    Vec2 size() const;
    // The local rectangle relative to the pivot: min = -pivot x size.
    UiRect rect() const;
    // The rectangle in screen pixels, through every parent up to the Canvas
    // (rotation ignored: the unrotated box around the rotated pivot).
    UiRect ScreenRect() const;
    bool Contains(Vec2 screenPoint) const { return ScreenRect().Contains(screenPoint); }

    // The outermost Canvas above (or on) this object; nullptr when there is none.
    Canvas* rootCanvas() const;

    // Engine internals (layout walks) -----------------------------------------
    // The rectangle a child lays out against when its parent holds `canvas`.
    static ParentRect CanvasRectFor(const Canvas& canvas, const SceneObject& child);
    // Brings the Transform in line with the anchored position against `parent`
    // (or adopts an outside move); returns this object's size.
    Vec2 SyncTo(const ParentRect& parent) const;
    // The rectangle this object lays out against, bringing every ancestor up
    // to date on the way.
    static ParentRect ResolveParentOf(const SceneObject& object);
    // The unrotated screen box of a local rect of `size` around the pivot of
    // `object`, whose Transform is up to date.
    static UiRect ScreenRectOf(const SceneObject& object, Vec2 size, Vec2 pivot);

  private:
    Vec2 AnchorReference(const ParentRect& parent) const;
    Vec2 Size(const ParentRect& parent) const;
    bool DrivenByCanvas() const;
    // Syncs against the current parent rect and returns it.
    ParentRect Sync() const;

    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    Vec2 sizeDelta_{100.f};
    bool fillsScreen_ = false;
    mutable Vec2 anchored_{0.f};
    // The anchor reference point and the local x/y last written to (or adopted
    // from) the Transform: a difference from them means a move to adopt or a
    // parent change to follow.
    mutable Vec2 reference_{0.f};
    mutable Vec2 written_{0.f};
    mutable bool bound_ = false;
};

}  // namespace engine
