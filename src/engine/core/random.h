// Random: the one seedable random source of a world (xoshiro256**, the same
// sequence on every platform for a given seed).
//   Range(int min, int max)     uniform over [min, max); min when max <= min.
//   Range(float min, float max) uniform over [min, max], both ends included.
#pragma once

#include <cstdint>

namespace engine {

// One step of SplitMix64 over `state`: spreads a seed over the generator's
// state, and serves on its own where a small private stream is wanted (a
// shake's path), away from the world's source so that drawing it changes no
// other draw.
inline uint64_t SplitMix(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

class RandomSource {
  public:
    explicit RandomSource(uint64_t seed = 0x5eedu) { Seed(seed); }
    void Seed(uint64_t seed);
    uint64_t NextU64();
    int Range(int min, int max);
    float Range(float min, float max);
    // [0, 1], both ends included.
    float Value();

  private:
    uint64_t s_[4];
};

// Static view of the current world's random source.
class Random {
  public:
    static void InitState(uint64_t seed);
    static int Range(int min, int max);
    static float Range(float min, float max);
    static float Value();
};

}  // namespace engine
