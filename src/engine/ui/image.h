// Image: a graphic that shows a Sprite (a procedural picture), optionally
// only partly, as a progress fill.
#pragma once

#include <cmath>

#include "engine/math/vec.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

enum class FillMethod { None, Horizontal, Radial360 };

// Where a fill starts. Horizontal: Left or Right. Radial360: Bottom, Right,
// Top or Left (the angle the sweep starts from).
enum class FillOrigin { Left = 0, Right = 1, Bottom = 2, Top = 3 };

class Image final : public Graphic {
  public:
    Sprite sprite;
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    // Radial fills sweep clockwise unless this is off.
    bool fillClockwise = true;

    // Shortcuts into the sprite.
    ImageShape shape() const { return sprite.shape; }
    void SetShape(ImageShape s) { sprite.shape = s; }

    // How much of the picture shows, 0..1 (clamped). Ignored for FillMethod::None.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.f : Clamp01(amount); }

  private:
    float fillAmount_ = 1.f;
};

}  // namespace engine
