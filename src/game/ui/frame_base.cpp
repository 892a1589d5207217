// Hiding runs the frame's hide step once per showing: a flag set before the
// step and cleared when the frame is shown again, so a step that hides the
// frame itself, or a second close tap, is a no-op.
#include "game/ui/frame_base.h"

#include <utility>

#include "engine/core/scene_object.h"

namespace VariRivove::UI {

void FrameBase::OnCreate() {
    WireButtons();
}

// A designer may have put listeners on the buttons after the frame was made;
// the frame's own handlers win.
void FrameBase::OnFirstFrame() {
    WireButtons();
}

void FrameBase::WireButtons() {
    if (engine::Button* close = btnClose.Get()) {
        close->onClick.RemoveAllListeners();
        close->onClick.AddListener([self = engine::Ref<FrameBase>(this)] {
            if (self) self->OnButtonClose();
        });
    }
}

void FrameBase::OnButtonClose() {
    Hide();
}

bool FrameBase::IsHiddenOrHiding() const {
    return hiding_ || !gameObject().activeSelf();
}

void FrameBase::Hide() {
    if (IsHiddenOrHiding()) return;
    hiding_ = true;
    // Taken out before it runs, so that it runs once per showing even when it
    // asks for the frame to be hidden again.
    std::function<void()> step = std::exchange(actionHide, {});
    const engine::Ref<FrameBase> self(this);
    if (step) step();
    if (!self) return;
    hiding_ = false;
    gameObject().SetActive(false);
}

void FrameBase::Show(std::function<void()> actionClose) {
    actionHide = std::move(actionClose);
    hiding_ = false;
    ++showings_;
    gameObject().SetActive(true);
}

}  // namespace VariRivove::UI
