// Layout: anchors, pivots and positions resolved to screen rectangles, and the
// Transform kept in step with them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/log.h"
#include "ui_test_fixture.h"

namespace engine {
namespace {

using ui_test::ExpectRectNear;
using ui_test::UiFixture;

class UiLayout : public UiFixture {};

struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    UiRect expected;  // on the 1080 x 1920 reference screen
};

const LayoutCase kLayoutCases[] = {
    {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {{440, 910}, {640, 1010}}},
    {"centred, moved",
     {.5f, .5f},
     {.5f, .5f},
     {.5f, .5f},
     {100, -50},
     {200, 100},
     {{540, 860}, {740, 960}}},
    {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {200, 100}, {{20, 30}, {220, 130}}},
    {"top-right corner",
     {1, 1},
     {1, 1},
     {1, 1},
     {-20, -30},
     {200, 100},
     {{860, 1790}, {1060, 1890}}},
    {"top-left anchor, centre pivot",
     {0, 1},
     {0, 1},
     {.5f, .5f},
     {150, -100},
     {200, 100},
     {{50, 1770}, {250, 1870}}},
    {"anchor at fractions",
     {.25f, .75f},
     {.25f, .75f},
     {.5f, 0},
     {0, 10},
     {100, 50},
     {{220, 1450}, {320, 1500}}},
    {"full stretch", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {{0, 0}, {1080, 1920}}},
    {"stretch, inset 20", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}, {{20, 20}, {1060, 1900}}},
    {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 150}, {{0, 1770}, {1080, 1920}}},
    {"lower half, corner pivot",
     {0, 0},
     {1, .5f},
     {0, 0},
     {10, 20},
     {-20, -40},
     {{10, 20}, {1070, 940}}},
};

TEST_F(UiLayout, TableAtTwoScreenSizes) {
    // The same design on a half-size screen: every rectangle is exactly half,
    // in place and in size; nothing stretches on its own.
    for (float scale : {1.f, 0.5f}) {
        Canvas& canvas = MakeCanvas(0, Vec2(1080.f, 1920.f) * scale);
        for (const LayoutCase& c : kLayoutCases) {
            SCOPED_TRACE(std::string(c.name) + " at scale " + std::to_string(scale));
            RectTransform& rt = Rect(canvas.gameObject(), c.name, c.anchorMin, c.anchorMax, c.pivot,
                                     c.position, c.sizeDelta);
            ExpectRectNear(rt.ScreenRect(), {c.expected.min * scale, c.expected.max * scale});
            // The Transform's world position is the pivot on the screen.
            UiRect r = rt.ScreenRect();
            Vec2 pivotOnScreen = r.min + c.pivot * r.size();
            EXPECT_NEAR(rt.transform().position().x, pivotOnScreen.x, 1e-3f);
            EXPECT_NEAR(rt.transform().position().y, pivotOnScreen.y, 1e-3f);
        }
        world.DestroyImmediate(canvas.gameObject());
    }
}

TEST_F(UiLayout, OtherAspectStretchesOnlyStretchedAnchors) {
    // A taller phone: the canvas gains reference units in height; the bar
    // still spans the width, the corner badge keeps its shape in its corner.
    Canvas& canvas = MakeCanvas(0, {1080.f, 2400.f});
    float s = std::sqrt(1.25f);
    EXPECT_NEAR(canvas.scaleFactor(), s, 1e-5f);
    RectTransform& bar =
        Rect(canvas.gameObject(), "bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 150});
    RectTransform& badge =
        Rect(canvas.gameObject(), "badge", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
    ExpectRectNear(bar.ScreenRect(), {{0, 2400 - 150 * s}, {1080, 2400}});
    ExpectRectNear(badge.ScreenRect(),
                   {{1080 - 220 * s, 2400 - 130 * s}, {1080 - 20 * s, 2400 - 30 * s}});
}

TEST_F(UiLayout, ChildrenFollowParentRectAndScale) {
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = Box(canvas.gameObject(), "panel", {0, 0}, {400, 400});
    RectTransform& corner =
        Rect(panel.gameObject(), "corner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100});
    RectTransform& fill =
        Rect(panel.gameObject(), "fill", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20});
    ExpectRectNear(corner.ScreenRect(), {{640, 1060}, {740, 1160}});
    ExpectRectNear(fill.ScreenRect(), {{350, 770}, {730, 1150}});

    // A scale tween on the parent's Transform shrinks the subtree about its pivot.
    panel.SetLocalScale({0.5f, 0.5f, 1.f});
    ExpectRectNear(panel.ScreenRect(), {{440, 860}, {640, 1060}});
    ExpectRectNear(corner.ScreenRect(), {{590, 1010}, {640, 1060}});

    // Growing the parent moves the corner child with the parent's corner.
    panel.SetLocalScale({1.f, 1.f, 1.f});
    panel.SetSizeDelta({600, 400});
    ExpectRectNear(corner.ScreenRect(), {{740, 1060}, {840, 1160}});
    EXPECT_EQ(corner.anchoredPosition(), Vec2(0, 0));
}

TEST_F(UiLayout, OffsetsAreCornerDistancesFromAnchors) {
    Canvas& canvas = MakeCanvas();
    RectTransform& inset =
        Rect(canvas.gameObject(), "inset", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40});
    EXPECT_EQ(inset.offsetMin(), Vec2(20, 20));
    EXPECT_EQ(inset.offsetMax(), Vec2(-20, -20));

    inset.SetOffsetMin({10, 20});
    inset.SetOffsetMax({-30, -40});
    ExpectRectNear(inset.ScreenRect(), {{10, 20}, {1050, 1880}});
    EXPECT_EQ(inset.offsetMin(), Vec2(10, 20));
    EXPECT_EQ(inset.offsetMax(), Vec2(-30, -40));

    // A popup copy placed somewhere, then both offsets zeroed: it fills the canvas.
    RectTransform& popup =
        Rect(canvas.gameObject(), "popup", {0, 0}, {1, 1}, {.5f, .5f}, {-1000, 1000}, {50, -80});
    popup.SetOffsetMin({0, 0});
    popup.SetOffsetMax({0, 0});
    ExpectRectNear(popup.ScreenRect(), {{0, 0}, {1080, 1920}});
}

TEST_F(UiLayout, AdoptsMovesMadeThroughTheTransform) {
    Canvas& canvas = MakeCanvas();
    RectTransform& coin =
        Rect(canvas.gameObject(), "coin", {0, 1}, {0, 1}, {.5f, .5f}, {100, -100}, {50, 50});
    EXPECT_EQ(Vec2(coin.transform().position()), Vec2(100, 1820));

    // A world-position tween (a coin flight) moves the Transform: the layout follows.
    coin.transform().SetPosition({540, 960, 0});
    ExpectRectNear(coin.ScreenRect(), {{515, 935}, {565, 985}});
    EXPECT_EQ(coin.anchoredPosition(), Vec2(540, -960));

    // And an anchored-position tween moves the Transform.
    coin.SetAnchoredPosition({200, -200});
    EXPECT_EQ(Vec2(coin.transform().position()), Vec2(200, 1720));

    // A pooled copy placed by local position before its layout is set keeps that place.
    SceneObject& text = canvas.gameObject().CreateChild("pooled");
    text.transform().SetLocalPosition({30, 40, 0});
    auto& rt = text.AddComponent<RectTransform>();
    EXPECT_EQ(rt.anchoredPosition(), Vec2(30, 40));
    EXPECT_EQ(rt.ScreenRect().center(), Vec2(570, 1000));
}

TEST_F(UiLayout, FollowsAScreenResize) {
    Canvas& canvas = MakeCanvas();
    RectTransform& badge =
        Rect(canvas.gameObject(), "badge", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100});
    EXPECT_EQ(Vec2(badge.transform().position()), Vec2(1060, 1890));
    canvas.SetScreenSize(540, 960);
    // The frame's layout pass moves the Transform without anyone asking the rect.
    world.Step();
    EXPECT_NEAR(badge.transform().position().x, 530, 1e-3f);
    EXPECT_NEAR(badge.transform().position().y, 945, 1e-3f);
    EXPECT_EQ(badge.anchoredPosition(), Vec2(-20, -30));
}

// The frame's layout pass may be skipped while nothing changed, so each case
// changes one thing the layout depends on, lets frames pass, and reads the
// badge's Transform directly (a rect query would lay it out by itself).
struct RelayoutCase {
    const char* name;
    std::function<void(World&, Canvas&, RectTransform& panel, SceneObject& group,
                       RectTransform& badge)>
        change;
    Vec2 expected;  // the badge's world position afterwards
};

TEST_F(UiLayout, TransformsFollowEveryChangeTheLayoutDependsOn) {
    const RelayoutCase cases[] = {
        {"nothing",
         [](World&, Canvas&, RectTransform&, SceneObject&, RectTransform&) {},
         {730, 1050}},
        {"the parent grows",
         [](World&, Canvas&, RectTransform& panel, SceneObject&, RectTransform&) {
             panel.SetSizeDelta({600, 300});
         },
         {830, 1100}},
        {"the canvas's reference resolution",
         [](World&, Canvas& canvas, RectTransform&, SceneObject&, RectTransform&) {
             canvas.referenceResolution = {540, 960};
         },
         {920, 1140}},
        {"moved through its Transform, then the parent grows a frame later",
         [](World& world, Canvas&, RectTransform& panel, SceneObject&, RectTransform& badge) {
             badge.transform().SetLocalPosition({100, 50, 0});
             world.Step();
             panel.SetSizeDelta({600, 300});
         },
         {740, 1060}},
        {"shown again after its parent grew while it was hidden",
         [](World& world, Canvas&, RectTransform& panel, SceneObject& group, RectTransform&) {
             group.SetActive(false);
             world.RunFrames(2);
             panel.SetSizeDelta({600, 300});
             world.RunFrames(2);
             group.SetActive(true);
         },
         {830, 1100}},
    };
    for (const RelayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        World caseWorld;
        SceneObject& root = caseWorld.CreateObject("Canvas");
        Canvas& canvas = root.AddComponent<Canvas>();
        root.AddComponent<RectTransform>();
        RectTransform& panel = Box(root, "panel", {0, 0}, {400, 200});
        RectTransform& group =
            Rect(panel.gameObject(), "group", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
        RectTransform& badge =
            Rect(group.gameObject(), "badge", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50});
        caseWorld.RunFrames(3);
        ASSERT_EQ(Vec2(badge.transform().position()), Vec2(730, 1050));
        c.change(caseWorld, canvas, panel, group.gameObject(), badge);
        caseWorld.RunFrames(2);
        EXPECT_NEAR(badge.transform().position().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(badge.transform().position().y, c.expected.y, 1e-3f);
    }
}

TEST_F(UiLayout, RootCanvasDrivesItsTransform) {
    Canvas& canvas = MakeCanvas(0, {540, 960});
    canvas.transform().SetPosition({5, 5, 5});
    ExpectRectNear(canvas.gameObject().GetComponent<RectTransform>()->ScreenRect(),
                   {{0, 0}, {540, 960}});
    EXPECT_EQ(canvas.transform().position(), Vec3(270, 480, 0));
    EXPECT_EQ(canvas.transform().localScale(), Vec3(0.5f, 0.5f, 1.f));
}

}  // namespace
}  // namespace engine
