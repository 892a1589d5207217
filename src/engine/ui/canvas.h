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

#include <optional>

#include "engine/core/behaviour.h"
#include "engine/math/vec.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas final : public Behaviour {
  public:
    static constexpr Vec2 kDefaultReferenceResolution{1080.f, 1920.f};

    Vec2 referenceResolution = kDefaultReferenceResolution;
    // 0 fits the width, 1 the height; clamped to 0..1.
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;

    // Pins the screen size this canvas scales to. Sizes below 1 pixel are
    // refused with an error and change nothing.
    void SetScreenSize(int width, int height);
    // Back to the Input service's (or the default) screen size.
    void ClearScreenSize() { screenOverride_.reset(); }
    Vec2 screenSize() const;
    float scaleFactor() const;
    // The canvas rectangle in reference units (screenSize / scaleFactor).
    Vec2 size() const;
    // The whole screen, in pixels.
    UiRect ScreenRect() const;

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
