// The built-in transform tweens. Each starts from the transform's value when
// the tween starts (now, or when its delay ends) and takes `duration` seconds.
// The target is the transform's scene object: Tweens::Kill(&object) stops them,
// and so does destroying the object. They are pooled and store no std::function,
// so making one in a running game allocates nothing.
#pragma once

#include "engine/math/vec.h"
#include "engine/tween/tween.h"

namespace engine {

class Transform;

// World position.
Tween DoMove(Transform& transform, Vec3 end, float duration);
// Position relative to the parent.
Tween DoLocalMove(Transform& transform, Vec3 end, float duration);
// Euler angles in degrees, each axis interpolated on its own from the current
// local Euler angles: (0,0,0) -> (0,0,180) turns half a turn about z, and
// (0,0,720) would turn twice.
Tween DoLocalRotate(Transform& transform, Vec3 eulerDegrees, float duration);
// The same with world Euler angles.
Tween DoRotate(Transform& transform, Vec3 eulerDegrees, float duration);
// Local scale.
Tween DoScale(Transform& transform, Vec3 end, float duration);
// Shakes the local rotation: `vibrato` swings a second, each in a random
// direction (from the world's random source) at most `strength` degrees per
// axis, each turned from the swing before by up to `randomness` degrees; with
// fadeOut the swings shrink to nothing. Back at the start rotation at the end
// of every loop. Linear unless SetEase says otherwise.
Tween DoShakeRotation(Transform& transform, float duration, Vec3 strength, int vibrato = 10,
                      float randomness = 90.f, bool fadeOut = true);

}  // namespace engine
