// SpawnSpaceShip: a spawn point that sends two ships flying from their start
// positions to `target` over 5 s, each going back to the pool the moment it
// arrives, wherever the player is by then.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/template.h"
#include "engine/math/vec.h"

namespace engine {
class SceneObject;
}  // namespace engine

class SpawnSpaceShip : public engine::Behaviour {
  public:
    static constexpr float kFlightSeconds = 5.f;

    engine::TemplatePtr spaceShipPrefab;
    // World start positions of the two ships.
    engine::Vec3 spawnSpaceShipPos1{0.f};
    engine::Vec3 spawnSpaceShipPos2{0.f};
    // World position both ships fly to.
    engine::Vec3 target{0.35f, 54.f, 2.f};
    bool initializationSpaceShip = false;

  protected:
    void OnFirstFrame() override;
    void OnContact(engine::Collider& other) override;

  private:
    void Spawn();
    void Launch(engine::Vec3 from);
};
