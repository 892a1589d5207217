// PopupPopIn: the little entrance a popup makes each time it is shown: the
// backdrop dims in and the window grows from slightly small with a soft
// overshoot. It plays on real time, so a popup over a paused game still
// animates, and it never delays a tap: the buttons answer from the first
// frame, wherever the animation is.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/image.h"

namespace VariRivove::UI {

class PopupPopIn : public engine::Behaviour {
  public:
    // The dimmed full-screen backdrop, faded in to backdropAlpha.
    engine::Ref<engine::Image> backdrop;
    float backdropAlpha = 0.62f;
    // The window (this object's transform) starts at startScale.
    float startScale = 0.86f;
    float duration = 0.22f;

  protected:
    void OnEnable() override;
};

}  // namespace VariRivove::UI
