// Collider: a trigger volume on a scene object.
//
// A collider is a Behaviour so that the world tells it, through OnEnable and
// OnDisable, whenever it starts or stops taking part: its object activated or
// deactivated, SetEnabled, destruction. It registers with the world's
// PhysicsWorld while it is enabled on an active object; each registration is a
// new collider to the contact rules, so a collider disabled and enabled again
// while it overlaps something begins that contact again.
//
// The shape is set through SetCenter / SetRadius / SetSize rather than open
// fields: the physics world then learns of a change when it is made, instead of
// re-reading thousands of still colliders at every step.
//
// The engine has no collision response: every collider acts as a trigger, and
// `isTrigger` (true by default) is kept only for game code that reads it.
// Contacts begin only for pairs where at least one side has a rigid body (see
// Rigidbody); see PhysicsWorld for the rules.
//
// The object owns its colliders; the PhysicsWorld holds them only while they
// are registered, and forgets them in OnDisable (which the world runs before any
// destruction).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/transform.h"
#include "engine/physics/bounds.h"
#include "engine/physics/world_shape.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;

class Collider : public Behaviour {
  public:
    bool isTrigger = true;

    // The shape's centre in the object's local space.
    Vec3 center() const { return center_; }
    // A non-finite centre is refused (logged; the centre stays).
    void SetCenter(Vec3 center);

    ShapeKind kind() const { return kind_; }
    // The shape in the object's local space (for a sphere, size.x is the radius).
    LocalShape localShape() const { return {kind_, center_, dimensions_}; }

    // The rigid body this collider belongs to: the nearest enabled Rigidbody on
    // its object or on an ancestor (a collider on a child of a body is part of
    // that body). nullptr when there is none.
    Rigidbody* attachedRigidbody() const;

    // The shape where the object stands now, and its axis-aligned world bounds.
    WorldShape worldShape() const { return Place(localShape(), transform()); }
    Bounds bounds() const { return worldShape().bounds(); }

    // The next physics step tests this collider where it stands, without sweeping
    // it from where it was at the previous step. For objects that are moved a long
    // way on purpose while they stay enabled. (Activation and enabling already
    // start a collider without a sweep.)
    void ResetSweep();

    // Places a local shape in the world through a transform: the centre through
    // the object's matrix, a box turned by its world rotation and scaled axis by
    // axis, a sphere's radius scaled by the largest axis of the lossy scale.
    static WorldShape Place(const LocalShape& shape, const Transform& transform);

  protected:
    Collider(ShapeKind kind, Vec3 dimensions) : kind_(kind), dimensions_(dimensions) {}
    // Negative sizes are read as their magnitude and non-finite ones as 0, each
    // with a warning naming the object.
    void SetDimensions(Vec3 dimensions, const char* what);
    Vec3 dimensions() const { return dimensions_; }

    void OnEnable() final;
    void OnDisable() final;

  private:
    friend class PhysicsWorld;
    const ShapeKind kind_;
    Vec3 center_{0.f};
    Vec3 dimensions_;
    // Set while registered; the world clears them when it goes first.
    PhysicsWorld* physics_ = nullptr;
    int proxy_ = -1;
};

}  // namespace engine
