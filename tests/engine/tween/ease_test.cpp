// The easing curves: exact end points for every curve, textbook values in the
// middle, and the relations between the In, Out and InOut forms of a family.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/tween/ease.h"

namespace engine {
namespace {

TEST(TweenEase, EveryCurveStartsAtZeroEndsAtOneAndApproachesBothEnds) {
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = Ease(i);
        SCOPED_TRACE(EaseName(e));
        EXPECT_EQ(Evaluate(e, 0.f), 0.f);
        EXPECT_EQ(Evaluate(e, 1.f), 1.f);
        // Out of range and NaN clamp to the ends.
        EXPECT_EQ(Evaluate(e, -0.5f), 0.f);
        EXPECT_EQ(Evaluate(e, 2.f), 1.f);
        EXPECT_EQ(Evaluate(e, std::numeric_limits<float>::quiet_NaN()), 0.f);
        // The exact ends are not a patch over a curve that misses them.
        EXPECT_NEAR(Evaluate(e, 1e-3f), 0.f, 0.05f);
        EXPECT_NEAR(Evaluate(e, 1.f - 1e-3f), 1.f, 0.05f);
    }
}

struct MidCase {
    Ease ease;
    float t;
    float expected;
};

// Worked by hand from the curves' definitions (Back: c = 1.70158, InOut c = c * 1.525;
// Elastic: sin of a multiple of pi/6 at these points; Bounce: the second arc).
constexpr MidCase kMidCases[] = {
    {Ease::Linear, 0.5f, 0.5f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.5f, 0.5f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.5f, 0.5f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InSine, 0.5f, 0.29289322f},   // 1 - cos(pi/4)
    {Ease::OutSine, 0.5f, 0.70710678f},  // sin(pi/4)
    {Ease::InOutSine, 0.5f, 0.5f},
    {Ease::InOutSine, 0.25f, 0.14644661f},  // (1 - cos(pi/4)) / 2
    {Ease::InExpo, 0.5f, 0.03125f},         // 2^-5
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.5f, 0.5f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InBack, 0.5f, -0.0876975f},  // 2.70158 / 8 - 1.70158 / 4
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.5f, 0.5f},
    {Ease::InOutBack, 0.25f, -0.0996818f},  // (1/4)(3.5949095 / 2 - 2.5949095) / 2
    {Ease::InElastic, 0.5f, -0.015625f},    // -2^-5 sin(pi/6)
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InOutElastic, 0.5f, 0.5f},
    {Ease::InOutElastic, 0.25f, 0.0119694f},  // 2^-6 sin(50 deg)
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.5f, 0.765625f},  // 7.5625 (0.5 - 1.5/2.75)^2 + 0.75
    {Ease::InOutBounce, 0.5f, 0.5f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
    {Ease::Flash, 0.1f, 0.9375f},  // half-way up the rise: 1.25 * 3/4
    {Ease::Flash, 0.2f, 1.25f},    // the peak
    {Ease::Flash, 0.5f, 1.1708984f},
    {Ease::Flash, 0.6f, 1.125f},  // half-way through the settle
};

TEST(TweenEase, MidValuesMatchHandWorkedNumbers) {
    for (const MidCase& c : kMidCases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 2e-6f);
    }
}

struct Family {
    Ease in, out, inOut;
    bool inOutIsHalves;  // InOut is In squeezed into each half (not so for Back, Elastic)
};

constexpr Family kFamilies[] = {
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, true},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, true},
    {Ease::InSine, Ease::OutSine, Ease::InOutSine, true},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo, true},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, true},
};

TEST(TweenEase, OutMirrorsInAndInOutJoinsHalves) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(EaseName(f.in));
        for (float t : {0.05f, 0.2f, 0.35f, 0.5f, 0.65f, 0.8f, 0.95f}) {
            EXPECT_NEAR(Evaluate(f.out, t), 1.f - Evaluate(f.in, 1.f - t), 1e-5f) << "t " << t;
            // Every InOut is point-symmetric about the middle.
            EXPECT_NEAR(Evaluate(f.inOut, t), 1.f - Evaluate(f.inOut, 1.f - t), 1e-5f) << "t " << t;
            if (f.inOutIsHalves && t < 0.5f) {
                EXPECT_NEAR(Evaluate(f.inOut, t), 0.5f * Evaluate(f.in, 2.f * t), 1e-5f)
                    << "t " << t;
            }
        }
    }
}

TEST(TweenEase, FlashPassesOneEarlyPeaksAndSettlesWithoutDippingBelowOne) {
    EXPECT_LT(Evaluate(Ease::Flash, 0.1f), 1.f);
    EXPECT_GT(Evaluate(Ease::Flash, 0.12f), 1.f);
    float previous = Evaluate(Ease::Flash, 0.2f);
    for (float t = 0.21f; t < 1.f; t += 0.01f) {
        const float v = Evaluate(Ease::Flash, t);
        EXPECT_LE(v, previous) << "t " << t;
        EXPECT_GE(v, 1.f) << "t " << t;
        previous = v;
    }
    // Smooth at the peak and at the end: no jump in slope on either side.
    const float h = 1e-3f;
    EXPECT_NEAR(Evaluate(Ease::Flash, 0.2f - h), Evaluate(Ease::Flash, 0.2f + h), 1e-3f);
    EXPECT_NEAR(Evaluate(Ease::Flash, 1.f - h), 1.f, 1e-5f);
}

}  // namespace
}  // namespace engine
