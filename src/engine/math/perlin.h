// Two-dimensional Perlin noise in [0, 1].
#pragma once

namespace engine {

// Smooth gradient noise with one lattice cell per unit: 0.5 at every integer point,
// within [0, 1] everywhere (clamped, so the bound holds for every input), the same
// value for the same input on every run and platform (a fixed permutation table, no
// random source). The pattern repeats every 256 units along each axis. Non-finite
// coordinates give 0.5.
float PerlinNoise(float x, float y);

}  // namespace engine
