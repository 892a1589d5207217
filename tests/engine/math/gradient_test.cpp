// Gradients: blended and fixed keys, alpha on its own times, key order and
// limits, and the look of a gradient with no keys.
#include "engine/math/gradient.h"

#include "engine/core/log.h"

#include "math_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

using test::ColorNear;

// Red fading to transparent blue: the shape of a trail.
class MathGradient : public ::testing::Test {
  protected:
    // Colour keys come first, then alpha keys, each written as value and then time. GoogleTest
    // builds a new fixture for each test, so a test may change the keys or mode without affecting
    // the others.
    Gradient trail{{{Color::Red(), 0.f}, {Color::Blue(), 1.f}}, {{1.f, 0.f}, {0.f, 1.f}}};
};

TEST_F(MathGradient, BlendInterpolatesColourAndAlpha) {
    struct Case {
        float t;
        Color expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Colour and alpha blend linearly: t = 0.25 leaves 0.75 of red and of alpha and brings in 0.25
    // of blue. Times outside 0..1 hold the nearest end, and NaN reads as the start.
    const Case cases[] = {
        {0.f, {1, 0, 0, 1}}, {0.5f, {0.5f, 0, 0.5f, 0.5f}}, {0.25f, {0.75f, 0, 0.25f, 0.75f}},
        {1.f, {0, 0, 1, 0}}, {-2.f, {1, 0, 0, 1}},          {3.f, {0, 0, 1, 0}},
        {nan, {1, 0, 0, 1}},
    };
    for (const Case& c : cases) EXPECT_TRUE(ColorNear(trail.Evaluate(c.t), c.expected)) << c.t;
}

TEST_F(MathGradient, FixedModeStepsToTheFirstKeyAtOrAfterT) {
    // Fixed mode looks forward to the next key, for colour and alpha separately. At 0.26 the red
    // key at 0.25 has passed, so green at 0.5 applies; at 0.6 the alpha key at 0.5 has passed too,
    // so alpha is already 0.2. After the last colour key blue holds.
    Gradient steps({{Color::Red(), 0.25f}, {Color::Green(), 0.5f}, {Color::Blue(), 0.75f}},
                   {{1.f, 0.5f}, {0.2f, 1.f}}, GradientMode::Fixed);
    struct Case {
        float t;
        Color expected;
    };
    const Case cases[] = {
        {0.f, {1, 0, 0, 1}},     {0.25f, {1, 0, 0, 1}},   {0.26f, {0, 1, 0, 1}},
        {0.5f, {0, 1, 0, 1}},    {0.6f, {0, 0, 1, 0.2f}}, {0.75f, {0, 0, 1, 0.2f}},
        {0.9f, {0, 0, 1, 0.2f}}, {1.f, {0, 0, 1, 0.2f}},  {-1.f, {1, 0, 0, 1}},
    };
    for (const Case& c : cases) EXPECT_TRUE(ColorNear(steps.Evaluate(c.t), c.expected)) << c.t;

    trail.SetMode(GradientMode::Fixed);
    EXPECT_EQ(trail.Mode(), GradientMode::Fixed);
    // The keys survive the change of mode. The ones at 0 lie behind t = 0.5, so both lists step to
    // their key at 1: blue with alpha 0.
    EXPECT_TRUE(ColorNear(trail.Evaluate(0.5f), {0, 0, 1, 0}));
}

TEST_F(MathGradient, AlphaKeysRunOnTheirOwnTimes) {
    // Alpha holds 1 until 0.2, falls to 0.2 at 0.6 and stays there. At 0.4 it is halfway, (1 +
    // 0.2) / 2 = 0.6, while the colour is 0.4 of the way to blue.
    trail.SetKeys({{Color::Red(), 0.f}, {Color::Blue(), 1.f}}, {{1.f, 0.2f}, {0.2f, 0.6f}});
    EXPECT_TRUE(ColorNear(trail.Evaluate(0.1f), {0.9f, 0, 0.1f, 1}));
    EXPECT_TRUE(ColorNear(trail.Evaluate(0.4f), {0.6f, 0, 0.4f, 0.6f}));
    EXPECT_TRUE(ColorNear(trail.Evaluate(0.8f), {0.2f, 0, 0.8f, 0.2f}));
    // A colour key's own alpha plays no part.
    trail.SetKeys({{Color::Clear(), 0.f}}, {});
    // An empty alpha list means alpha 1, so the zero red, green and blue of Clear come out as
    // opaque black.
    EXPECT_TRUE(ColorNear(trail.Evaluate(0.5f), Color::Black()));
}

TEST_F(MathGradient, KeysAreSortedAndClampedIntoZeroToOne) {
    // Both lists are given out of order. Times 1.5 and -0.5 become 1 and 0, so 0.25 then lies
    // halfway between red and green.
    trail.SetKeys({{Color::Blue(), 1.5f}, {Color::Red(), -0.5f}, {Color::Green(), 0.5f}},
                  {{0.f, 1.f}, {1.f, 0.f}});
    ASSERT_EQ(trail.ColorKeys().size(), 3u);
    EXPECT_EQ(trail.ColorKeys()[0].time, 0.f);
    EXPECT_EQ(trail.ColorKeys()[1].time, 0.5f);
    EXPECT_EQ(trail.ColorKeys()[2].time, 1.f);
    EXPECT_TRUE(ColorNear(trail.ColorKeys()[0].color, Color::Red()));
    EXPECT_TRUE(ColorNear(trail.Evaluate(0.25f), {0.5f, 0.5f, 0, 0.75f}));
    EXPECT_TRUE(ColorNear(trail.Evaluate(0.75f), {0, 0.5f, 0.5f, 0.25f}));
}

TEST_F(MathGradient, KeysAtTheSameTimeMakeAHardEdge) {
    // The two keys at 0.5 must keep the order they were given in, so the sort has to be stable:
    // with blue ahead of red, the first half would fade to blue and the second would start from
    // red.
    trail.SetKeys(
        {{Color::Red(), 0.f}, {Color::Red(), 0.5f}, {Color::Blue(), 0.5f}, {Color::Blue(), 1.f}},
        {});
    EXPECT_TRUE(ColorNear(trail.Evaluate(0.4999f), Color::Red()));
    // At the shared time itself the later key wins, and the zero-length span between the two must
    // not lead to a division by zero.
    EXPECT_TRUE(ColorNear(trail.Evaluate(0.5f), Color::Blue()));
    EXPECT_TRUE(ColorNear(trail.Evaluate(0.75f), Color::Blue()));
}

TEST_F(MathGradient, MoreThanEightKeysWarnsAndKeepsTheFirstEightGiven) {
    std::vector<GradientColorKey> colours;
    // Eight green keys from 0.3 to 1.0 fill the limit exactly.
    for (int i = 0; i < 8; ++i) colours.push_back({Color::Green(), 0.3f + 0.1f * i});
    // The extra keys come first in time, so keeping "the earliest eight" would differ.
    colours.push_back({Color::Red(), 0.f});
    colours.push_back({Color::Red(), 0.1f});
    std::vector<GradientAlphaKey> alphas(9, GradientAlphaKey{0.5f, 0.5f});

    LogCapture log;
    trail.SetKeys(colours, alphas);
    EXPECT_TRUE(log.Contains("10 colour keys", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("9 alpha keys", LogLevel::Warning));
    EXPECT_EQ(trail.ColorKeys().size(), 8u);
    EXPECT_EQ(trail.AlphaKeys().size(), 8u);
    // Green at time 0 proves the red keys were dropped before sorting: the first kept key, at 0.3,
    // also covers the time before it.
    EXPECT_TRUE(ColorNear(trail.Evaluate(0.f), WithAlpha(Color::Green(), 0.5f)));

    // Clearing drops the two earlier warnings, so the count covers only the SetKeys call below,
    // which stays within the limit.
    log.Clear();
    trail.SetKeys({{Color::Red(), 0.f}}, {{1.f, 0.f}});
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(MathGradient, MissingKeysEvaluateAsOpaqueWhite) {
    EXPECT_TRUE(ColorNear(Gradient().Evaluate(0.3f), Color::White()));
    trail.SetKeys({}, {});
    EXPECT_TRUE(ColorNear(trail.Evaluate(0.7f), Color::White()));
    trail.SetKeys({{Color::Blue(), 0.5f}}, {});
    // A single key colours the whole range, before its time as well as after it.
    EXPECT_TRUE(ColorNear(trail.Evaluate(0.f), Color::Blue()));
    EXPECT_TRUE(ColorNear(trail.Evaluate(1.f), Color::Blue()));
    // Each list falls back on its own: the colour is white, while alpha still blends from 0.25 to
    // 0.75 and is 0.5 in the middle.
    trail.SetKeys({}, {{0.25f, 0.f}, {0.75f, 1.f}});
    EXPECT_TRUE(ColorNear(trail.Evaluate(0.5f), WithAlpha(Color::White(), 0.5f)));
}

}  // namespace
}  // namespace engine
