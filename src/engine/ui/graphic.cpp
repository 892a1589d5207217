/*
 * Looks up a graphic's rectangle afresh on each call, and latches its missing-rectangle warning.
 */
#include "engine/ui/graphic.h"

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

bool Graphic::WarnMissingRectOnce() {
    if (warnedMissingRect_) return false;
    // Never cleared, so later calls on this graphic return false.
    warnedMissingRect_ = true;
    return true;
}

}  // namespace engine
