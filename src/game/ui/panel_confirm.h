// PanelConfirm: the game's popup panel, as a question with two answers or as a
// notice with one button.
//
// The panel is a pooled copy of a template (see FrameShow): it is filled and
// shown, runs the answer of the button pressed, hides and goes back to the
// pool manager, which keeps it for the next popup of its template.
//
// Each showing gives exactly one answer. The first press runs its callback
// and hides the panel; presses after that, and presses after the panel was
// hidden some other way, run nothing. A copy going back to the pool lets go of
// its callbacks, so a reused panel never runs what an earlier caller asked.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ui/frame_base.h"

namespace VariRivove::UI {

class PanelConfirm : public FrameBase {
  public:
    // The confirming (or only) button; may be absent.
    engine::Ref<engine::Button> btnYes;
    // The declining button; may be absent (the notice has none).
    engine::Ref<engine::Button> btnNo;
    engine::Ref<engine::Text> txtContent;
    engine::Ref<engine::Text> txtTitle;
    // Run when btnYes / btnNo is pressed; may be empty.
    std::function<void()> actionYes;
    std::function<void()> actionNo;

    // Fills the panel as a question and shows it.
    void ShowConfirm(std::string title, std::string content, std::function<void()> YesAction,
                     std::function<void()> NoAction);
    // Fills the panel as a notice (its only answer is okAction) and shows it.
    void ShowNotice(std::string title, std::string content, std::function<void()> okAction);

    void OnButtonYes();
    void OnButtonNo();
    // Hides the panel and gives it back to the pool manager.
    void Hide() override;
    void WireButtons() override;

  private:
    void Fill(std::string title, std::string content);
    void Answer(std::function<void()> PanelConfirm::*action);
};

}  // namespace VariRivove::UI
