// SpawnRoad: a spawn point that lays a road piece, in the player's chosen road
// skin, each time the spawn trigger enters it (or once, on its first frame,
// when `initializationRoad` is set; such a point then ignores the trigger).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/math/vec.h"

namespace engine {
class SceneObject;
}  // namespace engine

class SpawnRoad : public engine::Behaviour {
  public:
    // A road piece; its first child carries the road surface's renderer.
    engine::TemplatePtr roadPrefab;
    // Parent of the spawned pieces. Empty: logged, pieces are placed without one.
    engine::Ref<engine::SceneObject> _objMapTrf;
    // Relative to `_objMapTrf`.
    engine::Vec3 spawnRoadPos{0.f};
    bool initializationRoad = false;

  protected:
    void OnFirstFrame() override;
    void OnContact(engine::Collider& other) override;

  private:
    void Spawn();
};
