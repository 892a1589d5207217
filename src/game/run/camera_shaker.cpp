// CameraShaker: the list of running shakes, summed each frame into a position
// and rotation offset the camera follow adds; a shake that has faded out is
// removed. CamShaking on the bus starts the failure shake.
#include "game/run/camera_shaker.h"

#include "engine/core/transform.h"
#include "game/core/event_dispatcher_extension.h"

using Observer::Callback;
using Observer::EventDispatcherExtension;
using Observer::EventID;

void CameraShaker::OnCreate() {
    Instance = this;
    EventDispatcherExtension::RegisterListener(*this, EventID::CamShaking,
                                               Callback::Bind(this, &CameraShaker::OnCamShaking));
}

void CameraShaker::OnCamShaking() {
    ShakeOnce(kHitMagnitude, kHitRoughness, kHitFadeIn, kHitFadeOut);
}

CameraShakeInstance& CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime,
                                             float fadeOutTime) {
    CameraShakeInstance shake(magnitude, roughness, fadeInTime, fadeOutTime);
    shake.RotationInfluence = DefaultRotInfluence;
    cameraShakeInstances.push_back(shake);
    return cameraShakeInstances.back();
}

void CameraShaker::OnFrame() {
    rotAddShake = engine::Vec3(0.f);

    for (size_t i = 0; i < cameraShakeInstances.size();) {
        CameraShakeInstance& shake = cameraShakeInstances[i];
        if (shake.CurrentState() == CameraShakeState::Inactive) {
            if (shake.DeleteOnInactive) {
                // The next shake slides into this index; look at it before moving on.
                cameraShakeInstances.erase(cameraShakeInstances.begin() + std::ptrdiff_t(i));
                continue;
            }
            ++i;
            continue;
        }
        // Two steps a frame: the shake's look was tuned at that pace.
        shake.UpdateShake();
        rotAddShake += shake.UpdateShake() * shake.RotationInfluence;
        ++i;
    }

    transform().SetLocalEulerAngles(rotAddShake + RestRotationOffset);
}
