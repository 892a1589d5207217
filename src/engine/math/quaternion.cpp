// Quaternion helpers in degrees.
//
// ToEuler reads the rotation matrix M = Ry(y) Rx(x) Rz(z), whose entries give
//   M12 = -sin x,   (M10, M11) = cos x (sin z, cos z),
// and, once z is known, M Rz(-z) = Ry(y) Rx(x) gives cos y and -sin y in its first
// column: (M00 cos z - M01 sin z, M20 cos z - M21 sin z).
// - x is atan2(-M12, hypot(M10, M11)), not asin(-M12): near +-90 degrees asin loses
//   half its digits, atan2 does not.
// - z comes from (M10, M11), which shrink with cos x; near +-90 their noise makes z
//   inexact, but y is then read from the z actually chosen, so the pair still rebuilds
//   the rotation (the error left is about cos x times z's error, i.e. float noise).
// - Under kGimbalCos the split is arbitrary (gimbal lock): z = 0, x snaps to +-90 and y
//   takes the whole turn.
// The matrix is built in double from the float quaternion, so the noise left is the
// quaternion's own.
#include "engine/math/quaternion.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include <cmath>

namespace engine {
namespace {

// Float quaternions leave cos x at up to ~4e-7 for an exact +-90 degree pitch; the
// margin above that costs at most ~1e-5 rad when a real pitch this close is snapped.
constexpr double kGimbalCos = 1e-5;
constexpr float kMinLength = 1e-6f;
constexpr double kPiD = 3.14159265358979323846;
constexpr double kHalfPiD = kPiD / 2.0;

double ToDegrees0To360(double radians) {
    double degrees = std::fmod(radians * (180.0 / kPiD), 360.0);
    if (degrees < 0.0) degrees += 360.0;
    degrees += 0.0;  // -0 reads as 0
    // Keep the promise [0, 360) after the cast: -1e-9 + 360 rounds to 360.f.
    if (static_cast<float>(degrees) >= 360.f) degrees = 0.0;
    return degrees;
}

Quat Normalized(Quat q) {
    const float length = glm::length(q);
    if (!(length > 0.f)) return kQuatIdentity;
    return q / length;
}

}  // namespace

Quat AngleAxis(float degrees, Vec3 axis) {
    const float length = glm::length(axis);
    if (!(length > kMinLength)) return kQuatIdentity;
    return glm::angleAxis(degrees * kDeg2Rad, axis / length);
}

Quat Euler(Vec3 degrees) {
    // The axes are unit length exactly, so AngleAxis's normalising would
    // change nothing: each turn goes straight to glm.
    return glm::angleAxis(degrees.y * kDeg2Rad, kVec3Up) *
           glm::angleAxis(degrees.x * kDeg2Rad, kVec3Right) *
           glm::angleAxis(degrees.z * kDeg2Rad, kVec3Forward);
}

Vec3 ToEuler(Quat rotation) {
    const Quat n = Normalized(rotation);
    const double w = n.w, x = n.x, y = n.y, z = n.z;

    const double m00 = 1.0 - 2.0 * (y * y + z * z);
    const double m01 = 2.0 * (x * y - w * z);
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    const double m12 = 2.0 * (y * z - w * x);
    const double m20 = 2.0 * (x * z - w * y);
    const double m21 = 2.0 * (y * z + w * x);

    const double cosX = std::hypot(m10, m11);
    double pitch;
    double roll;
    if (cosX < kGimbalCos) {
        pitch = std::copysign(kHalfPiD, -m12);
        roll = 0.0;
    } else {
        pitch = std::atan2(-m12, cosX);
        roll = std::atan2(m10, m11);
    }
    const double cosZ = std::cos(roll);
    const double sinZ = std::sin(roll);
    const double yaw = std::atan2(-(m20 * cosZ - m21 * sinZ), m00 * cosZ - m01 * sinZ);
    return Vec3(static_cast<float>(ToDegrees0To360(pitch)),
                static_cast<float>(ToDegrees0To360(yaw)),
                static_cast<float>(ToDegrees0To360(roll)));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    const float lengthFrom = glm::length(from);
    const float lengthTo = glm::length(to);
    if (!(lengthFrom > kMinLength) || !(lengthTo > kMinLength)) return kQuatIdentity;
    const Vec3 u = from / lengthFrom;
    const Vec3 v = to / lengthTo;
    const float cosTheta = glm::dot(u, v);
    if (cosTheta < -1.f + 1e-6f) {
        // Any axis perpendicular to u turns it round; one made from world up keeps a
        // forward-to-back turn a yaw rather than a flip onto the back.
        Vec3 axis = kVec3Up - u * glm::dot(u, kVec3Up);
        if (glm::length(axis) < 0.5f) axis = kVec3Forward - u * glm::dot(u, kVec3Forward);
        return glm::angleAxis(kPi, glm::normalize(axis));
    }
    // Half-angle form: q = (1 + cos, u x v) normalised; exact for small turns.
    return Normalized(Quat(1.f + cosTheta, glm::cross(u, v)));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    const float length = glm::length(forward);
    if (!(length > kMinLength)) return kQuatIdentity;
    const Vec3 f = forward / length;
    const Vec3 side = glm::cross(up, f);
    const float sideLength = glm::length(side);
    if (!(sideLength > 1e-6f)) return FromToRotation(kVec3Forward, f);
    const Vec3 r = side / sideLength;
    const Vec3 u = glm::cross(f, r);
    // Columns are where right, up and forward go.
    return Normalized(glm::quat_cast(glm::mat3(r, u, f)));
}

float Angle(Quat a, Quat b) {
    const Quat d = glm::conjugate(Normalized(a)) * Normalized(b);
    const float s = glm::length(Vec3(d.x, d.y, d.z));
    return 2.f * std::atan2(s, std::abs(d.w)) * kRad2Deg;
}

Quat QuatSlerp(Quat a, Quat b, float t) {
    return Normalized(glm::slerp(Normalized(a), Normalized(b), Clamp01(t)));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.f) return Normalized(to);
    const float t = Clamp(maxDegrees / angle, 1.f - 180.f / angle, 1.f);
    if (t >= 1.f) return Normalized(to);
    // Unclamped here so that a negative step may turn away from `to`.
    return Normalized(glm::slerp(Normalized(from), Normalized(to), t));
}

}  // namespace engine
