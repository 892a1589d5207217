// Canvas: the scale to the screen, where the screen size comes from, and the
// Input service's touches reaching widgets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "ui_test_fixture.h"

namespace engine {
namespace {

using ui_test::ClickCounter;

struct ScaleCase {
    Vec2 screen;
    float match;
    float expected;
};

TEST(UiCanvas, ScaleBlendsWidthAndHeightRatiosInLogSpace) {
    const ScaleCase cases[] = {
        {{1080, 1920}, 0.5f, 1.f},
        {{540, 960}, 0.5f, 0.5f},
        {{2160, 3840}, 0.5f, 2.f},
        {{1080, 2400}, 0.f, 1.f},
        {{1080, 2400}, 1.f, 1.25f},
        {{1080, 2400}, 0.5f, std::sqrt(1.25f)},
        {{1440, 1920}, 0.5f, std::sqrt(1440.f / 1080.f)},
        {{1440, 1920}, 2.f, 1.f},  // match is clamped to 0..1
    };
    World world;
    auto& canvas = world.CreateObject("c").AddComponent<Canvas>();
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + " match " +
                     std::to_string(c.match));
        canvas.SetScreenSize(int(c.screen.x), int(c.screen.y));
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-5f);
        EXPECT_NEAR(canvas.size().x * canvas.scaleFactor(), c.screen.x, 1e-2f);
        EXPECT_NEAR(canvas.size().y * canvas.scaleFactor(), c.screen.y, 1e-2f);
    }
}

TEST(UiCanvas, BadSizesAreRefusedAndChangeNothing) {
    World world;
    LogCapture log;
    auto& canvas = world.CreateObject("c").AddComponent<Canvas>();
    EXPECT_EQ(canvas.screenSize(), Vec2(1080, 1920));
    canvas.SetScreenSize(720, 1280);
    canvas.SetScreenSize(0, 1280);
    EXPECT_TRUE(log.Contains("at least 1 x 1", LogLevel::Error));
    EXPECT_EQ(canvas.screenSize(), Vec2(720, 1280));
    // A zero reference resolution would divide by zero: the default stands in.
    canvas.referenceResolution = {0, 0};
    EXPECT_NEAR(canvas.scaleFactor(), 720.f / 1080.f, 1e-5f);
}

TEST(UiCanvas, ScreenSizeComesFromInputUnlessPinned) {
    World world;
    Input& input = world.Service<Input>();
    input.SetScreenSize(540, 960);
    auto& canvas = world.CreateObject("c").AddComponent<Canvas>();
    EXPECT_EQ(canvas.screenSize(), Vec2(540, 960));
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
    canvas.SetScreenSize(1080, 1920);
    EXPECT_EQ(canvas.screenSize(), Vec2(1080, 1920));
    canvas.ClearScreenSize();
    EXPECT_EQ(canvas.screenSize(), Vec2(540, 960));
}

TEST(UiInputTouches, InputTouchesAreRoutedAtTheStartOfEachFrame) {
    World world;
    Input& input = world.Service<Input>();
    input.SetScreenSize(540, 960);
    SceneObject& canvasObject = world.CreateObject("canvas");
    canvasObject.AddComponent<Canvas>();
    SceneObject& b = canvasObject.CreateChild("button");
    b.AddComponent<RectTransform>().SetSizeDelta({300, 150});
    b.AddComponent<Image>();
    ClickCounter clicks;
    clicks.Attach(b.AddComponent<Button>());

    input.OnPointerDown(1, {270, 480});
    world.Step();
    EXPECT_EQ(clicks.clicks, 0);
    input.OnPointerMove(1, {280, 490});
    world.Step();
    input.OnPointerUp(1, {280, 490});
    world.Step();
    EXPECT_EQ(clicks.clicks, 1);

    // A finger the system takes away is no tap.
    input.OnPointerDown(2, {270, 480});
    world.Step();
    input.OnPointerCancel(2);
    world.Step();
    EXPECT_EQ(clicks.clicks, 1);

    world.Service<EventSystem>().readInputTouches = false;
    input.OnPointerDown(1, {270, 480});
    world.Step();
    input.OnPointerUp(1, {270, 480});
    world.Step();
    EXPECT_EQ(clicks.clicks, 1);
}

}  // namespace
}  // namespace engine
