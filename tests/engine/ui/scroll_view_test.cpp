// Scroll view: drags move the list and stay inside it, and never click.
#include <gtest/gtest.h>

#include <vector>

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
