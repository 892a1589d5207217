// FrameBase: a piece of the interface that is shown and hidden as one frame,
// with an optional close button and a step to run as it goes away.
//
// Hiding is safe to ask for more than once, and from inside the hide step
// itself: the step runs once per showing and the frame is hidden once, so a
// popup that closes itself from its own callback is not taken away twice.
#pragma once

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/ui/button.h"

namespace VariRivove::UI {

class FrameBase : public engine::Behaviour {
  public:
    // The frame's close button; may be absent.
    engine::Ref<engine::Button> btnClose;
    // Runs when the frame is hidden; Show sets it. May be empty.
    std::function<void()> actionHide;

    // Binds the frame's buttons to their handlers, dropping whatever else was
    // on them. Runs as the frame is created, so a tap on the very frame a popup
    // appears is already answered; running it again changes nothing.
    virtual void WireButtons();
    virtual void OnButtonClose();
    // Runs the hide step (when set) and hides the frame. Does nothing when the
    // frame is already hidden or being hidden.
    virtual void Hide();
    // Shows the frame and keeps `actionClose` as the hide step.
    virtual void Show(std::function<void()> actionClose);

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    // Hidden, or on its way out.
    bool IsHiddenOrHiding() const;
    // Counts the showings, so that a step can tell whether the frame was shown
    // again while it ran.
    unsigned showings() const { return showings_; }

  private:
    bool hiding_ = false;
    unsigned showings_ = 0;
};

}  // namespace VariRivove::UI
