// Every screen the player can meet, drawn once at a 9:16 phone: the boot
// screen, the home screen with each of its panels open (daily reward,
// settings, how to play, shop, achievements), the three popups, and a run
// rolling, paused, offering a continue, won and lost.
//
// Each picture is checked where a fault would show: an opened panel or popup
// covers the middle of the screen with its own window (the pixel there is no
// longer the home screen's), and its window stays whole on the screen. With
// CHROMA_TEST_SHOTS set the pictures are kept ("gallery_<screen>_540x960.png"),
// which is how a change of look is compared frame by frame.
#include <functional>
#include <string>

#include "engine/ui/event_system.h"
#include "game/core/event_dispatcher.h"
#include "game/ui/frame_show.h"
#include "game/ui/panel_confirm.h"
#include "shape_world.h"

namespace {

using engine::UiRect;
using gltest::Near;
using VariRivove::UI::FrameShow;
using VariRivove::UI::PanelConfirm;

class ScreenGallery : public gltest::ShapeWorld {
  protected:
    void SetUp() override {
        shape = {"phone 9:16", 540, 960};
        ShapeWorld::SetUp();
    }

    void Tap(const std::string& path) {
        engine::SceneObject* o = Find(path);
        ASSERT_NE(o, nullptr) << path;
        world->Service<engine::EventSystem>().TapCenterOf(
            *o->GetComponent<engine::RectTransform>());
    }

    // The window at `path` is drawn whole on the screen, over what `before`
    // showed at its middle.
    void CheckOpened(const engine::GlImage& before, const engine::GlImage& after,
                     const std::string& path) {
        const UiRect window = RectOf(path);
        EXPECT_FALSE(window.empty()) << path << " has no size";
        EXPECT_GE(window.min.x, -0.5f) << path;
        EXPECT_LE(window.max.x, float(shape.width) + 0.5f) << path;
        EXPECT_GE(window.min.y, -0.5f) << path;
        EXPECT_LE(window.max.y, float(shape.height) + 0.5f) << path;
        const int x = int(window.center().x);
        const int y = int(window.center().y);
        EXPECT_FALSE(Near(before.At(x, y), after.At(x, y), 2))
            << path << " opened, but the screen's middle did not change";
    }

    void LoadHome() {
        ASSERT_TRUE(world->LoadSceneNow("Home"));
        world->RunFor(2.f);
    }
};

TEST_F(ScreenGallery, BootShowsItsProgress) {
    ASSERT_TRUE(world->LoadSceneNow("Boot"));
    world->Step();
    Shoot("gallery_boot");
    // The loading screen is up: the name and the ring are laid out on it.
    EXPECT_FALSE(RectOf("BootCanvas/Loading/Name").empty());
    EXPECT_FALSE(RectOf("BootCanvas/Loading/Ring").empty());
    EXPECT_TRUE(Find("BootCanvas/Loading")->activeInHierarchy());
}

TEST_F(ScreenGallery, EveryHomePanelOpensOverTheHomeScreen) {
    LoadHome();
    // A first launch opens the calendar over the menu.
    engine::SceneObject* daily = Find("DailyRewardCanvas");
    ASSERT_NE(daily, nullptr);
    const bool dailyShown = daily->activeInHierarchy();
    const engine::GlImage withDaily = Shoot("gallery_first_launch");
    daily->SetActive(false);
    world->Step();
    const engine::GlImage home = Shoot("gallery_home");
    if (dailyShown) CheckOpened(home, withDaily, "DailyRewardCanvas/Backdrop/Window");

    struct Panel {
        const char* name;
        const char* button;
        const char* window;
        const char* close;
    };
    const Panel panels[] = {
        {"daily", "HomeCanvas/Bar/Daily", "DailyRewardCanvas/Backdrop/Window",
         "DailyRewardCanvas/Backdrop/Window/Close"},
        {"settings", "HomeCanvas/Bar/Setting", "HomeCanvas/SettingPanel/Window",
         "HomeCanvas/SettingPanel/Window/Close"},
        {"shop", "HomeCanvas/Bar/Shop", "HomeCanvas/ShopPanel/Window",
         "HomeCanvas/ShopPanel/Window/Close"},
        {"achievements", "HomeCanvas/Bar/Achieve", "HomeCanvas/AchievePanel/Window",
         "HomeCanvas/AchievePanel/Window/Close"},
    };
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.name);
        Tap(p.button);
        world->RunFor(1.f);
        CheckOpened(home, Shoot(std::string("gallery_") + p.name), p.window);
        if (std::string(p.name) == "settings") {
            Tap("HomeCanvas/SettingPanel/Window/HowToPlay");
            world->RunFor(1.f);
            CheckOpened(home, Shoot("gallery_howtoplay"),
                        "HomeCanvas/SettingPanel/HowToPlayPanel/Window");
            Tap("HomeCanvas/SettingPanel/HowToPlayPanel/Window/Close");
            world->RunFor(1.f);
        }
        Tap(p.close);
        world->RunFor(1.f);
    }
    // Closed again, the home screen is what it was.
    const engine::GlImage again = Shoot("gallery_home_again");
    const UiRect bar = RectOf("HomeCanvas/Bar");
    EXPECT_TRUE(Near(home.At(int(bar.center().x), int(bar.center().y)),
                     again.At(int(bar.center().x), int(bar.center().y)), 2));
}

TEST_F(ScreenGallery, EveryPopupOpensOverTheHomeScreen) {
    LoadHome();
    if (engine::SceneObject* daily = Find("DailyRewardCanvas")) daily->SetActive(false);
    world->Step();
    const engine::GlImage home = Shoot("gallery_popup_under");
    struct Popup {
        const char* name;
        std::function<PanelConfirm*()> open;
    };
    const Popup popups[] = {
        {"confirm", [] { return FrameShow::ShowConfirm("Use Coin", "Unlock this song?", {}, {}); }},
        {"notice", [] { return FrameShow::ShowNotice("No video", "Try again later.", {}); }},
        {"rate", [] { return FrameShow::ShowRatePopup({}, {}); }},
    };
    for (const Popup& p : popups) {
        SCOPED_TRACE(p.name);
        PanelConfirm* panel = p.open();
        ASSERT_NE(panel, nullptr);
        world->RunFor(1.f);
        const engine::GlImage shot = Shoot(std::string("gallery_popup_") + p.name);
        engine::SceneObject* window = panel->gameObject().Find("Window");
        ASSERT_NE(window, nullptr);
        const UiRect r = window->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_FALSE(Near(home.At(int(r.center().x), int(r.center().y)),
                          shot.At(int(r.center().x), int(r.center().y)), 2));
        engine::SceneObject* close = panel->gameObject().Find("Window/BtnYes");
        ASSERT_NE(close, nullptr);
        world->Service<engine::EventSystem>().TapCenterOf(
            *close->GetComponent<engine::RectTransform>());
        world->RunFor(1.f);
    }
}

TEST_F(ScreenGallery, ARunRollsPausesAndEnds) {
    LoadSong();
    world->RunFor(0.5f);
    Shoot("gallery_run_ready");
    Tap("Hud/FirstTap");
    world->RunFor(2.5f);
    const engine::GlImage rolling = Shoot("gallery_run");
    Tap("Hud/PauseButton");
    world->RunFor(0.5f);
    CheckOpened(rolling, Shoot("gallery_pause"), "Hud/PausePanel/Card");
    Tap("Hud/PausePanel/Card/Resume");
    // The count-in and a little rolling.
    world->RunFor(4.f);

    Observer::EventDispatcher::Instance().PostEvent(Observer::EventID::CountDown);
    world->RunFor(1.f);
    Shoot("gallery_continue");
    EXPECT_TRUE(Find("Hud/Countdown")->activeInHierarchy());
}

TEST_F(ScreenGallery, WinAndLosePanelsSlideIn) {
    struct End {
        const char* name;
        Observer::EventID event;
        const char* panel;
    };
    for (const End& e : {End{"win", Observer::EventID::WinGame, "Hud/WinPanel"},
                         End{"lose", Observer::EventID::LoseGame, "Hud/LosePanel"}}) {
        SCOPED_TRACE(e.name);
        world.reset();
        ShapeWorld::SetUp();
        LoadSong();
        world->RunFor(0.5f);
        Tap("Hud/FirstTap");
        world->RunFor(2.f);
        const engine::GlImage before = Shoot(std::string("gallery_before_") + e.name);
        Observer::EventDispatcher::Instance().PostEvent(e.event);
        world->RunFor(1.5f);
        CheckOpened(before, Shoot(std::string("gallery_") + e.name), e.panel);
    }
}

}  // namespace
