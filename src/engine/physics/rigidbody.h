// Rigidbody: marks an object (and every collider on it or under it) as a body.
//
// Contacts begin only for pairs where at least one collider belongs to a body,
// which is what keeps thousands of still trigger volumes from being tested
// against each other. A collider on a child of a body is part of that body (a
// compound); two colliders of one body never contact each other.
//
// The engine does not simulate motion: every body moves only when its transform
// is set, whatever `isKinematic` says, and `useGravity` is never applied. Both
// are kept for game code that sets and reads them. A disabled Rigidbody does
// not count as a body.
#pragma once

#include "engine/core/behaviour.h"

namespace engine {

class Rigidbody : public Behaviour {
  public:
    bool isKinematic = true;
    bool useGravity = false;

  protected:
    void OnEnable() final;
    void OnDisable() final;
};

}  // namespace engine
