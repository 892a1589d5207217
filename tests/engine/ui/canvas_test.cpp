// Canvas: the scale to the screen, where the screen size comes from, and the
// Input service's touches reaching widgets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/draw_list.h"
#include "ui_test_fixture.h"

namespace engine {
namespace {

using ui_test::ClickCounter;

// One row of the scale table: a screen in pixels, the blend between its two ratios to the 1080 x
// 1920 reference, and the scale that must come out.
struct ScaleCase {
    Vec2 screen;
    // 0 follows the width ratio alone, 1 the height ratio alone.
    float match;
    float expected;
};

// The blend is geometric: width ratio to the power (1 - match), times height ratio to the power
// match. For 1080 x 2400 the ratios are 1 and 1.25, so match 0.5 gives sqrt(1.25), about 1.118,
// where a plain average would give 1.125.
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
    // One canvas serves the whole table, so each case also checks that a new size or match
    // replaces the scale of the case before.
    auto& canvas = world.CreateObject("c").AddComponent<Canvas>();
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + " match " +
                     std::to_string(c.match));
        canvas.SetScreenSize(int(c.screen.x), int(c.screen.y));
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-5f);
        // The canvas size is in reference units, so multiplying by the scale must give back the
        // screen's pixels on both axes, whatever the match.
        EXPECT_NEAR(canvas.size().x * canvas.scaleFactor(), c.screen.x, 1e-2f);
        EXPECT_NEAR(canvas.size().y * canvas.scaleFactor(), c.screen.y, 1e-2f);
    }
}

struct ShapeCase {
    Vec2 screen;
    // In screen pixels, as min and max corners.
    UiRect column;
    Vec2 units;  // the canvas in reference units
};

// The column is at most maxAspect times as wide as the screen is high, and the scale is the
// smaller of its two ratios to the reference. For 1280 x 720 the column is 720 * 0.75 = 540 wide,
// centred at x 370..910. Its ratios are 0.5 and 0.375, so the scale is 0.375 and the canvas
// measures 1440 x 1920 units.
TEST(UiCanvas, ExpandFitsTheReferenceWholeAndAWideScreenKeepsAPortraitColumn) {
    const ShapeCase cases[] = {
        {{1080, 1920}, {{0, 0}, {1080, 1920}}, {1080, 1920}},
        {{360, 840}, {{0, 0}, {360, 840}}, {1080, 2520}},     // 9:21: taller, never narrower
        {{768, 1024}, {{0, 0}, {768, 1024}}, {1440, 1920}},   // 3:4: wider, never shorter
        {{1280, 720}, {{370, 0}, {910, 720}}, {1440, 1920}},  // landscape: a 3:4 column
        {{1920, 1080}, {{555, 0}, {1365, 1080}}, {1440, 1920}},
    };
    World world;
    auto& canvas = world.CreateObject("c").AddComponent<Canvas>();
    canvas.scaleMode = CanvasScaleMode::Expand;
    canvas.maxAspect = 0.75f;
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
        canvas.SetScreenSize(int(c.screen.x), int(c.screen.y));
        ui_test::ExpectRectNear(canvas.ColumnRect(), c.column);
        EXPECT_NEAR(canvas.size().x, c.units.x, 0.05f);
        EXPECT_NEAR(canvas.size().y, c.units.y, 0.05f);
        // The smaller ratio guarantees this: neither side of the canvas drops below the reference.
        // The 0.05 only absorbs rounding.
        EXPECT_GE(canvas.size().x + 0.05f, canvas.referenceResolution.x);
        EXPECT_GE(canvas.size().y + 0.05f, canvas.referenceResolution.y);
        EXPECT_EQ(canvas.ScreenRect(), (UiRect{Vec2(0.f), c.screen}));
    }
    // No column asked for: the whole screen, whatever its shape.
    canvas.maxAspect = 0.f;
    // The canvas still has the 1920 x 1080 screen of the last case.
    ui_test::ExpectRectNear(canvas.ColumnRect(), {{0, 0}, {1920, 1080}});
}

class UiColumn : public ui_test::UiFixture {};

TEST_F(UiColumn, WidgetsLayOutInTheColumnAndScreenFillersReachTheSides) {
    Canvas& canvas = MakeCanvas(0, {1280, 720});
    canvas.scaleMode = CanvasScaleMode::Expand;
    canvas.maxAspect = 0.75f;
    SceneObject& root = canvas.gameObject();
    RectTransform& corner = Rect(root, "corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {200, 100});
    corner.gameObject().AddComponent<Image>();
    RectTransform& stretched = Rect(root, "stretched", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    // Same anchors and size as "stretched", so the flag set next is the only reason their boxes
    // differ.
    RectTransform& backdrop = Rect(root, "backdrop", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    backdrop.SetFillsScreen(true);
    // 0.375 pixels a unit: the corner widget hangs from the column's corner.
    ui_test::ExpectRectNear(corner.ScreenRect(), {{910 - 75, 720 - 37.5f}, {910, 720}});
    ui_test::ExpectRectNear(stretched.ScreenRect(), {{370, 0}, {910, 720}});
    ui_test::ExpectRectNear(backdrop.ScreenRect(), {{0, 0}, {1280, 720}});
    // The draw list agrees with the queries (the renderer and taps use it).
    for (const UiDrawItem& item : CollectUi(world))
        if (item.object == &corner.gameObject())
            ui_test::ExpectRectNear(item.rect, corner.ScreenRect());
    // Narrowed to a phone, the same tree fills the screen again.
    canvas.SetScreenSize(540, 960);
    // 540 x 960 has an aspect of 0.5625, under the 0.75 limit, so the column is the whole screen
    // and both boxes coincide. The boxes are read without a world step in between, so a query has
    // to pick up the new size itself.
    ui_test::ExpectRectNear(backdrop.ScreenRect(), {{0, 0}, {540, 960}});
    ui_test::ExpectRectNear(stretched.ScreenRect(), {{0, 0}, {540, 960}});
    // Cleared while the column fills the screen, where it makes no difference; only the wide
    // screen set next shows that the backdrop is back in the column.
    backdrop.SetFillsScreen(false);
    canvas.SetScreenSize(1280, 720);
    ui_test::ExpectRectNear(backdrop.ScreenRect(), {{370, 0}, {910, 720}});
}

// A refused size must leave the last good one in place, not the default, which is why 720 x 1280
// is set before the bad call.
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
    // 1280 / 1920 is the same ratio as 720 / 1080, so the result does not depend on the match.
    EXPECT_NEAR(canvas.scaleFactor(), 720.f / 1080.f, 1e-5f);
}

// A size set on the canvas wins over the Input service's until it is cleared; then the canvas
// follows Input again.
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

// Touches given to Input wait for the next Step, so each phase gets a frame of its own. At half
// scale the 300 x 150 button covers 150 x 75 pixels, so the move from (270, 480) to (280, 490)
// stays on it and the release still counts as a click.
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

    // With the switch off, a press and release that would otherwise click must leave the count at
    // 1.
    world.Service<EventSystem>().readInputTouches = false;
    input.OnPointerDown(1, {270, 480});
    world.Step();
    input.OnPointerUp(1, {270, 480});
    world.Step();
    EXPECT_EQ(clicks.clicks, 1);
}

}  // namespace
}  // namespace engine
