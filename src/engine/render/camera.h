// Camera: where the world is seen from.
//
// Conventions (decided once; the GL renderer and the UI rely on them):
//   World axes x right, y up, z forward: left-handed. The camera looks along
//   its transform's forward() with its up() up; the transform's scale is
//   ignored.
//   ViewMatrix() maps world points into GL's eye space (right-handed, looking
//   down -z): it is the inverse of the camera's position and rotation followed
//   by a flip of z. ProjectionMatrix(aspect) is the standard GL perspective
//   (vertical field of view, depth to -1..1 in normalised device
//   coordinates), so a vertex shader writes
//       gl_Position = projection * view * model * vec4(position, 1.0);
//   and points in front of the camera have clip w = their depth along
//   forward(). The z flip reverses winding: see mesh.h for the front face.
//   Screen points are pixels with the origin at the bottom-left, y up (as in
//   the UI and input), and z = the depth along forward() in world units.
#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"

namespace engine {

enum class CameraClear {
    Skybox,      // the render settings' sky (solid backgroundColor when there is none)
    SolidColor,  // backgroundColor
};

class Camera final : public Component {
  public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    // Vertical, degrees.
    float fieldOfView = 60.f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    CameraClear clearFlags = CameraClear::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
    // The widest shape (width / height) the scene is shown in: on a wider
    // screen the renderer draws it in a column of this shape, full height, in
    // the middle, and the sky (or the background colour) fills the sides. The
    // sides continue the column's view exactly (same field of view, square
    // pixels), so the sky runs through without a seam. 0: the whole screen.
    float maxAspect = 0.f;

    // The aspect the scene is drawn at on a screen of `screenAspect`.
    float ColumnAspect(float screenAspect) const {
        return maxAspect > 0.f && screenAspect > maxAspect ? maxAspect : screenAspect;
    }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;

    // A world point on a screen of width x height pixels: x, y in pixels
    // (bottom-left origin), z its depth along forward(). A point behind the
    // camera has z < 0 and mirrored x, y: check z before using them.
    Vec3 WorldToScreenPoint(Vec3 world, float width, float height) const;
    // The inverse: the world point at screen (x, y) that lies z units in
    // front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen, float width, float height) const;

    // The first enabled camera on an active object tagged "MainCamera", else
    // the first enabled camera on an active object, else null. A tagged
    // camera is remembered, so that the usual case is cheap every frame; the
    // fallback is looked up anew on each call.
    static Camera* main();
    static Camera* FindMain(World& world);

  private:
    bool enabled_ = true;
};

}  // namespace engine
