// The popups' test fixture: a world with the game's popup templates and a
// device that records the addresses it is asked to open instead of starting a
// browser. Taps go through the event system onto the buttons where a finger
// would press them.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/device.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/pool_manager.h"
#include "game/ui/frame_show.h"
#include "game/ui/panel_confirm.h"
#include "game/ui/popup_templates.h"
#include "game/ui/store_page.h"

namespace popup_test {

using VariRivove::PoolManager;
using VariRivove::UI::FrameShow;
using VariRivove::UI::PanelConfirm;
using VariRivove::UI::PopupTemplates;
using VariRivove::UI::StorePage;

class PopupFixture : public ::testing::Test {
  protected:
    PopupFixture() {
        PopupTemplates::Register();
        device().SetLaunchBrowser(false);
    }

    engine::Device& device() { return world.Service<engine::Device>(); }
    engine::EventSystem& ui() { return world.Service<engine::EventSystem>(); }

    static engine::RectTransform& RectOf(engine::Component& c) {
        return *c.gameObject().GetComponent<engine::RectTransform>();
    }
    void Tap(const engine::Ref<engine::Button>& button) {
        ASSERT_TRUE(button) << "the popup has no such button";
        ui().TapCenterOf(RectOf(*button));
    }
    static bool Up(const engine::Ref<PanelConfirm>& panel) {
        return panel && panel->gameObject().activeInHierarchy();
    }
    // The popups on the popup canvas that a player can see.
    static int OpenCount() {
        engine::Canvas* canvas = FrameShow::canvasFrame();
        if (!canvas) return 0;
        int open = 0;
        for (size_t i = 0; i < canvas->gameObject().childCount(); ++i)
            open += canvas->gameObject().child(i).activeSelf() ? 1 : 0;
        return open;
    }

    engine::World world;
    engine::LogCapture log;
};

}  // namespace popup_test
