// The curves are the textbook forms; the end points are returned directly rather
// than computed, because several forms (Expo, Elastic) only approach 0 or 1 and
// a tween must land exactly on its end value.
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/math/vec.h"

namespace engine {
namespace {

constexpr float kBack = 1.70158f;             // ~10% overshoot
constexpr float kBackInOut = kBack * 1.525f;  // the same overshoot on each half
// Radians per unit of the scaled time in the sines below: 10t grows by 3 per full swing, so a
// swing lasts 0.3 of t. With 20t and 4.5 it lasts 0.225.
constexpr float kElasticPeriod = 2.f * kPi / 3.f;
constexpr float kElasticInOutPeriod = 2.f * kPi / 4.5f;
constexpr float kFlashPeak = 1.25f;
constexpr float kFlashRise = 0.2f;

// Four parabolas of equal steepness. Since n = d * d, the first reaches 1 at t = 1 / d (about
// 0.364), where the next begins; each later arc starts and ends at 1 with a shallower dip.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        // Centres t on this arc: the low point, 0.75, falls at t = 0.545, and half a width away n
        // * (0.5 / d)^2 adds 0.25, which meets the neighbouring arcs at 1.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Flash(float t) {
    if (t < kFlashRise) {
        // r runs from 1 down to 0, so the rise slows into the peak: t = 0.1 gives r = 0.5 and 1.25
        // * 0.75 = 0.9375.
        const float r = 1.f - t / kFlashRise;
        return kFlashPeak * (1.f - r * r);
    }
    // u = 0 yields the peak, so both pieces join at 1.25; halfway, at t = 0.6, the result is
    // 1.125.
    const float u = (t - kFlashRise) / (1.f - kFlashRise);
    const float smooth = u * u * (3.f - 2.f * u);
    return 1.f + (kFlashPeak - 1.f) * (1.f - smooth);
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Written as a negation because every comparison with NaN is false: a plain t <= 0 would let
    // NaN through to the curves.
    if (!(t > 0.f)) return 0.f;  // also NaN
    if (t >= 1.f) return 1.f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.f - t);
        case Ease::InOutQuad:
            // Both halves give 0.5 at t = 0.5, so the curve has no jump there; the other InOut
            // cases keep the same rule.
            return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.f - t;
            return 1.f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.f * t * t * t;
            const float u = 1.f - t;
            return 1.f - 4.f * u * u * u;
        }
        case Ease::InSine:
            return 1.f - std::cos(t * kPi * 0.5f);
        case Ease::OutSine:
            return std::sin(t * kPi * 0.5f);
        case Ease::InOutSine:
            return 0.5f * (1.f - std::cos(t * kPi));
        case Ease::InExpo:
            // Just above t = 0 this is about 2^-10, or 0.001, not 0, hence the early return for
            // the start.
            return std::exp2(10.f * (t - 1.f));
        case Ease::OutExpo:
            return 1.f - std::exp2(-10.f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * std::exp2(20.f * t - 10.f)
                            : 1.f - 0.5f * std::exp2(10.f - 20.f * t);
        case Ease::InBack:
            // Negative until t = kBack / (kBack + 1), about 0.63, with its lowest value near -0.1
            // at t = 0.42.
            return t * t * ((kBack + 1.f) * t - kBack);
        case Ease::OutBack: {
            const float u = t - 1.f;
            return 1.f + u * u * ((kBack + 1.f) * u + kBack);
        }
        case Ease::InOutBack: {
            if (t < 0.5f) {
                const float u = 2.f * t;
                return 0.5f * u * u * ((kBackInOut + 1.f) * u - kBackInOut);
            }
            // u runs from -1 to 0 here; adding 2 before halving lifts this half to run from 0.5 to
            // 1.
            const float u = 2.f * t - 2.f;
            return 0.5f * (u * u * ((kBackInOut + 1.f) * u + kBackInOut) + 2.f);
        }
        case Ease::InElastic:
            // The 10.75 shift sets the phase: at t = 1 the sine's argument is -0.75 * 2 pi / 3 =
            // -pi / 2, so the product comes to 1.
            return -std::exp2(10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * kElasticPeriod);
        case Ease::OutElastic:
            return std::exp2(-10.f * t) * std::sin((10.f * t - 0.75f) * kElasticPeriod) + 1.f;
        case Ease::InOutElastic: {
            // At t = 0.5 the argument is -1.125 * 2 pi / 4.5 = -pi / 2, so s = -1 and both
            // branches give 0.5.
            const float s = std::sin((20.f * t - 11.125f) * kElasticInOutPeriod);
            if (t < 0.5f) return -0.5f * std::exp2(20.f * t - 10.f) * s;
            return 0.5f * std::exp2(10.f - 20.f * t) * s + 1.f;
        }
        case Ease::InBounce:
            return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // The first half plays the bounce backwards, the second forwards, each at double speed
            // and half height.
            return t < 0.5f ? 0.5f * (1.f - OutBounce(1.f - 2.f * t))
                            : 0.5f * (1.f + OutBounce(2.f * t - 1.f));
        case Ease::Flash:
            return Flash(t);
    }
    return t;  // an out-of-range enum value: play it straight
}

// Returns string literals, which the caller must not free. A new enumerator needs a case here and
// in Evaluate, or it is named "Unknown" and plays as linear.
const char* EaseName(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InExpo:
            return "InExpo";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InOutExpo:
            return "InOutExpo";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::InElastic:
            return "InElastic";
        case Ease::OutElastic:
            return "OutElastic";
        case Ease::InOutElastic:
            return "InOutElastic";
        case Ease::InBounce:
            return "InBounce";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::InOutBounce:
            return "InOutBounce";
        case Ease::Flash:
            return "Flash";
    }
    return "Unknown";
}

}  // namespace engine
