// SwayMotion: the moving ball's own animation, a sideways swing about where
// its spawner put it.
//
// The swing restarts from the middle each time the copy is taken from the
// pool, and follows the frame clock alone, so a run with the same inputs
// swings the same way every time.
#pragma once

#include "engine/core/behaviour.h"

class SwayMotion : public engine::Behaviour {
  public:
    // Half the width of the swing, in local units (0 stands still).
    float amplitude = 0.f;
    // Seconds for one swing there and back.
    float period = 2.f;

  protected:
    void OnEnable() override;
    void OnFrame() override;

  private:
    float time_ = 0.f;
};
