// Slider: a value between a minimum and a maximum, set by code or by dragging.
//
// Its value is always inside [minValue, maxValue]. When fillRect is set the
// slider keeps that rectangle's anchors along its axis at the value (a fill
// bar); when handleRect is set, the handle's anchors sit at the value.
// Pressing on the slider jumps the value to the pointer, dragging follows it.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/vec.h"
#include "engine/ui/ui_event.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider final : public Behaviour {
  public:
    // Runs with the new value whenever the value changes (not on
    // SetValueWithoutNotify, not when set to what it already was).
    UiEvent<float> onValueChanged;
    bool interactable = true;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // A range with min above max is refused with an error and changes nothing;
    // the value is clamped into a new range (and notifies when it moves).
    void SetRange(float min, float max);
    void SetMinValue(float min) { SetRange(min, max_); }
    void SetMaxValue(float max) { SetRange(min_, max); }

    // The value as 0..1 along the range (0 when the range is a single point).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    bool IsInteractable() const;
    // What a press or drag at `screenPoint` does: the value under the point,
    // along the slider's own rectangle. Does nothing when not interactable.
    void DragTo(Vec2 screenPoint);

  protected:
    void OnEnable() override { UpdateVisuals(); }

  private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    bool vertical() const;
    bool reversed() const;

    float value_ = 0.f;
    float min_ = 0.f;
    float max_ = 1.f;
};

}  // namespace engine
