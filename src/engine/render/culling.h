// Culling and level-of-detail decisions, on bounding spheres.
//
// A CullView is what one camera sees: its position and forward, the near
// plane, the farthest distance worth drawing (the far plane, or the fog end
// when fog is on: past it everything is fog colour) and the side planes of
// the view frustum.
#pragma once

#include <array>
#include <span>

#include "engine/math/vec.h"

namespace engine {

class Camera;

enum class CullResult {
    Visible,
    Behind,   // wholly behind the camera (or before its near plane)
    Far,      // wholly beyond the far plane or the fog end
    Outside,  // beside or above / below the view
};

struct CullView {
    Vec3 position{0.f};
    Vec3 forward{0.f, 0.f, 1.f};
    float nearPlane = 0.3f;
    float maxDistance = 1000.f;
    // Side, top and bottom planes (x, y, z: inward normal; w: offset), from
    // the view-projection matrix. Unused when sidePlanes is false.
    std::array<Vec4, 4> planes{};
    bool sidePlanes = false;

    // `fogEnd` <= 0: no fog. `aspect` <= 0: no side planes.
    static CullView FromCamera(const Camera& camera, float aspect, float fogEnd);

    CullResult Test(Vec3 center, float radius) const;
};

// The level of detail for an object of bounding `radius` at `distance`:
// level i + 1 begins at lodDistances[i] x radius x bias (distances are given
// for an object of radius 1, so a big ship keeps its detail farther away than
// a ball). Capped at lodCount - 1; a zero or negative radius gives level 0.
int PickLod(float distance, float radius, std::span<const float> lodDistances, float bias,
            int lodCount);

}  // namespace engine
