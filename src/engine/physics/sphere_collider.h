// SphereCollider: a ball-shaped trigger volume.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
  public:
    SphereCollider() : Collider(ShapeKind::Sphere, Vec3(0.5f, 0.f, 0.f)) {}

    // In the object's local units (0.5 by default); the world radius is this
    // times the largest axis of the object's lossy scale.
    float radius() const { return dimensions().x; }
    void SetRadius(float radius) { SetDimensions(Vec3(radius, 0.f, 0.f), "radius"); }
};

}  // namespace engine
