// One camera shake: Perlin noise sampled along a moving tick, scaled by a
// magnitude that fades in, holds while sustained and fades out. Each shake
// starts at a random tick, so two shakes at once do not add up to one doubled.
#include "game/run/camera_shake_instance.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/math/perlin.h"

CameraShakeInstance::CameraShakeInstance(float magnitude, float roughness, float fadeInTime,
                                         float fadeOutTime)
    : Magnitude(magnitude),
      Roughness(roughness),
      fadeInDuration(fadeInTime),
      fadeOutDuration(fadeOutTime) {
    DeleteOnInactive = true;
    roughMod = 1.f;
    magnMod = 1.f;
    if (fadeInTime > 0.f) {
        sustain = true;
        currentFadeTime = 0.f;
    } else {
        sustain = false;
        currentFadeTime = 1.f;
    }
    // Each shake starts somewhere else in the noise, so two shakes at once do
    // not simply double each other.
    tick = float(engine::Random::Range(-100, 100));
}

engine::Vec3 CameraShakeInstance::UpdateShake() {
    return UpdateShake(engine::Time::DeltaTime());
}

engine::Vec3 CameraShakeInstance::UpdateShake(float dt) {
    amt = {engine::PerlinNoise(tick, 0.f) - 0.5f, engine::PerlinNoise(0.f, tick) - 0.5f,
           engine::PerlinNoise(tick, tick) - 0.5f};

    if (fadeInDuration > 0.f && sustain) {
        if (currentFadeTime < 1.f)
            currentFadeTime += dt / fadeInDuration;
        else if (fadeOutDuration > 0.f)
            sustain = false;
    }

    if (!sustain) {
        // A zero fade-out means "stop now"; dividing by it would send the fade
        // (and the camera's rotation) to infinity.
        if (fadeOutDuration > 0.f)
            currentFadeTime -= dt / fadeOutDuration;
        else
            currentFadeTime = 0.f;
    }

    if (sustain)
        tick += dt * Roughness * roughMod;
    else
        tick += dt * Roughness * roughMod * currentFadeTime;

    return amt * Magnitude * magnMod * currentFadeTime;
}

CameraShakeState CameraShakeInstance::CurrentState() const {
    if (currentFadeTime < 1.f && sustain && fadeInDuration > 0.f) return CameraShakeState::FadingIn;
    if (!sustain && currentFadeTime > 0.f) return CameraShakeState::FadingOut;
    if (currentFadeTime > 0.f || sustain) return CameraShakeState::Sustained;
    return CameraShakeState::Inactive;
}
