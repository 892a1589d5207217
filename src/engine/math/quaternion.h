// Rotations: glm::quat with angles in degrees at the API.
//
// Axis conventions follow glm's angleAxis (right-handed turns about each axis) in our
// x-right, y-up, z-forward world:
//   AngleAxis(90, up)      * forward == right    (yaw right)
//   AngleAxis(90, right)   * forward == -up      (pitch down)
//   AngleAxis(90, forward) * right   == up       (roll)
// Euler triples (x, y, z) apply z first, then x, then y:
//   Euler(e) == AngleAxis(e.y, up) * AngleAxis(e.x, right) * AngleAxis(e.z, forward)
// Compose rotations with `*` (the right-hand one applies first); turn a vector with
// Rotate or `q * v`.
#pragma once

#include "engine/math/vec.h"

namespace engine {

inline constexpr Quat kQuatIdentity{1.f, 0.f, 0.f, 0.f};  // (w, x, y, z)

// A turn of `degrees` about `axis` (any length). A zero axis gives the identity.
Quat AngleAxis(float degrees, Vec3 axis);

// Degrees about x (pitch), y (yaw) and z (roll), composed as described above.
Quat Euler(Vec3 degrees);

// The Euler triple of a rotation, each angle in [0, 360). x comes out in [0, 90] or
// [270, 360) (i.e. -90..90), so Euler(120, 0, 0) reads back as (60, 180, 180): the
// same rotation. Pointing straight down or up (x = 90 or 270, gimbal lock; within
// about 0.0006 degrees) the y and z turns are about the same line: x reads exactly 90
// or 270, all of that turn is put in y, and z is 0.
Vec3 ToEuler(Quat rotation);

// The rotation whose forward (+Z) points along `forward` and whose up is as close to
// `up` as it can be. When `forward` is parallel to `up` (or `up` is zero), any up
// perpendicular to `forward` is equally close; the result is then the smallest turn
// from the identity that points +Z along `forward`. A zero `forward` gives the identity.
Quat LookRotation(Vec3 forward, Vec3 up = kVec3Up);

// The smallest rotation taking direction `from` to direction `to`. Opposite
// directions turn 180 degrees about up (or about forward when they lie along up).
// A zero vector gives the identity.
Quat FromToRotation(Vec3 from, Vec3 to);

// The angle in degrees (0..180) of the turn from a to b.
float Angle(Quat a, Quat b);

// Turns `from` toward `to` by at most maxDegrees, arriving exactly at `to`. A negative
// step turns away, stopping when the two are 180 degrees apart.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

// Spherical interpolation along the shorter way round, t clamped to [0, 1]. The result
// is normalised.
Quat QuatSlerp(Quat a, Quat b, float t);

inline Vec3 Rotate(Quat rotation, Vec3 v) {
    return rotation * v;
}

}  // namespace engine
