// A world with one object to tween, and a clock that moves in exact binary
// steps (1/64 s), so that loop boundaries land on frames without rounding.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"

namespace engine::test {

inline constexpr float kTweenFrame = 1.f / 64.f;

// Something with tweenable fields, to be a tween's target.
class Lamp : public Behaviour {
  public:
    float level = 0.f;
    Color color = Color::White();
    int writes = 0;
};

inline Tween Fade(Lamp& lamp, float end, float duration) {
    return Tweens::To(
        &lamp, [&lamp] { return lamp.level; },
        [&lamp](float v) {
            lamp.level = v;
            ++lamp.writes;
        },
        end, duration);
}

class TweenFixture : public ::testing::Test {
  protected:
    // Steps frames until `seconds` more have passed on the unscaled clock.
    void Run(float seconds, float frame = kTweenFrame) {
        const int frames = int(std::lround(seconds / frame));
        for (int i = 0; i < frames; ++i) world.Step(frame);
    }
    Tweens& tweens() { return world.Service<Tweens>(); }

    World world;
    SceneObject& object = world.CreateObject("mover");
    Transform& transform = object.transform();
};

}  // namespace engine::test
