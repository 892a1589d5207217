/*
 * Places balls and oriented boxes in world space and works out the axis-aligned box around either.
 */
#include "engine/physics/world_shape.h"

#include <cmath>

#include "engine/math/quaternion.h"

namespace engine {

WorldShape WorldShape::Sphere(Vec3 center, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

WorldShape WorldShape::Box(Vec3 center, Quat rotation, Vec3 halfExtents) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = center;
    s.axes[0] = Rotate(rotation, kVec3Right);
    s.axes[1] = Rotate(rotation, kVec3Up);
    s.axes[2] = Rotate(rotation, kVec3Forward);
    s.halfExtents = halfExtents;
    return s;
}

Bounds WorldShape::bounds() const {
    if (kind == ShapeKind::Sphere) return Bounds::FromCenterExtents(center, Vec3(radius));
    Vec3 e{0.f};
    // Each turned axis adds its absolute components times its half size: half sizes (2, 1, 1)
    // turned 90 degrees about y reach (1, 1, 2).
    for (int i = 0; i < 3; ++i) e += glm::abs(axes[i]) * halfExtents[i];
    return Bounds::FromCenterExtents(center, e);
}

}  // namespace engine
