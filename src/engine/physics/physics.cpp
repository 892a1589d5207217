/*
 * Forwards to the PhysicsWorld service of whichever world is current.
 */
#include "engine/physics/physics.h"

#include "engine/core/world.h"

namespace engine {

PhysicsWorld& Physics::service() {
    return World::Current().Service<PhysicsWorld>();
}

}  // namespace engine
