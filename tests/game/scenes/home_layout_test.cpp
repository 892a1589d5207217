// The home screen's layout on every screen shape, laid out by the real
// scene: no piece covers another, a song card's parts stay inside the card,
// every panel fits the screen with its backdrop over all of it, and the song
// list answers the wheel and a flick until a panel opens over it.
#include <gtest/gtest.h>

#include <string>

#include "../ui_probe.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/scenes/game_build_list.h"

namespace {

using engine::SceneObject;

TEST(HomeLayout, NoPieceOfTheHomeScreenCoversAnotherOnAnyScreenShape) {
    struct Size {
        int width;
        int height;
    };
    // Phones of 9:16 and 9:20, a 3:4 tablet, a landscape desktop window.
    for (Size size :
         {Size{540, 960}, Size{1080, 1920}, Size{360, 800}, Size{768, 1024}, Size{1280, 720}}) {
        SCOPED_TRACE(size.width);
        engine::Log::SetStderrLevel(engine::LogLevel::Warning);
        engine::World world;
        world.Service<engine::Input>().SetScreenSize(size.width, size.height);
        GameBuildList::Register(world);
        ASSERT_TRUE(world.LoadSceneNow("Home"));
        world.RunFor(1.2f);
        auto rect = [&](const std::string& path) {
            return UiProbe::RectOf(world.activeScene(), "HomeCanvas/" + path);
        };
        auto apart = [&](const std::string& a, const std::string& b) {
            EXPECT_TRUE(rect(a).Intersect(rect(b)).empty()) << a << " covers " << b;
        };
        auto inside = [&](const std::string& inner, const std::string& outer) {
            const engine::UiRect i = rect(inner);
            const engine::UiRect o = rect(outer);
            EXPECT_EQ(i.Intersect(o), i) << inner << " runs out of " << outer;
        };
        // A landscape window keeps the menu in a portrait column in the middle.
        const engine::UiRect screen =
            engine::Canvas::ColumnOf(engine::Vec2(float(size.width), float(size.height)), 0.75f);
        for (const char* piece : {"Title", "BigDisk", "Songs", "Bar", "GameName", "Coins"})
            EXPECT_EQ(rect(piece).Intersect(screen), rect(piece)) << piece << " is off the screen";
        apart("GameName", "BigDisk");
        apart("Title", "BigDisk");
        apart("Title", "Songs");
        apart("Songs", "Bar");
        apart("GameName", "Coins");
        apart("BigDisk", "Coins");
        const std::string card = "Songs/Viewport/Content/Song1";
        for (const char* part : {"Name", "Disc", "Stars", "Best", "Play", "Price", "Unlock"})
            inside(card + "/" + part, card);
        apart(card + "/Play", card + "/Price");
        apart(card + "/Play", card + "/Unlock");
        apart(card + "/Disc", card + "/Unlock");
        // The coin offer's caption ("Use Coin", at its small designed size) reads
        // as large on screen as the price under the lock.
        auto glyphPixels = [&](const std::string& path) {
            SceneObject* o = world.activeScene().Find("HomeCanvas/" + path);
            if (!o || !o->GetComponent<engine::Text>()) return 0.f;
            const auto* rt = o->GetComponent<engine::RectTransform>();
            return o->GetComponent<engine::Text>()->fontSize * rt->ScreenRect().height() /
                   rt->rect().height();
        };
        EXPECT_GE(glyphPixels(card + "/Unlock/Text") + 1e-3f, glyphPixels(card + "/Price"));
        engine::Log::SetStderrLevel(engine::LogLevel::Info);
    }
}

// The song list under a player's hands on the real home screen: the mouse
// wheel over it, a quick flick, and the settings panel over it.
TEST(HomeLists, TheWheelAndAFlickMoveTheSongListAndAPanelOverItStopsBoth) {
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    engine::World world;
    world.Service<engine::Input>().SetScreenSize(540, 960);
    GameBuildList::Register(world);
    ASSERT_TRUE(world.LoadSceneNow("Home"));
    world.RunFor(1.6f);
    auto rect = [&](const std::string& path) {
        return UiProbe::RectOf(world.activeScene(), "HomeCanvas/" + path);
    };
    auto contentTop = [&] { return rect("Songs/Viewport/Content").max.y; };
    engine::ScriptedInput& script = world.Service<engine::Input>().script();
    const float top = contentTop();
    const engine::Vec2 overList = rect("Songs").center();

    // One notch toward the player shows one more card (230 units, half-size pixels).
    script.Wheel(overList, {0, -1});
    world.Step();
    EXPECT_NEAR(contentTop(), top + 115.f, 0.01f);
    // The wheel over the bar leaves the list alone.
    script.Wheel(rect("Bar").center(), {0, -1});
    world.Step();
    EXPECT_NEAR(contentTop(), top + 115.f, 0.01f);
    script.Wheel(overList, {0, 3});
    world.Step();
    EXPECT_NEAR(contentTop(), top, 0.01f);

    // A flick up glides on after the finger lifts and comes to rest at the end.
    script.Drag(overList - engine::Vec2(0, 60), overList + engine::Vec2(0, 60), 4);
    world.RunFor(0.1f);
    const float lifted = contentTop();
    world.RunFor(3.f);
    EXPECT_GT(contentTop(), lifted);
    const engine::UiRect view = rect("Songs/Viewport");
    EXPECT_NEAR(rect("Songs/Viewport/Content").min.y, view.min.y, 0.5f)
        << "the glide ends at the last song";

    // With the settings open, the panel takes the wheel and the drag.
    world.Service<engine::EventSystem>().TapCenterOf(
        *world.activeScene().Find("HomeCanvas/Bar/Setting")->GetComponent<engine::RectTransform>());
    world.RunFor(0.5f);
    const float resting = contentTop();
    script.Wheel(overList, {0, 2});
    script.Drag(overList, overList - engine::Vec2(0, 200), 4, 1);
    world.RunFor(1.f);
    EXPECT_FLOAT_EQ(contentTop(), resting);
    engine::Log::SetStderrLevel(engine::LogLevel::Info);
}

// Each panel the bar opens shows its whole window inside the screen (or a
// landscape window's column), and covers the whole screen behind it.
TEST(HomeLayout, EveryPanelFitsEveryScreenShape) {
    struct Size {
        int width;
        int height;
    };
    struct Panel {
        const char* button;
        const char* panel;
        const char* close;
    };
    const Panel panels[] = {
        {"Bar/Setting", "SettingPanel", "SettingPanel/Window/Close"},
        {"Bar/Shop", "ShopPanel", "ShopPanel/Window/Close"},
        {"Bar/Achieve", "AchievePanel", "AchievePanel/Window/Close"},
    };
    for (Size size : {Size{360, 840}, Size{540, 960}, Size{768, 1024}, Size{1280, 720}}) {
        SCOPED_TRACE(size.width);
        engine::Log::SetStderrLevel(engine::LogLevel::Warning);
        engine::World world;
        world.Service<engine::Input>().SetScreenSize(size.width, size.height);
        GameBuildList::Register(world);
        ASSERT_TRUE(world.LoadSceneNow("Home"));
        world.RunFor(1.6f);
        auto rect = [&](const std::string& path) {
            return UiProbe::RectOf(world.activeScene(), "HomeCanvas/" + path);
        };
        const engine::Vec2 screenSize(float(size.width), float(size.height));
        const engine::UiRect column = engine::Canvas::ColumnOf(screenSize, 0.75f);
        for (const Panel& p : panels) {
            SCOPED_TRACE(p.panel);
            world.Service<engine::EventSystem>().TapCenterOf(
                *world.activeScene()
                     .Find(std::string("HomeCanvas/") + p.button)
                     ->GetComponent<engine::RectTransform>());
            world.RunFor(0.5f);
            const engine::UiRect window = rect(std::string(p.panel) + "/Window");
            EXPECT_GE(window.min.x, column.min.x - 0.5f);
            EXPECT_LE(window.max.x, column.max.x + 0.5f);
            EXPECT_GE(window.min.y, -0.5f);
            EXPECT_LE(window.max.y, screenSize.y + 0.5f);
            const engine::UiRect behind = rect(p.panel);
            EXPECT_LE(behind.min.x, 0.5f);
            EXPECT_GE(behind.max.x, screenSize.x - 0.5f);
            EXPECT_LE(behind.min.y, 0.5f);
            EXPECT_GE(behind.max.y, screenSize.y - 0.5f);
            world.Service<engine::EventSystem>().TapCenterOf(
                *world.activeScene()
                     .Find(std::string("HomeCanvas/") + p.close)
                     ->GetComponent<engine::RectTransform>());
            world.RunFor(0.5f);
        }
        engine::Log::SetStderrLevel(engine::LogLevel::Info);
    }
}

}  // namespace
