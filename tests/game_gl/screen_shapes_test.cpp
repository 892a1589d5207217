// Every screen shape, drawn: the home screen, a run and the win panel at
// 9:21, 9:20 and 9:16 phones, a 3:4 tablet and a landscape desktop window, through
// the real renderer into a hidden window. Each picture is checked on the
// laid-out rectangles of its UI tree (nothing leaves the screen, or the
// portrait column on a wide window; the pieces that must stand apart do) and
// on pixels where they are what shows a fault: the sides beside the column
// are the scene's background, and a resize is drawn at the new size.
//
// Set CHROMA_TEST_SHOTS to a folder to keep the pictures as PNG files.
// Skips with a message where no GL context can be had.
#include "shape_world.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/core/event_dispatcher.h"
#include "game/run/drag_player.h"
#include "game/scenes/chart.h"
#include "game/scenes/game_build_list.h"
#include "game/scenes/run_services.h"
#include "game/scenes/template_kit.h"

namespace {

using engine::UiRect;
using engine::Vec2;
using gltest::Layout;
using gltest::Near;
using gltest::Shape;
using gltest::ShapeWorld;

constexpr Shape kShapes[] = {
    {"phone 9:21", 360, 840},  {"phone 9:20", 360, 800},    {"phone 9:16", 540, 960},
    {"tablet 3:4", 768, 1024}, {"desktop 16:9", 1280, 720},
};

const Layout kHome{"HomeCanvas",
                   {"GameName", "Coins", "BigDisk", "Title", "Songs", "Bar", "Bar/Setting",
                    "Bar/Shop", "Bar/Video", "Bar/Daily", "Bar/Achieve"},
                   {{"GameName", "Coins"},
                    {"GameName", "BigDisk"},
                    {"Coins", "BigDisk"},
                    {"BigDisk", "Title"},
                    {"Title", "Songs"},
                    {"Songs", "Bar"},
                    {"Bar/Setting", "Bar/Shop"},
                    {"Bar/Shop", "Bar/Video"},
                    {"Bar/Video", "Bar/Daily"},
                    {"Bar/Daily", "Bar/Achieve"}}};

const Layout kRun{"Hud",
                  {"CoinIcon", "CoinText", "Score", "Stars", "HoldNDrag", "FirstTap/TapCaption",
                   "PauseButton", "Progress"},
                  {{"PauseButton", "Score"},
                   {"PauseButton", "Progress"},
                   {"Progress", "Score"},
                   {"CoinIcon", "Score"},
                   {"CoinText", "Score"},
                   {"Score", "Stars"},
                   {"Stars", "HoldNDrag"},
                   {"HoldNDrag", "FirstTap/TapCaption"}}};

const Layout kWin{
    "Hud",
    {"Score", "Stars", "WinPanel", "WinPanel/Title", "WinPanel/Song", "WinPanel/Coins",
     "WinPanel/CoinMark", "WinPanel/X2", "WinPanel/Replay", "WinPanel/Home"},
    {{"Stars", "WinPanel"},
     {"WinPanel/Title", "WinPanel/Song"},
     {"WinPanel/Song", "WinPanel/Coins"},
     {"WinPanel/Coins", "WinPanel/CoinMark"},
     {"WinPanel/Coins", "WinPanel/X2"},
     {"WinPanel/X2", "WinPanel/Replay"},
     {"WinPanel/X2", "WinPanel/Home"},
     {"WinPanel/Replay", "WinPanel/Home"}}};

class ScreenShapes : public ShapeWorld, public ::testing::WithParamInterface<Shape> {
  protected:
    void SetUp() override {
        shape = GetParam();
        ShapeWorld::SetUp();
    }
};

TEST_P(ScreenShapes, HomeFitsAndWideWindowsShowTheBackgroundOnTheSides) {
    ASSERT_TRUE(world->LoadSceneNow("Home"));
    world->RunFor(2.f);
    if (engine::SceneObject* daily = Find("DailyRewardCanvas")) daily->SetActive(false);
    world->Step();
    const engine::GlImage image = Shoot("home");
    CheckLayout(kHome);
    const engine::Color32 night{0x14, 0x18, 0x30, 255};
    CheckSides(image, &night);
    // The menu itself is drawn (the bar's panel is lighter than the night).
    const UiRect bar = RectOf("HomeCanvas/Bar");
    EXPECT_FALSE(Near(image.At(int(bar.min.x) + 20, int(bar.center().y)), night, 2));
}

TEST_P(ScreenShapes, RunAndWinPanelStayInTheColumnWithTheSkyBeside) {
    LoadSong();
    world->RunFor(0.5f);
    CheckLayout(kRun);
    // The hint and the caption stay clear of the ball waiting on the road.
    {
        const engine::Camera* camera = engine::Camera::main();
        ASSERT_TRUE(camera && DragPlayer::instance);
        const UiRect column = Column();
        const engine::Vec3 centre = DragPlayer::instance->transform().position();
        const float radius = DragPlayer::instance->transform().lossyScale().y * 0.5f;
        auto onScreen = [&](engine::Vec3 p) {
            const engine::Vec3 s = camera->WorldToScreenPoint(p, column.width(), column.height());
            return Vec2(s.x + column.min.x, s.y);
        };
        // The ball's outline, seen along the camera's view: up and down across it.
        const engine::Vec3 up = camera->transform().up() * radius;
        const Vec2 top = onScreen(centre + up);
        const Vec2 bottom = onScreen(centre - up);
        EXPECT_LT(top.y, RectOf("Hud/HoldNDrag").min.y) << "the hint covers the ball";
        EXPECT_GT(bottom.y, RectOf("Hud/FirstTap/TapCaption").max.y)
            << "the caption covers the ball";
    }
    world->Service<engine::EventSystem>().TapCenterOf(
        *Find("Hud/FirstTap")->GetComponent<engine::RectTransform>());
    world->RunFor(2.5f);
    const engine::GlImage run = Shoot("run");
    CheckSides(run, nullptr);
    // The road runs under the HUD's column: its middle is not the sky.
    const UiRect column = Column();
    EXPECT_FALSE(
        Near(run.At(int(column.center().x), shape.height / 4), run.At(2, shape.height / 4)));

    Observer::EventDispatcher::Instance().PostEvent(Observer::EventID::WinGame);
    world->RunFor(1.5f);
    const engine::GlImage win = Shoot("win");
    CheckLayout(kWin);
    CheckSides(win, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

using ScreenResize = ShapeWorld;

TEST_F(ScreenResize, AResizedWindowDrawsItsNextFrameLaidOutForTheNewSize) {
    ASSERT_TRUE(world->LoadSceneNow("Home"));
    world->RunFor(2.f);
    if (engine::SceneObject* daily = Find("DailyRewardCanvas")) daily->SetActive(false);
    world->Step();
    Shoot("resize_before");
    // The window becomes a landscape desktop one; no step in between.
    shape = {"desktop", 1280, 720};
    window_->SetSize(shape.width, shape.height);
    const engine::GlImage after = Shoot("resize_after");
    EXPECT_EQ(engine::Input::screenWidth(), 1280);
    EXPECT_EQ(engine::Input::screenHeight(), 720);
    CheckLayout(kHome);
    const engine::Color32 night{0x14, 0x18, 0x30, 255};
    CheckSides(after, &night);
    // The coin pill sits at the column's top right, not where a 360-wide
    // layout left it.
    const UiRect coins = RectOf("HomeCanvas/Coins");
    EXPECT_GT(coins.min.x, 640.f);
    EXPECT_FALSE(Near(after.At(int(coins.center().x), int(coins.center().y)), night, 2));
}

}  // namespace
