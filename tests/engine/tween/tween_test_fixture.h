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
