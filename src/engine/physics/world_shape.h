// WorldShape: a collider's shape placed in the world for one physics step.
//
// Colliders describe themselves in local terms (centre, radius or size); the
// physics world turns that into a WorldShape once per change of the object's
// transform, and the contact tests read only WorldShapes.
#pragma once

#include <cstdint>

#include "engine/math/vec.h"
#include "engine/physics/bounds.h"

namespace engine {

enum class ShapeKind : uint8_t { Sphere, Box };

// A collider's own description, in its object's local space. For a sphere,
// size.x holds the radius. The physics world keeps a copy to notice edits.
struct LocalShape {
    ShapeKind kind = ShapeKind::Sphere;
    Vec3 center{0.f};
    Vec3 size{0.f};
    bool operator==(const LocalShape&) const = default;
};

struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    Vec3 center{0.f};
    // Sphere only.
    float radius = 0.f;
    // Box only: its unit axes in world space (the object's world rotation) and
    // half its size along each of them.
    Vec3 axes[3] = {kVec3Right, kVec3Up, kVec3Forward};
    Vec3 halfExtents{0.f};

    static WorldShape Sphere(Vec3 center, float radius);
    static WorldShape Box(Vec3 center, Quat rotation, Vec3 halfExtents);

    // The tight axis-aligned box around the shape.
    Bounds bounds() const;
};

}  // namespace engine
