// Colours: arithmetic, blends, closeness, grey level and hex text both ways.
#include "engine/math/color.h"

#include "math_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace engine {
namespace {

using test::ColorNear;

// A default Color has alpha 0 like Clear, so code that wants a visible colour must set alpha
// itself.
TEST(MathColor, DefaultIsClearAndNamedColoursAreOpaque) {
    EXPECT_EQ(Color{}, Color::Clear());
    for (const Color c : {Color::White(), Color::Black(), Color::Red(), Color::Green(),
                          Color::Blue(), Color::Yellow(), Color::Gray()}) {
        EXPECT_EQ(c.a, 1.f);
    }
    EXPECT_EQ(Color::Clear().a, 0.f);
    // Adding colours adds alpha too and nothing is clamped: two opaque colours sum to (1, 1, 0,
    // 2), so Yellow needs alpha 2 to match.
    EXPECT_TRUE(ColorNear(Color::Red() + Color::Green(), WithAlpha(Color::Yellow(), 2.f)));
}

TEST(MathColor, ArithmeticActsOnEveryChannel) {
    const Color x{0.2f, 0.4f, 0.6f, 0.8f};
    const Color y{0.1f, 0.1f, 0.2f, 0.5f};
    // Alpha goes past 1 here, 0.8 + 0.5 = 1.3, and must stay there: sums keep their excess until a
    // conversion to bytes clamps it.
    EXPECT_TRUE(ColorNear(x + y, {0.3f, 0.5f, 0.8f, 1.3f}));
    EXPECT_TRUE(ColorNear(x - y, {0.1f, 0.3f, 0.4f, 0.3f}));
    EXPECT_TRUE(ColorNear(x * y, {0.02f, 0.04f, 0.12f, 0.4f}));
    EXPECT_TRUE(ColorNear(x * 0.5f, {0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_TRUE(ColorNear(2.f * x, {0.4f, 0.8f, 1.2f, 1.6f}));
    EXPECT_TRUE(ColorNear(x / 2.f, {0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_TRUE(ColorNear(WithAlpha(x, 0.25f), {0.2f, 0.4f, 0.6f, 0.25f}));
}

TEST(MathColor, LerpBlendsAlphaTooAndClampsT) {
    const Color from{1, 0, 0, 1};
    const Color to{0, 0, 1, 0};
    EXPECT_TRUE(ColorNear(Lerp(from, to, 0.25f), {0.75f, 0, 0.25f, 0.75f}));
    EXPECT_TRUE(ColorNear(Lerp(from, to, -1.f), from));
    EXPECT_TRUE(ColorNear(Lerp(from, to, 2.f), to));
    // Without the clamp, t = 2 runs as far again past the end: red is 1 + 2 * (0 - 1) = -1 and
    // blue is 0 + 2 * (1 - 0) = 2.
    EXPECT_TRUE(ColorNear(LerpUnclamped(from, to, 2.f), {-1, 0, 2, -1}));
}

TEST(MathColor, NearlyEqualChecksEveryChannelAgainstEps) {
    const Color c{0.5f, 0.5f, 0.5f, 0.5f};
    // These cases bracket the default tolerance: a difference of 0.00005 passes, while 0.001 in
    // alpha alone fails.
    EXPECT_TRUE(NearlyEqual(c, {0.50005f, 0.49995f, 0.5f, 0.5f}));
    EXPECT_FALSE(NearlyEqual(c, {0.5f, 0.5f, 0.5f, 0.501f}));
    EXPECT_FALSE(NearlyEqual(c, {0.5f, 0.502f, 0.5f, 0.5f}));
    EXPECT_TRUE(NearlyEqual(c, {0.5f, 0.502f, 0.5f, 0.5f}, 0.01f));
}

// The three weights add up to 1 (0.299 + 0.587 + 0.114), which is why white reads as exactly full
// brightness.
TEST(MathColor, GrayscaleWeighsGreenMost) {
    EXPECT_NEAR(Grayscale(Color::White()), 1.f, 1e-6f);
    EXPECT_NEAR(Grayscale(Color::Black()), 0.f, 1e-6f);
    EXPECT_NEAR(Grayscale(Color::Red()), 0.299f, 1e-6f);
    EXPECT_NEAR(Grayscale(Color::Green()), 0.587f, 1e-6f);
    EXPECT_NEAR(Grayscale(Color::Blue()), 0.114f, 1e-6f);
    // Alpha has no weight: a fully transparent mid grey still reads 0.5.
    EXPECT_NEAR(Grayscale(WithAlpha(Color::Gray(), 0.f)), 0.5f, 1e-6f);
}

TEST(MathColor, FromHexReadsSixAndEightDigits) {
    struct Case {
        const char* text;
        Color expected;
    };
    // The leading # is optional, either letter case works, and six digits imply alpha 1. Each pair
    // is a byte divided by 255, so 80 gives 128 / 255, slightly more than a half.
    const Case cases[] = {
        {"#FF8000", {1, 128 / 255.f, 0, 1}},
        {"ff8000", {1, 128 / 255.f, 0, 1}},
        {"#aAbBcC", {0xAA / 255.f, 0xBB / 255.f, 0xCC / 255.f, 1}},
        {"#00000080", {0, 0, 0, 128 / 255.f}},
        {"FFFFFFFF", {1, 1, 1, 1}},
        {"#12345600", {0x12 / 255.f, 0x34 / 255.f, 0x56 / 255.f, 0}},
    };
    for (const Case& c : cases) {
        const std::optional<Color> color = FromHex(c.text);
        ASSERT_TRUE(color.has_value()) << c.text;
        EXPECT_TRUE(ColorNear(*color, c.expected, 1e-6f)) << c.text;
    }
}

TEST(MathColor, FromHexRejectsEverythingElse) {
    // Several of these have an acceptable length and fail only on a character: "0x00FF00" has
    // eight characters, and "FF 000", "#FF00-1" and "#+F0000" have six after any #. A parser built
    // on strtol would take the space, the signs or the 0x, so each character has to be checked as
    // a hex digit.
    for (const char* text :
         {"", "#", "#FFF", "FFF", "#FF800", "#FF80000", "#FF0000FF00", "#GG0000", "FF 000",
          " #FF0000", "#FF0000 ", "##FF0000", "0x00FF00", "#FF00-1", "#+F0000"}) {
        EXPECT_FALSE(FromHex(text).has_value()) << "'" << text << "'";
    }
}

TEST(MathColor, ToHexRoundsClampsAndRoundTrips) {
    // 0.5 * 255 = 127.5 rounds up to 128, which is 80 in hex; truncation would give 7F.
    EXPECT_EQ(ToHex({1, 0.5f, 0, 1}), "#FF8000FF");
    EXPECT_EQ(ToHex({1, 0.5f, 0, 1}, false), "#FF8000");
    // Channels are clamped before they become bytes: 2 gives FF and -1 gives 00. Alpha 0.25 * 255
    // = 63.75 rounds to 64, hex 40.
    EXPECT_EQ(ToHex({2, -1, 0.5f, 0.25f}), "#FF008040");
    EXPECT_EQ(ToHex(Color::Clear()), "#00000000");

    // The texts must be upper case with a # and eight digits, because that is the form ToHex
    // writes by default; other spellings that FromHex reads would not come back the same.
    for (const char* text : {"#0A1B2C3D", "#FFFFFF00", "#00FF7F80"}) {
        const std::optional<Color> color = FromHex(text);
        ASSERT_TRUE(color.has_value());
        EXPECT_EQ(ToHex(*color), text);
    }
}

TEST(MathColor, Color32ConversionRoundsToTheNearestByte) {
    // 100.4 and 100.6 fall on either side of the rounding point, so they separate rounding to
    // nearest from both truncation and rounding up.
    EXPECT_EQ(ToColor32({100.4f / 255, 100.6f / 255, 0.5f, 1}), (Color32{100, 101, 128, 255}));
    // NaN must be turned into 0 before the cast, since converting NaN to an integer is undefined
    // in C++ and a plain clamp may let it through.
    EXPECT_EQ(ToColor32({-0.2f, 1.7f, std::numeric_limits<float>::quiet_NaN(), 0}),
              (Color32{0, 255, 0, 0}));
    EXPECT_TRUE(ColorNear(ToColor(Color32{255, 0, 51, 255}), {1, 0, 0.2f, 1}, 1e-6f));
    EXPECT_EQ(ToColor(Color32{255, 255, 255, 255}), Color::White());
    EXPECT_NE((Color32{1, 2, 3, 4}), (Color32{1, 2, 3, 5}));

    // Every byte survives the trip through float, where truncation would drop some by one.
    for (int v = 0; v < 256; ++v) {
        // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would
        // never end.
        const auto byte = static_cast<std::uint8_t>(v);
        const Color32 c32{byte, byte, byte, byte};
        ASSERT_EQ(ToColor32(ToColor(c32)), c32) << v;
    }
}

}  // namespace
}  // namespace engine
