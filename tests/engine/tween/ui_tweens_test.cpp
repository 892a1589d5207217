// UI shortcuts: anchored position and alpha, on the UI components themselves.
#include <gtest/gtest.h>

#include "engine/tween/ui_tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tween_test_fixture.h"

namespace engine {
namespace {

using TweenUi = test::TweenFixture;

// Three linear tweens run at once, so the expected values are plain fractions of the way. After
// 0.25 s of 0.5 s the position is half of (120, -40), and red and blue must still hold the colour
// set at the start.
TEST_F(TweenUi, AnchorPosMovesTheLayoutPositionAndFadeTouchesOnlyAlpha) {
    object.AddComponent<Canvas>();
    auto& panel = object.CreateChild("panel");
    auto& rect = panel.AddComponent<RectTransform>();
    auto& image = panel.AddComponent<Image>();
    image.SetColor({0.2f, 0.4f, 0.6f, 1.f});
    auto& label = panel.CreateChild("label");
    label.AddComponent<RectTransform>();
    auto& text = label.AddComponent<Text>();

    DoAnchorPos(rect, {120.f, -40.f}, 0.5f).SetEase(Ease::Linear);
    DoFade(image, 0.f, 0.5f).SetEase(Ease::Linear);
    DoFade(text, 0.25f, 1.f).SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().x, 60.f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().y, -20.f);
    EXPECT_FLOAT_EQ(image.color().a, 0.5f);
    EXPECT_FLOAT_EQ(image.color().r, 0.2f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(rect.anchoredPosition().x, 120.f);
    EXPECT_FLOAT_EQ(image.color().a, 0.f);
    EXPECT_FLOAT_EQ(image.color().b, 0.6f);

    // The label's fade stops with the label.
    EXPECT_EQ(Tweens::Kill(&text), 1);
    // The label's fade takes 1 s, so it is half done when killed: 1 - 0.75 * 0.5 = 0.625. Killing
    // leaves the alpha there and does not jump to 0.25.
    EXPECT_FLOAT_EQ(text.color().a, 1.f - 0.75f * 0.5f);
    EXPECT_EQ(tweens().activeCount(), 0);
}

TEST_F(TweenUi, DestroyingTheComponentStopsItsTween) {
    auto& rect = object.AddComponent<RectTransform>();
    const Tween move = DoAnchorPos(rect, {10.f, 0.f}, 1.f);
    Run(0.25f);
    // The handle must read inactive at once, before another step, since a later step would write
    // to a destroyed component.
    DestroyImmediate(rect);
    EXPECT_FALSE(move.IsActive());
    Run(1.f);
    EXPECT_EQ(tweens().activeCount(), 0);
}

}  // namespace
}  // namespace engine
