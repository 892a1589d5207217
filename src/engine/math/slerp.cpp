// Direction-and-length slerp.
//
// Algorithm: split each vector into length and unit direction. With u = a's direction,
// v = b's direction and theta the angle between them (atan2 of |u x v| and u . v,
// which stays accurate for tiny and for near-180 degree angles), build w, the unit
// vector in the a-b plane perpendicular to u on b's side. The result's direction is
// u cos(t theta) + w sin(t theta); its length is the lerp of the two lengths.
//
// Thresholds: lengths under kMinLength and |sin theta| under kMinSin fall back (to
// lerp, or to a fixed turn plane for opposite vectors). At kMinSin = 1e-4 the
// difference between lerp and the true turn of near-parallel vectors is of order
// theta^2 = 1e-8 of their length, well under float noise for the game's distances.
#include "engine/math/slerp.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kMinLength = 1e-6f;
constexpr float kMinSin = 1e-4f;

// A unit vector perpendicular to `u`: world up with u's share removed, or forward
// when u runs along the up axis.
Vec3 OppositeTurnAxis(Vec3 u) {
    Vec3 w = kVec3Up - u * glm::dot(u, kVec3Up);
    if (glm::length(w) < 0.5f) w = kVec3Forward - u * glm::dot(u, kVec3Forward);
    return glm::normalize(w);
}

}  // namespace

Vec3 SlerpUnclamped(Vec3 a, Vec3 b, float t) {
    const float lengthA = glm::length(a);
    const float lengthB = glm::length(b);
    if (lengthA < kMinLength || lengthB < kMinLength) return LerpUnclamped(a, b, t);

    const Vec3 u = a / lengthA;
    const Vec3 v = b / lengthB;
    const float cosTheta = glm::dot(u, v);
    const float sinTheta = glm::length(glm::cross(u, v));

    Vec3 w;
    float theta;
    if (sinTheta < kMinSin) {
        if (cosTheta > 0.f) return LerpUnclamped(a, b, t);
        w = OppositeTurnAxis(u);
        theta = kPi;
    } else {
        w = glm::normalize(v - u * cosTheta);
        theta = std::atan2(sinTheta, cosTheta);
    }

    const float angle = theta * t;
    const Vec3 direction = u * std::cos(angle) + w * std::sin(angle);
    return direction * LerpUnclamped(lengthA, lengthB, t);
}

Vec3 Slerp(Vec3 a, Vec3 b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

}  // namespace engine
