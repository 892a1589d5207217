// Easing curves: how a tween's progress (0..1 in time) maps to progress in value.
//
// Every curve starts exactly at 0 and ends exactly at 1, so a tween always lands
// on its end value; in between, the Back, Elastic and Flash curves leave [0, 1]
// on purpose (overshoot). The In/Out/InOut families are the classic polynomial,
// sine, exponential, back, elastic and bounce curves.
//
// Flash is our own: a quick flash past the end value, then a soft settle onto it.
//   t <  0.2:  1.25 * (1 - (1 - t / 0.2)^2)            rises to a 1.25 peak at t = 0.2
//   t >= 0.2:  1 + 0.25 * (1 - s(u)),  u = (t - 0.2) / 0.8,  s(u) = u^2 (3 - 2u)
// It reaches 1 at t ~= 0.11, peaks at 1.25 with zero slope, and eases down to 1
// with zero slope at the end (s is smoothstep). Colour pulses use it: the flash
// reads as a brief over-bright hit rather than a fade.
#pragma once

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
};

inline constexpr int kEaseCount = int(Ease::Flash) + 1;

// The easing every new tween gets unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased value at time t; t is clamped to [0, 1] (NaN reads as 0).
float Evaluate(Ease ease, float t);

// "OutQuad" etc., for logs and test names.
const char* EaseName(Ease ease);

}  // namespace engine
