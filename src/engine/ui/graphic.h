// Graphic: anything a UI object draws, and what a pointer can land on.
//
// A graphic needs a RectTransform on its object: that rectangle is where it
// draws and where taps hit it. With raycastTarget on (the default) it takes
// the pointer: a tap on it goes to the nearest Button or Slider on its object
// or above it, and when there is none the tap stops here. That is how panels
// and popups keep taps from the HUD under them, whatever their alpha.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/color.h"

namespace engine {

class RectTransform;

class Graphic : public Behaviour {
  public:
    bool raycastTarget = true;

    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }

    // The object's RectTransform, or nullptr (then the graphic is neither drawn
    // nor hit, and the first draw walk says so in the log).
    RectTransform* rectTransform() const;

    // Engine internals: true the first time a walk finds no RectTransform.
    bool WarnMissingRectOnce();

  protected:
    Graphic() = default;

  private:
    Color color_ = Color::White();
    bool warnedMissingRect_ = false;
};

}  // namespace engine
