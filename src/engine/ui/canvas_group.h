// CanvasGroup: fades, and switches off input for, a whole subtree at once
// (a panel sliding in, a popup fading out).
#pragma once

#include <cmath>

#include "engine/core/behaviour.h"
#include "engine/math/vec.h"

namespace engine {

class SceneObject;

class CanvasGroup final : public Behaviour {
  public:
    // Off: buttons and sliders below do nothing when tapped (they still block).
    bool interactable = true;
    // Off: graphics below let taps through to whatever is under them.
    bool blocksRaycasts = true;
    // On: groups above this one do not apply below it.
    bool ignoreParentGroups = false;

    // Multiplies the alpha of every graphic below; clamped to 0..1.
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = std::isnan(a) ? 0.f : Clamp01(a); }

    // What the enabled groups on `object` and above it allow.
    struct Effect {
        float alpha = 1.f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectAt(const SceneObject& object);

  private:
    float alpha_ = 1.f;
};

}  // namespace engine
