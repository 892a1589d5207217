// Time: the frame clock of the current world.
#pragma once

#include <cstdint>

namespace engine {

namespace detail {
// Frame lengths arrive as floats (1/60 s, 0.02 s), so sums of them fall a hair short of
// round numbers; waits that are due within 10 µs count as due.
inline constexpr double kTimeEpsilon = 1e-5;
}  // namespace detail

struct TimeState {
    float deltaTime = 0.f;          // scaled length of this frame (the fixed step inside physics)
    float unscaledDeltaTime = 0.f;  // real length of this frame
    double time = 0.0;              // scaled seconds since the world started
    double unscaledTime = 0.0;      // real seconds since the world started
    float timeScale = 1.f;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0.0;
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

// Static view of the current world's clock.
class Time {
  public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeSinceStart();
    static float UnscaledTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();
    static int64_t FrameCount();
};

}  // namespace engine
