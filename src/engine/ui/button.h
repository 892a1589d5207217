// Button: runs its listeners when tapped.
//
// A tap is a pointer going down and coming up over the button (on its own
// graphic or on a raycast graphic below it) without turning into a scroll-view
// drag on the way. The button needs a raycastTarget graphic on its object or
// below it to be hit at all.
#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/ui/ui_event.h"

namespace engine {

// The keys that tap a button in place of a finger, on a keyboard: Submit is
// Space or Enter (start, continue, confirm), Cancel is Escape (close, back);
// a lone OK answers both.
enum class ButtonKey : uint8_t { None, Submit, Cancel, SubmitAndCancel };

class Button final : public Behaviour {
  public:
    UiEvent<> onClick;
    // Off: taps on the button do nothing (and do not pass through it).
    bool interactable = true;
    // Which key taps it (see EventSystem::PressKey).
    ButtonKey key = ButtonKey::None;

    // Interactable, allowed by every CanvasGroup above, enabled, and on an
    // active object.
    bool IsInteractable() const;

    // What a tap does: makes the button the selected object and runs the
    // listeners. Does nothing (and returns false) when the button is not
    // interactable.
    bool Click();
};

}  // namespace engine
