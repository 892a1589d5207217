// SkyboxChange: every `timeDelay` seconds of game time, blends the scene's sky
// a little further between its first two candidate materials, in a random
// direction, and refreshes the ambient light from it.
//
// The blend weight `lerp` only ever grows; the blend clamps it to 1, so once
// it has passed 1 every change shows one of the two materials whole.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/material.h"

class SkyboxChange : public engine::Behaviour {
  public:
    // Candidate sky materials; only the first two are used.
    std::vector<engine::MaterialPtr> materials;
    // Growth of the blend weight per second of frame time.
    float lerpSpeed = 0.f;
    // Seconds between sky changes.
    float timeDelay = 10.f;
    // The blend weight so far (never reset).
    float lerp = 0.f;
    // The pair of the last change.
    engine::MaterialPtr mat1;
    engine::MaterialPtr mat2;
    // Game time of the next change.
    float timestamp = 0.f;

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

  private:
    void ChangeSky();

    bool reportedFewMaterials_ = false;
    bool reportedNoSky_ = false;
};
