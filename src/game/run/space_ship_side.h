// SpaceShipSide: a ship's two sides, painted on its first frame in the scene's
// one ship side colour. A ship reused from the pool keeps that paint.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class MeshRenderer;
}  // namespace engine

class SpaceShipSide : public engine::Behaviour {
  public:
    engine::Ref<engine::MeshRenderer> Rend1;
    engine::Ref<engine::MeshRenderer> Rend2;

  protected:
    void OnFirstFrame() override;
};
