// Vector types and the scalar helpers the game's components lean on every frame.
//
// Conventions, decided once for the whole engine: x is right, y is up, z is forward
// (+Z is where the road goes); angles in the engine's API are degrees; quaternions are
// glm's (see quaternion.h). Everything here is inline and allocation-free: these run
// in every frame and physics hook.
#pragma once

#include <glm/ext/quaternion_float.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.f;
inline constexpr float kRad2Deg = 180.f / kPi;

inline constexpr Vec3 kVec3Zero{0.f, 0.f, 0.f};
inline constexpr Vec3 kVec3One{1.f, 1.f, 1.f};
inline constexpr Vec3 kVec3Up{0.f, 1.f, 0.f};
inline constexpr Vec3 kVec3Right{1.f, 0.f, 0.f};
inline constexpr Vec3 kVec3Forward{0.f, 0.f, 1.f};

inline float Clamp(float value, float min, float max) {
    // Not std::clamp: that one asserts min <= max, and designer data can swap them.
    return value < min ? min : (value > max ? max : value);
}
inline int Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
inline float Clamp01(float value) {
    return Clamp(value, 0.f, 1.f);
}

// Lerp clamps t to [0, 1]; LerpUnclamped extrapolates past the ends.
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) {
    return a + (b - a) * t;
}
inline Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
inline float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b (no range to
// measure against, and 0 keeps a caller's blend at its start rather than NaN).
inline float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.f;
    return Clamp01((value - a) / (b - a));
}

// Steps `current` toward `target` by at most maxDelta without overshooting. A
// negative maxDelta moves away from the target.
inline float MoveTowards(float current, float target, float maxDelta) {
    const float diff = target - current;
    if (std::abs(diff) <= maxDelta) return target;
    return current + (diff > 0.f ? maxDelta : -maxDelta);
}
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    const Vec3 diff = target - current;
    const float distance = glm::length(diff);
    if (distance <= maxDistance || distance == 0.f) return target;
    return current + diff * (maxDistance / distance);
}

// Equal within one part in a million, with an absolute floor of 1e-6 so that values
// near zero compare sensibly.
inline bool Approximately(float a, float b) {
    const float scale = std::max(std::abs(a), std::abs(b));
    return std::abs(a - b) <= std::max(1e-6f * scale, 1e-6f);
}

// Wraps t into [0, length), also for negative t. Returns 0 for a non-positive length.
inline float Repeat(float t, float length) {
    if (!(length > 0.f)) return 0.f;
    const float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on `length` for tiny negative t.
    return r >= length ? 0.f : Clamp(r, 0.f, length);
}

// The shortest signed turn in degrees from `current` to `target`, in [-180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.f);
    if (delta > 180.f) delta -= 360.f;
    return delta;
}

inline float Distance(Vec2 a, Vec2 b) {
    return glm::distance(a, b);
}
inline float Distance(Vec3 a, Vec3 b) {
    return glm::distance(a, b);
}

}  // namespace engine
