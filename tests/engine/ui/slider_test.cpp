// Slider: clamping, notifications, dragging, and the fill it drives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/slider.h"
#include "ui_test_fixture.h"

namespace engine {
namespace {

using ui_test::UiFixture;

// Sets up a horizontal slider with a fill child on a 1080 x 1920 canvas, then drives it both by
// direct calls and by pointer events. Each test starts from a fresh slider at value 0 in the range
// 0 to 1. A listener appends each reported value to `seen`, so a test can check the number and
// order of notifications as well as the final value. Pointer positions are screen pixels, with the
// canvas centre at (540, 960) and y growing upward.
class UiSlider : public UiFixture {
  protected:
    void SetUp() override {
        // 600 x 40 across the middle of the screen: x from 240 to 840.
        RectTransform& rt = Box(MakeCanvas().gameObject(), "slider", {0, 0}, {600, 40});
        rt.gameObject().AddComponent<Image>();
        slider = &rt.gameObject().AddComponent<Slider>();
        // Zero size delta and position leave the fill's rectangle to its anchors alone: it starts
        // with no width and full height, and an anchorMax.x of 0.4 makes it 240 pixels wide.
        fill = &Rect(rt.gameObject(), "fill", {0, 0}, {0, 1}, {0, .5f}, {0, 0}, {0, 0});
        slider->fillRect = fill;
        slider->onValueChanged.AddListener([this](float v) { seen.push_back(v); });
    }
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    std::vector<float> seen;
};

TEST_F(UiSlider, ValueIsClampedToTheRange) {
    struct Case {
        float min, max, set, expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN lands on the minimum. The 4..4 range has no width, so a plain division by it would make
    // normalizedValue NaN, which fails both bounds checks below.
    const Case cases[] = {
        {0, 1, 0.3f, 0.3f}, {0, 1, -0.5f, 0.f}, {0, 1, 1.7f, 1.f},  {0, 1, nan, 0.f},
        {2, 5, 1.f, 2.f},   {2, 5, 6.f, 5.f},   {2, 5, 3.5f, 3.5f}, {4, 4, 9.f, 4.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max) + " set " +
                     std::to_string(c.set));
        slider->SetRange(c.min, c.max);
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value(), c.expected);
        EXPECT_GE(slider->normalizedValue(), 0.f);
        EXPECT_LE(slider->normalizedValue(), 1.f);
    }
}

TEST_F(UiSlider, NotifiesOnlyRealChanges) {
    slider->SetValue(0.5f);
    slider->SetValue(0.5f);
    slider->SetValue(2.f);
    slider->SetValue(3.f);  // still 1 after clamping
    slider->SetValueWithoutNotify(0.25f);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.f}));
    EXPECT_EQ(slider->value(), 0.25f);
    // Shrinking the range under the value moves it, and says so.
    slider->SetRange(0.5f, 1.f);
    // The last entry was 1 and the silent 0.25 was never recorded, so 0.5 here can only come from
    // SetRange.
    EXPECT_EQ(seen.back(), 0.5f);
}

TEST_F(UiSlider, BackwardRangeIsRefused) {
    LogCapture log;
    slider->SetValue(0.4f);
    // The call is refused as a whole: neither end is taken and the value is not clamped.
    slider->SetRange(5.f, 2.f);
    EXPECT_TRUE(log.Contains("must not exceed", LogLevel::Error));
    EXPECT_EQ(slider->minValue(), 0.f);
    EXPECT_EQ(slider->maxValue(), 1.f);
    EXPECT_EQ(slider->value(), 0.4f);
}

TEST_F(UiSlider, PressJumpsAndDragFollowsThePointer) {
    // (390 - 240) / 600 = 0.25; x 690 gives 0.75 in the same way.
    events().PointerDown(1, {390, 960});
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    events().PointerMove(1, {690, 1200});  // off the slider vertically still drags
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    events().PointerMove(1, {2000, 960});
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
    // The release position counts too: x 100 lies left of the slider and clamps to 0.
    events().PointerUp(1, {100, 960});
    EXPECT_FLOAT_EQ(slider->value(), 0.f);
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.75f, 1.f, 0.f}));
    EXPECT_EQ(events().currentSelectedObject(), &slider->gameObject());
    // After the release the pointer no longer drags it.
    events().PointerMove(1, {540, 960});
    EXPECT_FLOAT_EQ(slider->value(), 0.f);
}

TEST_F(UiSlider, NonInteractableSliderIgnoresThePointer) {
    slider->interactable = false;
    events().DragAlong({390, 960}, {690, 960});
    EXPECT_EQ(slider->value(), 0.f);
    EXPECT_TRUE(seen.empty());
}

TEST_F(UiSlider, FillRectFollowsTheValue) {
    slider->SetValue(0.4f);
    EXPECT_EQ(fill->anchorMax(), Vec2(0.4f, 1.f));
    EXPECT_NEAR(fill->ScreenRect().max.x, 240 + 0.4f * 600, 1e-3f);

    slider->direction = SliderDirection::BottomToTop;
    slider->SetValue(0.5f);
    EXPECT_EQ(fill->anchorMin(), Vec2(0.f, 0.f));
    EXPECT_EQ(fill->anchorMax(), Vec2(0.4f, 0.5f));  // x kept from before, y follows now
    // Vertical drag: the slider is 40 high, from 940 to 980.
    events().TapAt({540, 970});
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
}

}  // namespace
}  // namespace engine
