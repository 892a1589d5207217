// RotatePortal: swings its object back and forth between its start rotation
// and 90 degrees about z, 1.5 s each way, linear and endless, from its first
// frame.
#pragma once

#include "engine/core/behaviour.h"

class RotatePortal : public engine::Behaviour {
  public:
    static constexpr float kSwingSeconds = 1.5f;

  protected:
    void OnFirstFrame() override;
};
