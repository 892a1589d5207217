// Each button's handler is set by the panel itself (replacing whatever was on
// the button). An answer runs from a copy, since its callback may close or
// refill this pooled panel; the panel then hides, unless the callback filled
// it again with a new question. Hiding clears both answers and hands the
// panel back to the pool manager.
#include "game/ui/panel_confirm.h"

#include <utility>

#include "engine/core/scene_object.h"
#include "game/core/pool_manager.h"

namespace VariRivove::UI {

void PanelConfirm::WireButtons() {
    FrameBase::WireButtons();
    const engine::Ref<PanelConfirm> self(this);
    if (engine::Button* yes = btnYes.Get()) {
        yes->onClick.RemoveAllListeners();
        yes->onClick.AddListener([self] {
            if (self) self->OnButtonYes();
        });
    }
    if (engine::Button* no = btnNo.Get()) {
        no->onClick.RemoveAllListeners();
        no->onClick.AddListener([self] {
            if (self) self->OnButtonNo();
        });
    }
}

void PanelConfirm::Fill(std::string title, std::string content) {
    if (engine::Text* text = txtContent.Get()) text->text = std::move(content);
    if (engine::Text* text = txtTitle.Get()) text->text = std::move(title);
}

void PanelConfirm::ShowConfirm(std::string title, std::string content,
                               std::function<void()> YesAction, std::function<void()> NoAction) {
    actionYes = std::move(YesAction);
    actionNo = std::move(NoAction);
    Fill(std::move(title), std::move(content));
    Show({});
}

void PanelConfirm::ShowNotice(std::string title, std::string content,
                              std::function<void()> okAction) {
    actionYes = std::move(okAction);
    // A notice has one answer; a decline left from an earlier question on this
    // panel must not answer it.
    actionNo = nullptr;
    Fill(std::move(title), std::move(content));
    Show({});
}

void PanelConfirm::OnButtonYes() {
    Answer(&PanelConfirm::actionYes);
}

void PanelConfirm::OnButtonNo() {
    Answer(&PanelConfirm::actionNo);
}

void PanelConfirm::Answer(std::function<void()> PanelConfirm::*action) {
    if (IsHiddenOrHiding()) return;
    // Run from a copy: the callback may close or refill this panel, which
    // replaces the member while it would still be running.
    std::function<void()> run = this->*action;
    const engine::Ref<PanelConfirm> self(this);
    const unsigned showing = showings();
    if (run) run();
    // A callback that filled this panel again has asked a new question; that
    // one stays up.
    if (self && showings() == showing) Hide();
}

void PanelConfirm::Hide() {
    if (IsHiddenOrHiding()) return;
    const engine::Ref<PanelConfirm> self(this);
    FrameBase::Hide();
    if (!self || gameObject().activeSelf()) return;
    actionYes = nullptr;
    actionNo = nullptr;
    PoolManager::Recycle(this);
}

}  // namespace VariRivove::UI
