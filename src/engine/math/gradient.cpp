// Gradient evaluation.
//
// Keys are few (at most eight of each kind) and kept sorted by SetKeys, so Evaluate is
// a short binary search per kind and allocates nothing: trails and particles call it
// for every vertex or particle, every frame. Colour and alpha are searched
// independently because their keys sit at unrelated times.
#include "engine/math/gradient.h"

#include "engine/core/log.h"
#include "engine/math/vec.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace engine {
namespace {

float SanitizedTime(float t) {
    return std::isnan(t) ? 0.f : Clamp01(t);
}

template <typename Key>
void Prepare(std::vector<Key>& keys, const char* kind) {
    if (keys.size() > static_cast<std::size_t>(Gradient::kMaxKeys)) {
        Log::Warning("Gradient: " + std::to_string(keys.size()) + " " + kind +
                     " keys given; keeping the first " + std::to_string(Gradient::kMaxKeys));
        keys.resize(Gradient::kMaxKeys);
    }
    for (Key& key : keys) key.time = SanitizedTime(key.time);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& x, const Key& y) { return x.time < y.time; });
}

// Evaluates one kind of key at t; `value` reads a key's value, `blend` mixes two.
template <typename Key, typename Value, typename Blend>
auto EvaluateKeys(const std::vector<Key>& keys, float t, GradientMode mode, Value value,
                  Blend blend) {
    if (mode == GradientMode::Fixed) {
        const auto it =
            std::lower_bound(keys.begin(), keys.end(), t,
                             [](const Key& key, float time) { return key.time < time; });
        return value(it == keys.end() ? keys.back() : *it);
    }
    // The first key strictly after t; the segment is the key before it and this one.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                       [](float time, const Key& key) { return time < key.time; });
    if (next == keys.begin()) return value(keys.front());
    if (next == keys.end()) return value(keys.back());
    const Key& before = *(next - 1);
    const float span = next->time - before.time;  // > 0: before.time <= t < next->time
    return blend(value(before), value(*next), (t - before.time) / span);
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                   GradientMode mode)
    : mode_(mode) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys,
                       std::vector<GradientAlphaKey> alphaKeys) {
    Prepare(colorKeys, "colour");
    Prepare(alphaKeys, "alpha");
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float t) const {
    t = SanitizedTime(t);
    Color result = Color::White();
    if (!colorKeys_.empty()) {
        result = EvaluateKeys(
            colorKeys_, t, mode_, [](const GradientColorKey& key) { return key.color; },
            [](Color x, Color y, float f) { return LerpUnclamped(x, y, f); });
    }
    result.a = 1.f;
    if (!alphaKeys_.empty()) {
        result.a = EvaluateKeys(
            alphaKeys_, t, mode_, [](const GradientAlphaKey& key) { return key.alpha; },
            [](float x, float y, float f) { return LerpUnclamped(x, y, f); });
    }
    return result;
}

}  // namespace engine
