/*
 * Folds the enabled CanvasGroups from an object up through its ancestors into one effect.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/scene_object.h"

namespace engine {

CanvasGroup::Effect CanvasGroup::EffectAt(const SceneObject& object) {
    Effect effect;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        auto* group = o->GetComponent<CanvasGroup>();
        if (!group || !group->enabled()) continue;
        effect.alpha *= group->alpha();
        effect.interactable = effect.interactable && group->interactable;
        effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts;
        // Checked last, so this group's own values still count; a disabled group never stops the
        // climb.
        if (group->ignoreParentGroups) break;
    }
    return effect;
}

}  // namespace engine
