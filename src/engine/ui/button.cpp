#include "engine/ui/button.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable && enabled() && gameObject().activeInHierarchy() &&
           CanvasGroup::EffectAt(gameObject()).interactable;
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    // Handlers read "the tapped button" from the selection (a shop row knows
    // which item it is that way), so select before the listeners run.
    world().Service<EventSystem>().SetCurrentSelectedObject(&gameObject());
    onClick.Invoke();
    return true;
}

}  // namespace engine
