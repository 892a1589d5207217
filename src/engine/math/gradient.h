// A colour gradient over 0..1: colour keys and alpha keys, evaluated separately and
// combined, so a trail can fade out while its hue holds.
#pragma once

#include "engine/math/color.h"

#include <vector>

namespace engine {

struct GradientColorKey {
    Color color;  // rgb is used; the key's alpha is ignored (alpha keys own alpha)
    float time = 0.f;
};

struct GradientAlphaKey {
    float alpha = 1.f;
    float time = 0.f;
};

enum class GradientMode {
    Blend,  // linear between neighbouring keys, held at the first/last key outside them
    Fixed,  // steps: the value of the first key whose time >= t (the last key past the end)
};

class Gradient {
  public:
    static constexpr int kMaxKeys = 8;

    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);

    // Replaces both key lists. Times are clamped to 0..1 (NaN reads as 0) and the keys
    // sorted by time, keys of equal time keeping their given order. More than kMaxKeys
    // of a kind logs a warning and keeps the first kMaxKeys as given.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }

    GradientMode Mode() const { return mode_; }
    void SetMode(GradientMode mode) { mode_ = mode; }

    // The colour at t (clamped to 0..1). With no colour keys the rgb is white; with no
    // alpha keys the alpha is 1, so an empty gradient is opaque white.
    Color Evaluate(float t) const;

  private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
    GradientMode mode_ = GradientMode::Blend;
};

}  // namespace engine
