// The flat draw list the renderer reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "ui_test_fixture.h"

namespace engine {
namespace {

using ui_test::ExpectRectNear;
using ui_test::UiFixture;

// Reduces the draw list to object names, first drawn first, so a test can compare order and
// presence in one go.
class UiDrawList : public UiFixture {
  protected:
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const UiDrawItem& item : CollectUi(world)) names.push_back(item.object->name);
        return names;
    }
};

// Canvases sort by sortOrder, here 0, 10, 20, and "top" is made first to show that creation order
// does not decide between different values. Inside a canvas a parent comes before its children,
// and a child before its parent's next sibling.
TEST_F(UiDrawList, ItemsComeInDrawOrder) {
    Canvas& top = MakeCanvas(10, {1080, 1920}, "top");
    MakePanel(top.gameObject(), "popup", {0, 0}, {100, 100});
    Canvas& hud = MakeCanvas(0, {1080, 1920}, "hud");
    Image& panel = MakePanel(hud.gameObject(), "panel", {0, 0}, {500, 500});
    MakePanel(panel.gameObject(), "panel/child", {0, 0}, {100, 100});
    MakePanel(hud.gameObject(), "score", {0, 800}, {300, 100});
    // A nested canvas is drawn in its own sortOrder's turn, laid out by its parent.
    SceneObject& nestedObject = Box(panel.gameObject(), "nested", {100, 0}, {50, 50}).gameObject();
    nestedObject.AddComponent<Canvas>().sortOrder = 20;
    nestedObject.AddComponent<Image>();

    EXPECT_EQ(Names(),
              (std::vector<std::string>{"panel", "panel/child", "score", "popup", "nested"}));
    auto items = CollectUi(world);
    // The panel's centre is (540, 960), so an offset of 100 puts the 50 x 50 box around (640,
    // 960).
    ExpectRectNear(items.back().rect, {{615, 935}, {665, 985}});
}

// Deactivating an object drops everything below it, while disabling a graphic drops only that
// graphic, so "under off" is still drawn. Disabling the canvas empties the rest.
TEST_F(UiDrawList, InactiveSubtreesAndDisabledGraphicsAreSkipped) {
    Canvas& canvas = MakeCanvas();
    Image& hidden = MakePanel(canvas.gameObject(), "hidden", {0, 0}, {10, 10});
    MakePanel(hidden.gameObject(), "under hidden", {0, 0}, {10, 10});
    Image& off = MakePanel(canvas.gameObject(), "off", {0, 0}, {10, 10});
    MakePanel(off.gameObject(), "under off", {0, 0}, {10, 10});
    hidden.gameObject().SetActive(false);
    off.SetEnabled(false);
    EXPECT_EQ(Names(), (std::vector<std::string>{"under off"}));
    canvas.SetEnabled(false);
    EXPECT_TRUE(Names().empty());
}

// The 540 x 960 screen halves every length. The 600 x 800 viewport becomes 300 x 400 pixels around
// (270, 480), which gives the row's clip of x 120..420 and y 280..680.
TEST_F(UiDrawList, ItemsCarryClipAlphaRotationAndScale) {
    Canvas& canvas = MakeCanvas(0, {540, 960});
    RectTransform& viewport = Box(canvas.gameObject(), "viewport", {0, 0}, {600, 800});
    viewport.gameObject().AddComponent<ScrollView>();
    Image& row = MakePanel(viewport.gameObject(), "row", {0, 0}, {600, 100});
    row.SetColor({1, 1, 1, 0.8f});
    viewport.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.5f);
    SceneObject& disc = Box(canvas.gameObject(), "disc", {0, 0}, {200, 200}).gameObject();
    disc.AddComponent<Image>().SetShape(ImageShape::Circle);
    disc.transform().SetLocalEulerAngles({0, 0, 30});
    auto& label =
        Box(canvas.gameObject(), "label", {0, 0}, {200, 50}).gameObject().AddComponent<Text>();
    label.fontSize = 40;

    auto items = CollectUi(world);
    // The viewport has no graphic and so adds no item; the row, the disc and the label follow in
    // sibling order.
    ASSERT_EQ(items.size(), 3u);
    const UiDrawItem& rowItem = items[0];
    EXPECT_TRUE(rowItem.clipped);
    ExpectRectNear(rowItem.clip, {{120, 280}, {420, 680}});
    // The row's own 0.8 times the group's 0.5.
    EXPECT_NEAR(rowItem.color.a, 0.4f, 1e-5f);
    EXPECT_TRUE(rowItem.raycastable);

    const UiDrawItem& discItem = items[1];
    EXPECT_FALSE(discItem.clipped);
    // An item that is not clipped still carries a usable clip box, the whole screen.
    ExpectRectNear(discItem.clip, {{0, 0}, {540, 960}});
    EXPECT_NEAR(discItem.rotation, 30.f, 1e-3f);
    // The box is stored as if unrotated, 100 x 100 pixels, with the angle and the pivot in pixels
    // beside it.
    ExpectRectNear(discItem.rect, {{220, 430}, {320, 530}});
    EXPECT_EQ(discItem.pivot, Vec2(270, 480));

    const UiDrawItem& labelItem = items[2];
    // Font size 40 at scale 0.5 makes 20 pixels.
    EXPECT_FLOAT_EQ(labelItem.pixelScale * label.fontSize, 20.f);
    EXPECT_FALSE(labelItem.raycastable);
}

// A graphic with no box is left out of the list with a warning. The list is collected twice, and
// the second pass must not warn again, or the log would fill up every frame.
TEST_F(UiDrawList, GraphicWithoutRectTransformIsNamedOnce) {
    LogCapture log;
    Canvas& canvas = MakeCanvas();
    canvas.gameObject().CreateChild("loose").AddComponent<Image>();
    EXPECT_TRUE(Names().empty());
    EXPECT_TRUE(log.Contains("'loose' has no RectTransform", LogLevel::Warning));
    CollectUi(world);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace engine
