// Improved gradient noise (Perlin, 2002) in two dimensions.
//
// Each lattice corner gets a pseudo-random gradient from a fixed 256-entry permutation
// (the classic published table, so values are reproducible and nothing depends on the
// world's random source: a replay's camera shake must not consume random numbers).
// The noise at a point blends the four corners' dot products with the quintic fade
// 6t^5 - 15t^4 + 10t^3, whose first and second derivatives vanish at cell edges, so
// the value and its slope are continuous everywhere.
//
// Gradients are the eight directions (+-1, +-1), (+-1, 0), (0, +-1). With these the raw
// value stays within about [-1, 1]; it is mapped by n/2 + 1/2 and clamped.
//
// Lattice coordinates are reduced mod 256 with fmod on the floored value rather than by
// casting to int, so very large coordinates neither overflow nor lose the wrap.
#include "engine/math/perlin.h"

#include <cmath>
#include <cstdint>

namespace engine {
namespace {

constexpr std::uint8_t kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103,
    30,  69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,
    197, 62,  94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174,
    20,  125, 136, 171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231,
    83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143,
    54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196,
    135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124,
    123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,
    182, 189, 28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101,
    155, 167, 43,  172, 9,   129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185,
    112, 104, 218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,
    51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176,
    115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243,
    141, 128, 195, 78,  66,  215, 61,  156, 180,
};

float Fade(float t) {
    return t * t * t * (t * (t * 6.f - 15.f) + 10.f);
}

float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

// A lattice coordinate (already floored) reduced into 0..255, negative ones included.
int LatticeIndex(float floored) {
    float wrapped = std::fmod(floored, 256.f);
    if (wrapped < 0.f) wrapped += 256.f;
    return static_cast<int>(wrapped) & 255;
}

int Hash(int xi, int yi) {
    return kPermutation[(kPermutation[xi & 255] + yi) & 255];
}

// Dot product of the corner's gradient with the offset (dx, dy) from that corner.
float CornerDot(int hash, float dx, float dy) {
    switch (hash & 7) {
        case 0:
            return dx + dy;
        case 1:
            return -dx + dy;
        case 2:
            return dx - dy;
        case 3:
            return -dx - dy;
        case 4:
            return dx;
        case 5:
            return -dx;
        case 6:
            return dy;
        default:
            return -dy;
    }
}

}  // namespace

float PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const float floorX = std::floor(x);
    const float floorY = std::floor(y);
    // Exact in float: x and its floor share their leading bits.
    const float dx = x - floorX;
    const float dy = y - floorY;
    const int x0 = LatticeIndex(floorX);
    const int y0 = LatticeIndex(floorY);
    const int x1 = (x0 + 1) & 255;
    const int y1 = (y0 + 1) & 255;

    const float n00 = CornerDot(Hash(x0, y0), dx, dy);
    const float n10 = CornerDot(Hash(x1, y0), dx - 1.f, dy);
    const float n01 = CornerDot(Hash(x0, y1), dx, dy - 1.f);
    const float n11 = CornerDot(Hash(x1, y1), dx - 1.f, dy - 1.f);

    const float u = Fade(dx);
    const float v = Fade(dy);
    const float n = Mix(Mix(n00, n10, u), Mix(n01, n11, u), v);
    const float mapped = 0.5f + 0.5f * n;
    return mapped < 0.f ? 0.f : (mapped > 1.f ? 1.f : mapped);
}

}  // namespace engine
