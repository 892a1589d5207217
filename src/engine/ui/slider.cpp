// Needs: the slider's RectTransform (for drags) and the fill and handle
// rects it moves. A drag maps the pointer along the slider's axis to 0..1
// (turned round for the reversed directions); the visuals are anchors set
// from the normalised value, so they follow any layout.
#include "engine/ui/slider.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

// Both setters end here, and so do drags and range changes through SetValue. The equality test
// comes after clamping: with a range of 0..1 and a value of 1, setting 5 clamps to 1 and returns
// without moving visuals or notifying.
void Slider::Set(float v, bool notify) {
    // NaN compares unequal to everything, so it would get past the equality test below; it becomes
    // the minimum instead.
    if (std::isnan(v)) v = min_;
    v = Clamp(v, min_, max_);
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    // Listeners run last, so one that reads the value or the anchors sees the new state.
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetRange(float min, float max) {
    // Written as a negation so that a NaN bound is refused too; equal bounds are accepted.
    if (!(min <= max)) {
        Log::Error("Slider range " + std::to_string(min) + " .. " + std::to_string(max) +
                       " refused: the minimum must not exceed the maximum; the range stays " +
                       std::to_string(min_) + " .. " + std::to_string(max_),
                   this);
        return;
    }
    min_ = min;
    max_ = max;
    float clamped = Clamp(value_, min_, max_);
    // Even an unchanged value needs its visuals redone, since its share of the range moves: 5 sits
    // at 0.5 in 0..10 but at 0.25 in 0..20.
    if (clamped != value_)
        SetValue(clamped);
    else
        UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0.f;
    return (value_ - min_) / (max_ - min_);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(LerpUnclamped(min_, max_, Clamp01(t)));
}

bool Slider::vertical() const {
    return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
}

bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

bool Slider::IsInteractable() const {
    return interactable && enabled() && gameObject().activeInHierarchy() &&
           CanvasGroup::EffectAt(gameObject()).interactable;
}

void Slider::DragTo(Vec2 screenPoint) {
    if (!IsInteractable()) return;
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    UiRect r = rt->ScreenRect();
    int axis = vertical() ? 1 : 0;
    float length = r.max[axis] - r.min[axis];
    // A rectangle without length along the axis would make the division below meaningless.
    if (!(length > 0.f)) return;
    // On a slider spanning 100 to 300 pixels, a pointer at 150 gives 0.25, or 0.75 when reversed;
    // a pointer beyond either end is held there.
    float t = Clamp01((screenPoint[axis] - r.min[axis]) / length);
    SetNormalizedValue(reversed() ? 1.f - t : t);
}

void Slider::UpdateVisuals() {
    int axis = vertical() ? 1 : 0;
    float t = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
        // A reversed fill grows from the far end: at 0.25 it spans anchors 0.75 to 1. The other
        // axis keeps its anchors.
        lo[axis] = reversed() ? 1.f - t : 0.f;
        hi[axis] = reversed() ? 1.f : t;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 lo = handle->anchorMin(), hi = handle->anchorMax();
        lo[axis] = hi[axis] = reversed() ? 1.f - t : t;
        handle->SetAnchors(lo, hi);
    }
}

}  // namespace engine
