// Needs: the camera's transform and field of view. The main camera is the
// first usable camera tagged "MainCamera", else any usable one; the world
// caches it (MainCameraCache) and checks the cached one is still usable and
// still tagged before trusting it, so finding it costs nothing per frame.
#include "engine/render/camera.h"

#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// The main camera of a world, remembered between calls. Only a camera tagged
// "MainCamera" is remembered: a fallback is looked up again every time, so
// that a tagged camera made later takes over.
class MainCameraCache final : public WorldService {
  public:
    explicit MainCameraCache(World& world) : WorldService(world) {}
    Ref<Camera> cached;
};

bool Usable(const Camera* c) {
    return c && !c->IsDestroyed() && c->enabled() && c->gameObject().activeInHierarchy();
}

}  // namespace

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const Mat4 inverseRotation = glm::mat4_cast(glm::conjugate(t.rotation()));
    const Mat4 toCamera = inverseRotation * glm::translate(Mat4(1.f), -t.position());
    // Our camera looks along +z; GL's eye space looks down -z.
    return glm::scale(Mat4(1.f), Vec3(1.f, 1.f, -1.f)) * toCamera;
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspectiveRH_NO(Clamp(fieldOfView, 1e-3f, 179.f) * kDeg2Rad,
                                 aspect > 0.f ? aspect : 1.f, nearPlane, farPlane);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, float width, float height) const {
    width = std::max(width, 1.f);
    height = std::max(height, 1.f);
    const Vec4 clip = ProjectionMatrix(width / height) * ViewMatrix() * Vec4(world, 1.f);
    float w = clip.w;
    if (std::abs(w) < 1e-6f) w = w < 0.f ? -1e-6f : 1e-6f;
    const Vec2 ndc(clip.x / w, clip.y / w);
    return Vec3((ndc.x + 1.f) * 0.5f * width, (ndc.y + 1.f) * 0.5f * height, clip.w);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen, float width, float height) const {
    width = std::max(width, 1.f);
    height = std::max(height, 1.f);
    const Transform& t = transform();
    const float tanHalf = std::tan(Clamp(fieldOfView, 1e-3f, 179.f) * kDeg2Rad * 0.5f);
    const Vec2 ndc(2.f * screen.x / width - 1.f, 2.f * screen.y / height - 1.f);
    const float x = ndc.x * tanHalf * (width / height) * screen.z;
    const float y = ndc.y * tanHalf * screen.z;
    return t.position() + t.right() * x + t.up() * y + t.forward() * screen.z;
}

Camera* Camera::FindMain(World& world) {
    auto& cache = world.Service<MainCameraCache>();
    Camera* c = cache.cached.Get();
    if (Usable(c) && c->gameObject().CompareTag(kMainCameraTag)) return c;
    cache.cached = nullptr;
    Camera* fallback = nullptr;
    for (Camera* cam : world.FindObjectsOfType<Camera>()) {
        if (!Usable(cam)) continue;
        if (cam->gameObject().CompareTag(kMainCameraTag)) {
            cache.cached = cam;
            return cam;
        }
        if (!fallback) fallback = cam;
    }
    return fallback;
}

Camera* Camera::main() {
    return FindMain(World::Current());
}

}  // namespace engine
