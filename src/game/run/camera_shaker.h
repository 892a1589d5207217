// CameraShaker: wobbles the camera when the ball hits a wrong colour.
//
// Sits on the camera object and owns its local rotation: every frame while
// enabled it writes the sum of the running shakes plus the rest rotation,
// shaking or not. Each running shake is stepped twice per frame, so a shake's
// fades and its path through the noise run at twice the frame rate (with the
// game's values: about 0.05 s rising, about 0.5 s dying away).
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/vec.h"
#include "game/run/camera_shake_instance.h"

class CameraShaker : public engine::Behaviour {
  public:
    // The last shaker created.
    static inline engine::Ref<CameraShaker> Instance;

    static constexpr float kHitMagnitude = 4.f;
    static constexpr float kHitRoughness = 4.f;
    static constexpr float kHitFadeIn = 0.1f;
    static constexpr float kHitFadeOut = 1.f;

    // Given to every shake ShakeOnce starts.
    engine::Vec3 DefaultRotInfluence{1.f, 1.f, 1.f};
    // The local rotation, Euler degrees, when nothing shakes.
    engine::Vec3 RestRotationOffset{0.f, 0.f, 0.f};
    // Sum of the shakes' rotation contributions in the current frame.
    engine::Vec3 rotAddShake{0.f, 0.f, 0.f};
    // The running shakes, in start order.
    std::vector<CameraShakeInstance> cameraShakeInstances;

    // Starts a shake and returns it. The reference stays valid until the next
    // shake is started or the shaker's next frame drops a finished shake.
    CameraShakeInstance& ShakeOnce(float magnitude, float roughness, float fadeInTime,
                                   float fadeOutTime);

  protected:
    void OnCreate() override;
    void OnFrame() override;

  private:
    // CamShaking on the bus.
    void OnCamShaking();
};
