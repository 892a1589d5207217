// The narrowphase: do two world shapes touch at any moment of one step?
//
// Motion is relative and straight: `motionOfA` is how far A travelled with
// respect to B during the step, ending where A stands now. A zero motion is the
// plain overlap test. Rotation during the step is not swept: each shape keeps
// its current orientation along the whole segment.
//
//   sphere-sphere  distance from the segment A travelled to B's centre,
//                  against the sum of the radii (a capsule against a point)
//   sphere-box     exact smallest distance from the sphere's segment to the
//                  oriented box (piecewise quadratic in the segment parameter,
//                  minimised piece by piece), against the radius
//   box-box        separating axes with motion: the 15 axes of two boxes, each
//                  giving the time interval in which the boxes overlap along it;
//                  they touch when all intervals share a moment of the step
//
// Touching (distance exactly zero) counts as overlapping.
#pragma once

#include "engine/math/vec.h"
#include "engine/physics/world_shape.h"

namespace engine {

bool ShapesTouch(const WorldShape& a, const WorldShape& b, Vec3 motionOfA = Vec3(0.f));

// The smallest squared distance between the segment from `from` to `to` and an
// oriented box (0 when the segment enters it).
float SegmentBoxDistanceSquared(Vec3 from, Vec3 to, const WorldShape& box);

}  // namespace engine
