// SpawnSnow: a spawn point that puts a snow effect at a fixed world position
// each time the spawn trigger enters it (or once, on its first frame, when
// `initialization` is set; such a point then ignores the trigger).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/template.h"
#include "engine/math/vec.h"

class SpawnSnow : public engine::Behaviour {
  public:
    engine::TemplatePtr SnowPrefab;
    // World position of the effect.
    engine::Vec3 spawnPos1{0.f};
    bool initialization = false;

  protected:
    void OnFirstFrame() override;
    void OnContact(engine::Collider& other) override;

  private:
    void Spawn();
};
