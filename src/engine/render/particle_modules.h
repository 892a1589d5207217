// The settings of a particle system, grouped the way a designer thinks of
// them: what each particle starts with (main), how many are born (emission),
// where and in which direction (shape), and how they change with age.
//
// All plain data with designer defaults; the system reads them every step, so
// a change shows from the next frame.
#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/gradient.h"

namespace engine {

// A value drawn uniformly from [min, max] for each particle; a single number
// is a range of one value.
struct FloatRange {
    float min = 0.f;
    float max = 0.f;
    FloatRange() = default;
    FloatRange(float value) : min(value), max(value) {}  // NOLINT: a plain number reads as a range
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

enum class ParticleSpace {
    Local,  // particles move with the system's object
    World,  // particles stay where they were born
};

struct ParticleMain {
    // Seconds of one emission cycle.
    float duration = 5.f;
    bool looping = true;
    // Play each time the object becomes active.
    bool playOnAwake = true;
    FloatRange startLifetime = 5.f;
    // Units per second, along the shape's direction.
    FloatRange startSpeed = 5.f;
    // Diameter in world units.
    FloatRange startSize = 1.f;
    Color startColor = Color::White();
    // Times the world's gravity (0, -9.81, 0).
    float gravityModifier = 0.f;
    ParticleSpace simulationSpace = ParticleSpace::Local;
    // The most alive at once; births beyond it are dropped. Storage for this
    // many is made up front (when it grows, once, at the next step).
    int maxParticles = 1000;
};

struct ParticleBurst {
    // Seconds into the cycle.
    float time = 0.f;
    int count = 30;
};

struct ParticleEmission {
    bool enabled = true;
    // Particles per second, spread evenly (fractions carry over).
    float rateOverTime = 10.f;
    std::vector<ParticleBurst> bursts;
};

enum class ParticleShapeType {
    Point,   // from the origin, in every direction
    Sphere,  // from inside the sphere, outward
    Cone,    // from the disc of `radius` in the local x/y plane, within `angle` of local +z
};

struct ParticleShape {
    ParticleShapeType type = ParticleShapeType::Cone;
    float radius = 1.f;
    // Degrees from the axis; cones only.
    float angle = 25.f;
};

struct ParticleColorOverLifetime {
    bool enabled = false;
    // Multiplies the start colour, at age / lifetime.
    Gradient color;
};

struct ParticleSizeOverLifetime {
    bool enabled = false;
    // The size at the end of life as a share of the start size (linear from 1).
    float endScale = 0.f;
};

enum class ParticleBlend {
    Additive,  // glow: adds to what is behind, order does not matter
    Alpha,     // ordinary transparency
};

}  // namespace engine
