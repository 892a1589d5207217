// The shake's path generator (see shake_path.h): a private SplitMix stream
// per loop, so a shake replays the same way for the same seed and loop and
// never draws from the world's random source.
#include "engine/tween/shake_path.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/math/quaternion.h"

namespace engine {

ShakePath::ShakePath(uint64_t seed, Vec3 strength, int segments, float randomnessDegrees,
                     bool fadeOut)
    : seed_(seed),
      strength_(strength),
      mask_(strength.x != 0.f ? 1.f : 0.f, strength.y != 0.f ? 1.f : 0.f,
            strength.z != 0.f ? 1.f : 0.f),
      randomness_(std::abs(randomnessDegrees)),
      segments_(segments < 2 ? 2 : segments),
      fadeOut_(fadeOut) {}

float ShakePath::NextUnit() {
    return float(SplitMix(state_) >> 40) * (1.f / float(1u << 24));
}

Vec3 ShakePath::Masked(Vec3 d) const {
    d *= mask_;
    const float length = glm::length(d);
    if (length > 1e-6f) return d / length;
    // The direction lay in the axes that may not move: fall back to the first axis
    // that may, so that every shake still swings.
    if (mask_.x != 0.f) return {d.x < 0.f ? -1.f : 1.f, 0.f, 0.f};
    if (mask_.y != 0.f) return {0.f, d.y < 0.f ? -1.f : 1.f, 0.f};
    if (mask_.z != 0.f) return {0.f, 0.f, d.z < 0.f ? -1.f : 1.f};
    return Vec3(0.f);
}

Vec3 ShakePath::RandomDirection() {
    const float z = 2.f * NextUnit() - 1.f;
    const float phi = 2.f * kPi * NextUnit();
    const float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

void ShakePath::Restart(int64_t loop) {
    state_ = seed_ ^ (uint64_t(loop) * 0xd1b54a32d192ed03ull);
    loop_ = loop;
    segment_ = 0;
    from_ = Vec3(0.f);
    to_ = NextTarget();
}

Vec3 ShakePath::NextTarget() {
    // segment_ is the index of the segment whose end is being made.
    if (segment_ >= segments_ - 1) return Vec3(0.f);
    if (segment_ == 0) {
        direction_ = Masked(RandomDirection());
    } else {
        const Vec3 back = -direction_;
        const float angle = (2.f * NextUnit() - 1.f) * randomness_;
        Vec3 axis = glm::cross(back, RandomDirection());
        if (glm::length(axis) < 1e-4f) axis = glm::cross(back, kVec3Up);
        direction_ = Masked(AngleAxis(angle, axis) * back);
    }
    const float weight = fadeOut_ ? 1.f - float(segment_) / float(segments_ - 1) : 1.f;
    return strength_ * direction_ * weight;
}

Vec3 ShakePath::At(int64_t loop, float t) {
    t = Clamp01(t);
    int target = int(t * float(segments_));
    if (target >= segments_) target = segments_ - 1;
    if (loop != loop_ || target < segment_) Restart(loop);
    while (segment_ < target) {
        ++segment_;
        from_ = to_;
        to_ = NextTarget();
    }
    const float u = t * float(segments_) - float(segment_);
    return from_ + (to_ - from_) * Clamp01(u);
}

}  // namespace engine
