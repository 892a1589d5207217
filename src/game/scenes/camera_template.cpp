// The camera: one object with the camera, its controller, the shaker and the
// smooth follower.
//
// The shaker owns the object's rotation (it writes it every frame, shaking or
// not), so the follower does not turn it to look at the ball: the camera looks
// down the road at a fixed pitch from 7 above and 7 behind the ball, and the
// follower only moves it. The controller's reset after a continue writes the
// local position, which for a root object is where it stands in the world.
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "game/run/camera_follow.h"
#include "game/run/camera_shaker.h"
#include "game/run/simple_cam_follow.h"
#include "game/scenes/run_templates.h"
#include "game/scenes/template_kit.h"

engine::TemplatePtr RunTemplates::MakeCamera() {
    return TemplateKit::Make("Run/Camera", [](engine::SceneObject& root) {
        root.tag = engine::Camera::kMainCameraTag;
        engine::Camera& camera = root.AddComponent<engine::Camera>();
        camera.fieldOfView = 60.f;
        camera.nearClipPlane = 0.3f;
        camera.farClipPlane = 400.f;
        camera.clearFlags = engine::CameraClear::Skybox;
        // The road in the HUD's portrait column; the sky fills a wide window's sides.
        camera.maxAspect = TemplateKit::kPortraitAspect;

        CameraShaker& shaker = root.AddComponent<CameraShaker>();
        shaker.RestRotationOffset = engine::Vec3(24.f, 0.f, 0.f);

        simpleCamFollow& follower = root.AddComponent<simpleCamFollow>();
        follower.lookAtTarget = false;
        follower.laziness = 10.f;
        follower.distanceY = 7.f;
        follower.distanceZ = -7.f;

        CameraFollow& controller = root.AddComponent<CameraFollow>();
        controller.simpCamFollow = &follower;
    });
}
