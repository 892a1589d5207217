// Button: runs its listeners when tapped.
//
// A tap is a pointer going down and coming up over the button (on its own
// graphic or on a raycast graphic below it) without turning into a scroll-view
// drag on the way. The button needs a raycastTarget graphic on its object or
// below it to be hit at all.
//
// Pressed look: while a finger that went down on the button is over it, the
// button and everything under it draw shrunk to pressedScale about the
// button's centre and darkened to pressedTint (a multiplier of their colour).
// The finger sliding off restores the look (sliding back shows it again), and
// so do lifting it, the press turning into a scroll, and the button going
// inactive. Only the drawing changes: taps still land on the full-size box,
// so the edge of a held button does not flicker in and out under the finger.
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
    // How the button draws while pressed (1 and 1: no pressed look).
    float pressedScale = 0.94f;
    float pressedTint = 0.82f;

    // A finger that went down on it is over it now.
    bool isPressed() const { return pressedBy_ > 0; }
    // The EventSystem's count of the fingers holding it down over it.
    void AddPress() { ++pressedBy_; }
    void RemovePress() {
        if (pressedBy_ > 0) --pressedBy_;
    }

    // Interactable, allowed by every CanvasGroup above, enabled, and on an
    // active object.
    bool IsInteractable() const;

    // What a tap does: makes the button the selected object and runs the
    // listeners. Does nothing (and returns false) when the button is not
    // interactable.
    bool Click();

  protected:
    void OnDisable() override { pressedBy_ = 0; }

  private:
    int pressedBy_ = 0;
};

}  // namespace engine
