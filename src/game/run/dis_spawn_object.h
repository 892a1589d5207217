// DisSpawnObject: the despawner, a trigger volume that follows the player
// behind the ball. Whatever enters it tagged "DisSpawnable" goes back to the
// pool 1 s later; a portal ("DispawnPortal") turns fully transparent at once
// and goes back 1 s later. Anything else passes untouched.
//
// Pooled templates carry the tag on the root object with their own trigger
// volume. An object the pool did not make is never destroyed here: the
// nearest pooled ancestor is returned instead, or, with none, the object is
// left alone with a warning.
#pragma once

#include "engine/core/behaviour.h"

namespace engine {
class SceneObject;
}  // namespace engine

class DisSpawnObject : public engine::Behaviour {
  public:
    static constexpr const char* kDisSpawnableTag = "DisSpawnable";
    static constexpr const char* kDispawnPortalTag = "DispawnPortal";
    static constexpr float kReturnDelay = 1.f;

  protected:
    void OnContact(engine::Collider& other) override;

  private:
    engine::SceneObject* PooledSelfOrAncestor(engine::SceneObject& object) const;
};
