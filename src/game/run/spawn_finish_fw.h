// SpawnFinishFW: when the player's ball (tag "MainPlayer") enters the finish,
// fires two fireworks from below either side of the finish light; their paths
// cross, and each goes back to the pool when it lands.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/math/vec.h"

namespace engine {
class SceneObject;
}  // namespace engine

class SpawnFinishFW : public engine::Behaviour {
  public:
    static constexpr const char* kPlayerTag = "MainPlayer";
    static constexpr float kFlightSeconds = 2.f;

    // The finish gate light, reference point of the fireworks.
    engine::Ref<engine::SceneObject> FinishNeonLight;
    engine::TemplatePtr FireWorkPrefab;

  protected:
    void OnContact(engine::Collider& other) override;

  private:
    void Fire(engine::Vec3 from, engine::Vec3 to);
};
