// SpawnTrail: a spawn point that, when the spawn trigger enters, either swoops
// an object in from high and far ahead (`SpawnSS`) or puts a portal ahead of
// the player and fades it in. Neither is returned here: the despawner does it.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/template.h"
#include "engine/math/vec.h"

class SpawnTrail : public engine::Behaviour {
  public:
    static constexpr engine::Vec3 kSwoopFrom{0.f, 100.f, 100.f};
    static constexpr engine::Vec3 kSwoopTo{0.f, 0.f, 50.f};
    static constexpr float kSwoopSeconds = 0.7f;
    static constexpr engine::Vec3 kPortalAt{0.f, 10.f, 100.f};
    static constexpr float kPortalAlpha = 0.8f;
    static constexpr float kPortalFadeSeconds = 1.5f;

    // The object that swoops in.
    engine::TemplatePtr SS;
    // A portal; every material of its renderer is faded in.
    engine::TemplatePtr portalPrefab;
    bool SpawnSS = false;

  protected:
    void OnContact(engine::Collider& other) override;

  private:
    void SwoopIn();
    void OpenPortal();
};
