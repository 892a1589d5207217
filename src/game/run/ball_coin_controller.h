// BallCoinController: the root of a coin holder (two balls of one colour with a
// coin between them). SpawnCoin fills it in on every spawn; its own work is to
// give both balls the ball skin once, when a pooled copy is first made.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class MeshRenderer;
class SceneObject;
}  // namespace engine

class SpeedController;

class BallCoinController : public engine::Behaviour {
  public:
    engine::Ref<engine::MeshRenderer> rend1;
    engine::Ref<engine::MeshRenderer> rend2;
    engine::Ref<engine::SceneObject> ball1Trf;
    engine::Ref<engine::SceneObject> coinTrf;
    engine::Ref<engine::SceneObject> ball2Trf;
    // The holder's speed marker.
    engine::Ref<SpeedController> SC;

  protected:
    void OnCreate() override;
};
