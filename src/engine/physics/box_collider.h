// BoxCollider: a box-shaped trigger volume, turned with its object.
//
// The box is tested as an oriented box (its object's world rotation), not as
// the axis-aligned box around it, so a turned plank across the road only meets
// what really reaches it.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    BoxCollider() : Collider(ShapeKind::Box, Vec3(1.f)) {}

    // Edge lengths in the object's local axes (1 by default), scaled by its
    // lossy scale.
    Vec3 size() const { return dimensions(); }
    void SetSize(Vec3 size) { SetDimensions(size, "size"); }
};

}  // namespace engine
