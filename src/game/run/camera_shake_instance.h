// CameraShakeInstance: one running camera wobble.
//
// A plain value the shaker keeps in its list. Each step samples 2D Perlin
// noise at the shake's position in the noise field, moves the fade level in
// or out, and advances through the noise at the shake's roughness (slowed by
// the fade while fading out, so the wobble settles rather than stops dead).
// The fade level is deliberately not clamped: the last fade step may overshoot
// 1 or 0 a little, and the state test below copes with that.
#pragma once

#include "engine/math/vec.h"
#include "game/run/camera_shake_state.h"

class CameraShakeInstance {
  public:
    // Strength; the rotation contribution is in degrees.
    float Magnitude = 0.f;
    // How fast the shake moves through the noise.
    float Roughness = 0.f;
    engine::Vec3 RotationInfluence{0.f};
    // The shaker drops the shake once it is inactive.
    bool DeleteOnInactive = true;
    float roughMod = 1.f;
    float magnMod = 1.f;
    float fadeInDuration = 0.f;
    float fadeOutDuration = 0.f;
    // Holding (or fading in) rather than fading out.
    bool sustain = false;
    // Fade level: 0 silent, 1 full.
    float currentFadeTime = 1.f;
    // Position in the noise.
    float tick = 0.f;
    // The last noise sample.
    engine::Vec3 amt{0.f};

    // The start of the noise path is drawn from the world's random source.
    CameraShakeInstance(float magnitude, float roughness, float fadeInTime, float fadeOutTime);

    // Advances the shake by the current frame's duration and returns its
    // contribution (degrees per axis, before RotationInfluence).
    engine::Vec3 UpdateShake();
    // The same with an explicit frame duration.
    engine::Vec3 UpdateShake(float dt);

    CameraShakeState CurrentState() const;
};
