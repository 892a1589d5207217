// Canvas: the root of a UI tree, laid over the whole screen.
//
// Scale. The canvas is designed at a reference resolution (1080 x 1920 by
// default) and scaled to the screen by one factor, blending between fitting the
// width and fitting the height:
//
//     scaleFactor = (screenW / refW)^(1 - match) x (screenH / refH)^match
//
// (a blend of the two ratios in log space; match 0 fits the width, 1 the
// height, 0.5 the default splits the difference). The canvas then measures
// screen / scaleFactor reference units: on a screen of another aspect ratio one
// axis has more or fewer units than the reference, which stretched anchors
// absorb and corner-anchored widgets simply follow.
//
// Expand (scaleMode) takes the smaller of the two ratios instead, so that the
// canvas always measures at least the reference resolution on both axes: a
// layout made for the reference fits every screen shape whole, and the spare
// units on the longer axis go to stretched anchors and the space between
// corner-anchored widgets.
//
// Portrait column. A game made for portrait screens sets maxAspect (width /
// height, 0.75 for 3:4): on a screen wider than that the canvas lays out in a
// column of that shape, full height, in the middle of the screen, and scales
// to the column; narrower screens use the whole screen. A child of the root
// canvas whose RectTransform fills the screen (SetFillsScreen) lays out
// against the whole screen instead, so that backgrounds, shades and covers
// reach the sides beside the column.
//
// Screen coordinates are pixels, origin bottom-left, y up. A root canvas drives
// its own Transform (position at the screen centre, local scale scaleFactor),
// so that the world position of every UI object under it is its pivot in screen
// pixels. A canvas under another canvas is a nested canvas: it lays out like
// any RectTransform and only brings its own sortOrder.
//
// Order. Canvases are drawn and hit-tested by sortOrder (higher on top), then by
// creation order (later on top); inside a canvas, depth first, later siblings on
// top.
//
// Screen size: SetScreenSize when called (tests, a window layer of its own);
// otherwise the world's Input service when the world has one; otherwise the
// reference resolution's default, 1080 x 1920.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/behaviour.h"
#include "engine/math/vec.h"
#include "engine/ui/ui_rect.h"

namespace engine {

enum class CanvasScaleMode : uint8_t {
    MatchWidthOrHeight,  // the log-space blend of matchWidthOrHeight
    Expand,              // the smaller ratio: the reference always fits whole
};

class Canvas final : public Behaviour {
  public:
    static constexpr Vec2 kDefaultReferenceResolution{1080.f, 1920.f};

    Vec2 referenceResolution = kDefaultReferenceResolution;
    CanvasScaleMode scaleMode = CanvasScaleMode::MatchWidthOrHeight;
    // 0 fits the width, 1 the height; clamped to 0..1.
    float matchWidthOrHeight = 0.5f;
    // Widest shape laid out in (width / height); 0 or less: the whole screen.
    float maxAspect = 0.f;
    int sortOrder = 0;

    // Pins the screen size this canvas scales to. Sizes below 1 pixel are
    // refused with an error and change nothing.
    void SetScreenSize(int width, int height);
    // Back to the Input service's (or the default) screen size.
    void ClearScreenSize() { screenOverride_.reset(); }
    Vec2 screenSize() const;
    float scaleFactor() const;
    // The canvas rectangle in reference units (the column / scaleFactor).
    Vec2 size() const;
    // The whole screen in reference units (what a screen-filling child spans).
    Vec2 screenSizeInUnits() const;
    // The whole screen, in pixels.
    UiRect ScreenRect() const;
    // The part of the screen the canvas lays out in, in pixels (the whole
    // screen unless maxAspect keeps a column).
    UiRect ColumnRect() const;
    // The centred column of at most `maxAspect` (width / height) in a screen.
    static UiRect ColumnOf(Vec2 screen, float maxAspect);

    // No Canvas above it.
    bool isRootCanvas() const;
    // The outermost canvas of this one's tree (itself when it is a root).
    Canvas& rootCanvas();

    // Writes the root canvas's Transform for the current screen. Cheap when
    // nothing changed; queries and the EventSystem call it.
    void Refresh();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::optional<Vec2> screenOverride_;
};

}  // namespace engine
