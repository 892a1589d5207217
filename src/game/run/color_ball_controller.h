// ColorBallController: the root of a ball group (one red, one blue and one
// yellow ball). It holds the parts that SpawnBall fills in on every spawn; its
// own work is to give the three balls the plain "ball" material once, when a
// pooled copy is first made.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class MeshRenderer;
class SceneObject;
}  // namespace engine

class SpeedController;

class ColorBallController : public engine::Behaviour {
  public:
    // The renderers of the red, blue and yellow ball.
    engine::Ref<engine::MeshRenderer> rend1;
    engine::Ref<engine::MeshRenderer> rend2;
    engine::Ref<engine::MeshRenderer> rend3;
    // The red, blue and yellow ball objects.
    engine::Ref<engine::SceneObject> red;
    engine::Ref<engine::SceneObject> blue;
    engine::Ref<engine::SceneObject> yellow;
    // The group's speed markers; the spawner rewrites each one on every spawn.
    std::vector<engine::Ref<SpeedController>> listSC;

  protected:
    void OnCreate() override;
};
