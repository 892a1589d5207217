// The direction-and-length spherical interpolation of two vectors.
//
// a and b are read as arrows from the origin. The result points along a's direction
// turned toward b's direction by t of the angle between them (a turn in the plane of
// a and b), and its length is |a| + t * (|b| - |a|). It is what lets a follower
// swing round its target instead of cutting the corner, and reduces to a plain lerp
// for arrows along one line (a rig running straight down +Z).
//
// Special cases:
// - either vector (near) zero length, or both pointing the same way: linear
//   interpolation, so Slerp(p, q, t) == Lerp(p, q, t);
// - exactly opposite directions (no plane is defined): the turn goes through world
//   up, or through forward (+Z) when the two lie along the up axis. The length still
//   follows |a| + t * (|b| - |a|) rather than collapsing through the origin.
#pragma once

#include "engine/math/vec.h"

namespace engine {

// t clamped to [0, 1]: Slerp(a, b, 0) == a, Slerp(a, b, 1) == b.
Vec3 Slerp(Vec3 a, Vec3 b, float t);

// The same turn and length rule for any t: t > 1 keeps turning past b and keeps
// growing (or shrinking) the length; t < 0 turns away from b. Where the length rule
// goes negative the result points the opposite way, as a lerp would.
Vec3 SlerpUnclamped(Vec3 a, Vec3 b, float t);

}  // namespace engine
