// MovingBallC: the parts of a moving ball that its spawner fills in and the
// player's contact rules touch. The ball is the first child of the moving-ball
// template and carries this component.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class MeshRenderer;
class ParticleSystem;
class SceneObject;
}  // namespace engine

class MovingBallC : public engine::Behaviour {
  public:
    // The miss detector, an object tagged "MissTxt": meeting it shows the miss
    // text; a hit on the ball hides it.
    engine::Ref<engine::SceneObject> MissCol;
    // The particle system around the ball.
    engine::Ref<engine::ParticleSystem> PlasmaM;
    engine::Ref<engine::MeshRenderer> movBallRend;
};
