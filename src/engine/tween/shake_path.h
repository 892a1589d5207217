// ShakePath: the offsets a rotation shake passes through, made on demand.
//
// A shake of n segments visits n - 1 random offsets and then returns to zero.
// Each offset is a unit direction scaled per axis by the strength (and, when
// fading, by a weight that falls linearly to 0). The first direction is
// uniform on the sphere; each next one is the previous one reversed (so the
// shake swings back and forth) and turned by a random angle of up to
// `randomness` degrees. Axes with zero strength never move.
//
// The path is generated as time passes rather than stored, so a shake needs no
// heap memory: the state is the generator, the current segment and its two ends.
// Restarting (a new loop) reseeds from the shake's seed and the loop number, so
// each loop shakes differently yet the same seed always replays the same shake.
#pragma once

#include <cstdint>

#include "engine/math/vec.h"

namespace engine {

class ShakePath {
  public:
    ShakePath() = default;
    ShakePath(uint64_t seed, Vec3 strength, int segments, float randomnessDegrees, bool fadeOut);

    int segments() const { return segments_; }
    // The offset (degrees per axis) at progress t in [0, 1] of loop `loop`.
    // Cheap when t moves forward within a loop; going back replays from the start.
    Vec3 At(int64_t loop, float t);

  private:
    void Restart(int64_t loop);
    Vec3 NextTarget();
    float NextUnit();
    Vec3 RandomDirection();
    Vec3 Masked(Vec3 direction) const;

    uint64_t seed_ = 0;
    uint64_t state_ = 0;
    Vec3 strength_{0.f};
    Vec3 mask_{0.f};
    float randomness_ = 0.f;
    int segments_ = 2;
    bool fadeOut_ = true;

    int64_t loop_ = -1;
    int segment_ = -1;  // index of the segment from_ -> to_
    Vec3 direction_{0.f};
    Vec3 from_{0.f};
    Vec3 to_{0.f};
};

}  // namespace engine
