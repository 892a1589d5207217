// Scroll view: drags move the list and stay inside it, and never click.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input.h"
#include "engine/ui/scroll_view.h"
#include "ui_test_fixture.h"

namespace engine {
namespace {

using ui_test::ClickCounter;
using ui_test::ExpectRectNear;
using ui_test::UiFixture;

// A 600 x 800 viewport in the middle of the screen (y 560..1360) over a list of
// ten 200-high rows, 2000 in all, hanging from the viewport's top.
class UiScrollView : public UiFixture {
  protected:
    void SetUp() override { Build({1080, 1920}); }
    void Build(Vec2 screen) {
        canvas = &MakeCanvas(0, screen);
        // Something under the list, to see where clipped taps go.
        behind = &MakeButton(canvas->gameObject(), "behind", {0, -700}, {1080, 300});
        behindClicks.Attach(*behind);
        RectTransform& viewport = Box(canvas->gameObject(), "viewport", {0, 0}, {600, 800});
        viewport.gameObject().AddComponent<Image>();
        scroll = &viewport.gameObject().AddComponent<ScrollView>();
        content =
            &Rect(viewport.gameObject(), "content", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 2000});
        scroll->content = content;
        rows.assign(10, 0);
        for (int i = 0; i < 10; ++i) {
            RectTransform& row = Rect(content->gameObject(), "row" + std::to_string(i), {.5f, 1},
                                      {.5f, 1}, {.5f, 1}, {0, -200.f * i}, {600, 200});
            row.gameObject().AddComponent<Image>();
            auto& b = row.gameObject().AddComponent<Button>();
            b.onClick.AddListener([this, i] { ++rows[i]; });
        }
    }
    float ContentTop() { return content->ScreenRect().max.y; }

    Canvas* canvas = nullptr;
    Button* behind = nullptr;
    ClickCounter behindClicks;
    ScrollView* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<int> rows;
};

TEST_F(UiScrollView, DragScrollsWithThePointerAndDoesNotClick) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f);
    // Starts on row 2 (y 760..960) and drags up 300.
    events().DragAlong({540, 900}, {540, 1200});
    EXPECT_NEAR(ContentTop(), 1360 + 300, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-5f);
    EXPECT_EQ(rows, std::vector<int>(10, 0));
    EXPECT_FALSE(scroll->isDragging());
    // Sideways is off for this list.
    events().DragAlong({540, 900}, {800, 900});
    EXPECT_NEAR(content->ScreenRect().min.x, 240, 1e-3f);
}

TEST_F(UiScrollView, DragIsClampedToTheContent) {
    events().DragAlong({540, 900}, {540, 1300});
    events().DragAlong({540, 700}, {540, 1350});
    events().DragAlong({540, 600}, {540, 1350});
    // The bottom of the list meets the bottom of the viewport, no further.
    EXPECT_NEAR(content->ScreenRect().min.y, 560, 1e-3f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.f);
    events().DragAlong({540, 1300}, {540, 600});
    events().DragAlong({540, 1300}, {540, 600});
    events().DragAlong({540, 1300}, {540, 600});
    EXPECT_NEAR(ContentTop(), 1360, 1e-3f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.f);
}

TEST_F(UiScrollView, SmallWobbleIsStillATapAndBeyondTheThresholdIsNot) {
    events().DragAlong({540, 1300}, {546, 1306});  // 8.5 px: within 10
    EXPECT_EQ(rows[0], 1);
    events().DragAlong({540, 1300}, {540, 1312});
    EXPECT_EQ(rows[0], 1);
    // Once it became a scroll, coming back to the start does not click.
    events().PointerDown(1, {540, 1300});
    events().PointerMove(1, {540, 1340});
    events().PointerUp(1, {540, 1300});
    EXPECT_EQ(rows[0], 1);
}

TEST_F(UiScrollView, RowsOutsideTheViewportAreClippedForTaps) {
    // Row 5 hangs at y 160..360, below the viewport: the tap goes to what is under it.
    events().TapAt({540, 250});
    EXPECT_EQ(rows[5], 0);
    EXPECT_EQ(behindClicks.clicks, 1);
    // Scrolled into view, it takes the tap.
    scroll->SetVerticalNormalizedPosition(0.5f);
    events().TapAt({540, 860});  // row 5 now spans 760..960
    EXPECT_EQ(rows[5], 1);
    EXPECT_EQ(behindClicks.clicks, 1);
}

TEST_F(UiScrollView, NormalizedPositionPlacesTheContent) {
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(content->ScreenRect().min.y, 560 - 600, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-5f);
    scroll->SetVerticalNormalizedPosition(7.f);
    EXPECT_NEAR(ContentTop(), 1360, 1e-3f);

    // A list shorter than its viewport stays at the top whatever is asked.
    content->SetSizeDelta({0, 500});
    scroll->SetVerticalNormalizedPosition(0.f);
    EXPECT_NEAR(ContentTop(), 1360, 1e-3f);
    events().DragAlong({540, 1300}, {540, 1500});
    EXPECT_NEAR(ContentTop(), 1360, 1e-3f);
}

TEST_F(UiScrollView, HalfSizeScreenScrollsTheSameListInScreenPixels) {
    world.DestroyImmediate(canvas->gameObject());
    Build({540, 960});
    // Half-size pixels: 150 px of finger is 300 units of list; the 10-unit
    // threshold is 5 px.
    events().DragAlong({270, 450}, {270, 600});
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-5f);
    ExpectRectNear(scroll->ViewportScreenRect(), {{120, 280}, {420, 680}});
    events().DragAlong({270, 600}, {270, 606});
    EXPECT_EQ(rows, std::vector<int>(10, 0));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

using ui_test::UiFixture;

// Lists moved by the player's input through the Input service: a scripted
// finger for drags and flings, the hovering mouse for the wheel. Two lists
// stand side by side, each a 500 x 800 viewport (y 560..1360) over 2000 units
// of rows, so a wheel over one must leave the other alone.
class UiListMotion : public UiFixture {
  protected:
    void SetUp() override {
        canvas = &MakeCanvas(0, {1080, 1920});
        left = &List("left", -270);
        right = &List("right", 270);
    }
    ScrollView& List(const std::string& name, float x) {
        RectTransform& viewport = Box(canvas->gameObject(), name, {x, 0}, {500, 800});
        viewport.gameObject().AddComponent<Image>();
        ScrollView& view = viewport.gameObject().AddComponent<ScrollView>();
        view.content =
            &Rect(viewport.gameObject(), "content", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 2000});
        view.movementType = ScrollMovement::Elastic;
        view.inertia = true;
        return view;
    }
    static float Top(const ScrollView& v) { return v.content->ScreenRect().max.y; }
    ScriptedInput& script() { return world.Service<Input>().script(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step();
    }

    Canvas* canvas = nullptr;
    ScrollView* left = nullptr;
    ScrollView* right = nullptr;
};

TEST_F(UiListMotion, WheelScrollsTheListUnderThePointerAndNotTheOneBeside) {
    const float rightTop = Top(*right);
    // Two notches toward the player: the left list shows what lies below.
    script().Wheel({270, 960}, {0, -2});
    Frames(1);
    EXPECT_NEAR(Top(*left), 1360 + 2 * left->wheelStep, 1e-3f);
    EXPECT_FLOAT_EQ(Top(*right), rightTop);
    // Far past the top it stops at the top, without an overshoot to ease back from.
    script().Wheel({270, 960}, {0, 10});
    Frames(1);
    EXPECT_NEAR(Top(*left), 1360, 1e-3f);
    Frames(30);
    EXPECT_NEAR(Top(*left), 1360, 1e-3f);
    // Over the right list, the right one moves.
    script().Wheel({810, 700}, {0, -1});
    Frames(1);
    EXPECT_NEAR(Top(*right), 1360 + right->wheelStep, 1e-3f);
    EXPECT_NEAR(Top(*left), 1360, 1e-3f);
    // A panel over a list takes the wheel as it takes taps; so does empty space.
    MakePanel(canvas->gameObject(), "panel", {270, 0}, {500, 800});
    script().Wheel({810, 700}, {0, -1});
    script().Wheel({540, 1700}, {0, -1}, 1);
    Frames(2);
    EXPECT_NEAR(Top(*right), 1360 + right->wheelStep, 1e-3f);
    EXPECT_NEAR(Top(*left), 1360, 1e-3f);
}

TEST_F(UiListMotion, AQuickDragGlidesOnAfterTheFingerLiftsAndComesToRest) {
    // 300 pixels up in five frames, lifted while still moving.
    script().Drag({270, 700}, {270, 1000}, 5);
    Frames(6);
    ASSERT_TRUE(left->isDragging());
    EXPECT_NEAR(Top(*left), 1360 + 300, 1e-3f);
    Frames(1);
    ASSERT_FALSE(left->isDragging());
    const float atRelease = Top(*left);
    EXPECT_GT(atRelease, 1360 + 300);
    EXPECT_GT(left->velocity().y, 1000.f);
    Frames(10);
    const float gliding = Top(*left);
    EXPECT_GT(gliding, atRelease + 100);
    EXPECT_LT(left->velocity().y, 3600.f);
    // Slower and slower, then still, inside the list.
    Frames(600);
    EXPECT_EQ(left->velocity(), Vec2(0.f));
    const float rest = Top(*left);
    EXPECT_GT(rest, gliding);
    EXPECT_LE(rest, 1360 + 1200 + 1e-3f);
    Frames(5);
    EXPECT_FLOAT_EQ(Top(*left), rest);
    // The other list never moved.
    EXPECT_NEAR(Top(*right), 1360, 1e-3f);
}

TEST_F(UiListMotion, AFingerThatStopsBeforeLiftingLeavesNoGlideAndOneThatLandsCatchesIt) {
    // The same quick movement, then held still for a third of a second.
    script().Hold({270, 700});
    script().MoveTo({270, 1000}, 5, 1);
    script().Release(26);
    Frames(28);
    const float lifted = Top(*left);
    EXPECT_NEAR(lifted, 1360 + 300, 1.f);
    Frames(30);
    EXPECT_NEAR(Top(*left), lifted, 1.f);

    // A fling, then a finger that lands on the gliding list holds it, and
    // presses nothing under it.
    int rowTaps = 0;
    RectTransform& row = Rect(left->content->gameObject(), "row", {.5f, 1}, {.5f, 1}, {.5f, 1},
                              {0, -900}, {500, 1800});
    row.gameObject().AddComponent<Image>();
    row.gameObject().AddComponent<Button>().onClick.AddListener([&] { ++rowTaps; });
    script().Drag({270, 700}, {270, 900}, 4);
    Frames(8);
    ASSERT_NE(left->velocity(), Vec2(0.f));
    script().Tap({270, 800});
    Frames(1);
    EXPECT_EQ(left->velocity(), Vec2(0.f));
    const float caught = Top(*left);
    Frames(20);
    EXPECT_FLOAT_EQ(Top(*left), caught);
    EXPECT_EQ(rowTaps, 0);
    // At rest, a tap is a tap again.
    script().Tap({270, 800});
    Frames(2);
    EXPECT_EQ(rowTaps, 1);
}

TEST_F(UiListMotion, DraggingPastAnEndGivesLessThanTheFingerAndEasesBackOnRelease) {
    // 400 pixels down at the top of the list.
    script().Hold({270, 1000});
    script().MoveTo({270, 600}, 8, 1);
    Frames(10);
    ASSERT_TRUE(left->isDragging());
    const float pulled = Top(*left);
    EXPECT_LT(pulled, 1360 - 50);
    EXPECT_GT(pulled, 1360 - 400);
    EXPECT_LT(left->Overshoot().y, -50.f);  // the content hangs below its top
    script().Release();
    Frames(3);
    EXPECT_GT(Top(*left), pulled);
    Frames(60);
    EXPECT_NEAR(Top(*left), 1360, 0.5f);
    EXPECT_EQ(left->Overshoot(), Vec2(0.f));
    EXPECT_EQ(left->velocity(), Vec2(0.f));

    // The same past the bottom end, then a fling into it: both come back to the end.
    left->SetVerticalNormalizedPosition(0.f);
    script().Drag({270, 700}, {270, 1100}, 4);
    Frames(120);
    EXPECT_NEAR(left->content->ScreenRect().min.y, 560, 0.5f);
    EXPECT_FLOAT_EQ(left->verticalNormalizedPosition(), 0.f);
}

}  // namespace
}  // namespace engine
