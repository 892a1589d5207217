// RoadScript: a road piece's two borders, painted on its first frame in the
// scene's one border colour. A piece reused from the pool keeps that paint.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace engine {
class MeshRenderer;
}  // namespace engine

class RoadScript : public engine::Behaviour {
  public:
    engine::Ref<engine::MeshRenderer> border1;
    engine::Ref<engine::MeshRenderer> border2;

    // Makes the borders' own material copies now (at load, for idle pooled
    // pieces), so the first frame only paints them.
    void Prepare();

  protected:
    void OnFirstFrame() override;
};
