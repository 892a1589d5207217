// RotateCoin: keeps its object turning about its local z axis, half a turn
// every `speed` seconds, linear and endless, from its first frame.
#pragma once

#include "engine/core/behaviour.h"

class RotateCoin : public engine::Behaviour {
  public:
    // Seconds per half turn.
    float speed = 0.5f;

  protected:
    void OnFirstFrame() override;
};
