// Collider: placing the local shape with its transform (centre, lossy scale,
// rotation), the finite-value checks on its settings, and registration with
// the physics world while it is enabled. attachedRigidbody walks up to the
// first active body; the world asks only when a collider moved or re-parented.
#include "engine/physics/collider.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// The search starts at the collider's own object, so a body there wins over one on an ancestor.
// Destroyed or inactive bodies are passed over and the climb goes on.
Rigidbody* Collider::attachedRigidbody() const {
    for (const SceneObject* o = &gameObject(); o; o = o->parent())
        for (auto& c : o->components())
            if (auto* body = ComponentAs<Rigidbody>(c.get());
                body && !body->IsDestroyed() && body->isActiveAndEnabled())
                return body;
    return nullptr;
}

WorldShape Collider::Place(const LocalShape& shape, const Transform& transform) {
    const Vec3 centre = transform.TransformPoint(shape.center);
    // A mirrored object has negative scale; the absolute value keeps radii and half extents from
    // turning negative.
    const Vec3 scale = glm::abs(transform.lossyScale());
    // A radius of 0.5 under scale (1, -3, 2) becomes 0.5 * 3 = 1.5.
    if (shape.kind == ShapeKind::Sphere)
        return WorldShape::Sphere(centre, shape.size.x * std::max({scale.x, scale.y, scale.z}));
    // Sizes are full edge lengths, hence the half: an edge of 2 scaled by 3 gives a half extent of
    // 3.
    return WorldShape::Box(centre, transform.rotation(), shape.size * scale * 0.5f);
}

void Collider::SetCenter(Vec3 center) {
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
        Log::Warning("Collider on '" + gameObject().name +
                         "': a centre that is not a number was refused (set finite values)",
                     this);
        return;
    }
    center_ = center;
    // Unregistered colliders need no notice, since Register marks the new proxy for placing
    // anyway.
    if (physics_) physics_->ShapeChanged(proxy_);
}

void Collider::SetDimensions(Vec3 dimensions, const char* what) {
    // A sphere keeps its radius in x, the only component Place reads, so y and z go unchecked.
    const int count = kind_ == ShapeKind::Sphere ? 1 : 3;
    for (int i = 0; i < count; ++i) {
        float& v = dimensions[i];
        // Tested before the sign, otherwise negative infinity would be flipped to positive
        // infinity and stored.
        if (!std::isfinite(v)) {
            Log::Warning("Collider on '" + gameObject().name + "': its " + what +
                             " is not a number; it is read as 0 (set a finite value)",
                         this);
            v = 0.f;
        } else if (v < 0.f) {
            Log::Warning("Collider on '" + gameObject().name + "': its " + what + " " +
                             std::to_string(v) + " is negative; its magnitude is used",
                         this);
            v = -v;
        }
    }
    dimensions_ = dimensions;
    if (physics_) physics_->ShapeChanged(proxy_);
}

void Collider::ResetSweep() {
    if (physics_) physics_->SweepReset(proxy_);
}

void Collider::OnEnable() {
    world().Service<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable() {
    // Unregister finds the slot through proxy_, so the fields are cleared only afterwards.
    // physics_ is already null if the physics world was destroyed first.
    if (physics_) physics_->Unregister(*this);
    physics_ = nullptr;
    proxy_ = -1;
}

}  // namespace engine
