// PopupTemplates: the popup canvas and the three popup panels, built in code
// and registered in the resources under the names FrameShow loads.
//
// Designed at 1080 x 1920 reference units. Each panel fills the canvas with a
// dimmed backdrop that takes every tap, so nothing under a popup can be
// pressed while it is up, and centres a rounded white window on it: a round
// badge on the top edge, the title, the message (wrapped to the window's
// width) and pill-shaped buttons with their labels.
//   "PanelConfirm"  badge "?", buttons "No" and "Yes", a close button
//   "PanelNotice"   badge "!", a single "OK" button
//   "PanelRate"     a gold star badge and five stars, "Rate now" and
//                   "Later", a close button
// The popup canvas draws above every canvas of the game's scenes.
#pragma once

#include "engine/core/template.h"

namespace VariRivove::UI {

class PopupTemplates {
  public:
    PopupTemplates() = delete;

    // Above the HUD, the end screens and the home screen's canvases.
    static constexpr int kCanvasSortOrder = 100;

    static engine::TemplatePtr MakeCanvasFrame();
    static engine::TemplatePtr MakeConfirm();
    static engine::TemplatePtr MakeNotice();
    static engine::TemplatePtr MakeRate();
    // Registers the four under FrameShow's names in the current world's
    // resources (again replaces them).
    static void Register();
};

}  // namespace VariRivove::UI
