// The UI as a flat list, for the renderer and for pointer routing.
//
// CollectUi walks every enabled canvas of the world in draw order (sortOrder,
// then creation order; inside a canvas depth first, later siblings later) and
// gives one item per enabled Graphic on an active object: where it is on the
// screen, what clips it, its final colour. The renderer draws the items in
// order and needs no tree walk of its own. The walk also brings every
// RectTransform's Transform up to date (see rect_transform.h).
//
// Lifetime: the pointers in an item are valid until the UI tree next changes
// (an object destroyed, a component removed); collect again each frame.
#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Canvas;
class Graphic;
class SceneObject;
class World;

struct UiDrawItem {
    Graphic* graphic = nullptr;
    SceneObject* object = nullptr;
    // The root canvas the item belongs to.
    Canvas* canvas = nullptr;
    // The unrotated box in screen pixels.
    UiRect rect;
    // The screen point the box turns about, and by how much (degrees,
    // counter-clockwise). Taps ignore the rotation.
    Vec2 pivot{0.f};
    float rotation = 0.f;
    // Screen pixels per local unit: a Text's fontSize x pixelScale is its
    // height on screen.
    float pixelScale = 1.f;
    // What the item is clipped to (the screen, or a viewport / RectMask inside it).
    UiRect clip;
    bool clipped = false;
    // The graphic's colour with its alpha multiplied through the CanvasGroups above.
    Color color;
    // raycastTarget on, and no CanvasGroup above lets taps through.
    bool raycastable = false;
    // Every CanvasGroup above allows interaction.
    bool interactable = true;
    // Under a pressed button: drawn shrunk by pressScale about pressCentre and
    // its colour multiplied by pressTint (see Button). rect stays the laid-out
    // box, which is what taps and layout checks read.
    float pressScale = 1.f;
    Vec2 pressCentre{0.f};
    float pressTint = 1.f;
};

// Turns the laid-out boxes of items under a pressed button into the boxes
// they are drawn in (the renderer calls this on its own copy of the list).
void ApplyPressedLooks(std::vector<UiDrawItem>& items);

// Clears `out` and fills it (keeps its capacity: no allocation once warm).
void CollectUi(World& world, std::vector<UiDrawItem>& out);
std::vector<UiDrawItem> CollectUi(World& world);

}  // namespace engine
