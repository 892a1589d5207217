/*
 * Writes local x as a sine of the time since enabling and leaves y and z alone; with a period of 2
 * the object stands at +amplitude after 0.5 s.
 */
#include "game/run/sway_motion.h"

#include <cmath>
#include <numbers>

#include "engine/core/transform.h"
#include "engine/core/world.h"

void SwayMotion::OnEnable() {
    time_ = 0.f;
    engine::Vec3 p = transform().localPosition();
    p.x = 0.f;
    transform().SetLocalPosition(p);
}

void SwayMotion::OnFrame() {
    if (amplitude == 0.f || period <= 0.f) return;
    time_ += world().time().deltaTime;
    engine::Vec3 p = transform().localPosition();
    p.x = amplitude * std::sin(2.f * std::numbers::pi_v<float> * time_ / period);
    transform().SetLocalPosition(p);
}
