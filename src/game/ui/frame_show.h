// FrameShow: opens the game's popups.
//
// Each popup is a copy of a template from the resources ("PanelConfirm",
// "PanelNotice", "PanelRate"), taken from the pool manager and laid over the
// whole screen on the shared popup canvas (a live copy of "CanvasFrame").
// The canvas belongs to the scene that was active when it was made and ends
// with it; the next popup makes a new one. The templates are loaded on the
// first popup and kept, each with a pool, so a closed popup is reused by the
// next one of its kind. Later popups lie over earlier ones.
//
// The canvas and templates are kept per world (the game has one; every test
// makes its own), so nothing one world loaded leaks into another.
//
// When a template or the canvas template is missing, or is not a popup, the
// popup is not shown, its callbacks never run and the error says which name
// to register (PopupTemplates::Register registers the game's own).
#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/world_service.h"
#include "engine/ui/canvas.h"
#include "game/ui/panel_confirm.h"

namespace VariRivove::UI {

class FrameShow {
  public:
    FrameShow() = delete;

    static constexpr const char* kCanvasFrame = "CanvasFrame";
    static constexpr const char* kPanelConfirm = "PanelConfirm";
    static constexpr const char* kPanelRate = "PanelRate";
    static constexpr const char* kPanelNotice = "PanelNotice";
    static constexpr const char* kRateTitle = "Rate us!";
    static constexpr const char* kRateContent = "Your rating helps us provide updates to the game!";

    // Each returns the popup it opened, or nullptr when it could not. The
    // panel is the popup's until one of its buttons is pressed; hold it as a
    // Ref, since the canvas (and the panel with it) ends with the scene.
    //
    // A question: YesAction or NoAction runs, before the popup goes, for the
    // button pressed; the close button runs neither. Both may be empty.
    static PanelConfirm* ShowConfirm(const std::string& title, const std::string& content,
                                     std::function<void()> YesAction,
                                     std::function<void()> NoAction);
    // A notice with one button, which runs okAction (may be empty) and closes.
    static PanelConfirm* ShowNotice(const std::string& title, const std::string& content,
                                    std::function<void()> okAction);
    // The rate-us request: rating opens the game's store page (StorePage) and
    // then runs rateAction; declining runs latterAction. Both may be empty.
    static PanelConfirm* ShowRatePopup(std::function<void()> rateAction,
                                       std::function<void()> latterAction);

    // What has been loaded so far; null until first needed.
    static engine::Canvas* canvasFrame();
    static engine::TemplatePtr panelConfirm();
    static engine::TemplatePtr panelRate();
    static engine::TemplatePtr panelNotice();

  private:
    struct Loaded final : engine::WorldService {
        explicit Loaded(engine::World& world) : WorldService(world) {}
        engine::Ref<engine::Canvas> canvasFrame;
        engine::TemplatePtr panelConfirm;
        engine::TemplatePtr panelRate;
        engine::TemplatePtr panelNotice;
    };
    static Loaded& Here();
    static Loaded* Find();
    // Makes the canvas when it is absent and loads the templates not yet
    // loaded.
    static void CheckInstance();
    static PanelConfirm* Place(const engine::TemplatePtr& recipe, const char* name,
                               const std::string& what);
};

}  // namespace VariRivove::UI
