// PopTextMotion: how a pop-up text ("Miss!", "Cool!", a plane's text) comes
// and goes: it pops in, rises and fades, and then goes back to the pool by
// itself. The HUD only takes these texts from the pool; they leave on their own.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/vec.h"

class PopTextMotion : public engine::Behaviour {
  public:
    static constexpr float kLifeSeconds = 0.9f;
    static constexpr float kPopSeconds = 0.12f;
    // Reference pixels risen over a life.
    static constexpr float kRise = 140.f;

  protected:
    void OnEnable() override;
    void OnFrame() override;

  private:
    float time_ = 0.f;
    engine::Vec3 start_{0.f};
};
