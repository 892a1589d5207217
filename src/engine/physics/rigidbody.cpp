#include "engine/physics/rigidbody.h"

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

// The colliders under this body may now belong to another body (or none).
void Rigidbody::OnEnable() {
    if (auto* physics = world().FindService<PhysicsWorld>()) physics->RigidbodyChanged(*this);
}

void Rigidbody::OnDisable() {
    if (auto* physics = world().FindService<PhysicsWorld>()) physics->RigidbodyChanged(*this);
}

}  // namespace engine
