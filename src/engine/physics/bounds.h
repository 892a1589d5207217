// Bounds: an axis-aligned box in world space (min and max corners).
// What colliders report as their world bounds and what the broadphase sorts.
#pragma once

#include "engine/math/vec.h"

namespace engine {

struct Bounds {
    Vec3 min{0.f};
    Vec3 max{0.f};

    static Bounds FromCenterExtents(Vec3 center, Vec3 extents) {
        return {center - extents, center + extents};
    }

    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    // Half the size.
    Vec3 extents() const { return (max - min) * 0.5f; }

    // Touching faces count as intersecting.
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
    bool Contains(Vec3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
               p.z <= max.z;
    }
    void Encapsulate(const Bounds& o) {
        min = glm::min(min, o.min);
        max = glm::max(max, o.max);
    }
    Bounds Translated(Vec3 delta) const { return {min + delta, max + delta}; }
};

}  // namespace engine
