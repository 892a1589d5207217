// xoshiro256** over four words seeded through SplitMix (see random.h), and the
// draws on top of it. Integer ranges reject the sliver of the 64-bit range that
// would favour small remainders; real draws take 24 bits over 2^24 - 1, so both
// ends can come out.
#include "engine/core/random.h"

#include "engine/core/world.h"

namespace engine {
namespace {
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void RandomSource::Seed(uint64_t seed) {
    for (auto& s : s_) s = SplitMix(seed);
}

uint64_t RandomSource::NextU64() {
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

int RandomSource::Range(int min, int max) {
    if (max <= min) return min;
    // Unbiased: reject the top sliver that would favour small remainders.
    const uint64_t span = uint64_t(int64_t(max) - int64_t(min));
    const uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    uint64_t r;
    do r = NextU64();
    while (r >= limit);
    return int(int64_t(min) + int64_t(r % span));
}

float RandomSource::Value() {
    // 24 bits over (2^24 - 1) so that both 0 and 1 can come out.
    return float(NextU64() >> 40) / float((1u << 24) - 1);
}

float RandomSource::Range(float min, float max) {
    float v = min + (max - min) * Value();
    return v;
}

void Random::InitState(uint64_t seed) {
    World::Current().random().Seed(seed);
}
int Random::Range(int min, int max) {
    return World::Current().random().Range(min, max);
}
float Random::Range(float min, float max) {
    return World::Current().random().Range(min, max);
}
float Random::Value() {
    return World::Current().random().Value();
}

}  // namespace engine
