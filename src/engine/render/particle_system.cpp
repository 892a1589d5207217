// Needs: the world's clock (scaled frame time) and its random source for the
// seed. The particles sit in one array sized to main.maxParticles (resized
// only when that changes); births past its end are dropped, and a dying
// particle is replaced by the last living one, so order is not kept. In World
// space a particle is born through the object's transform; in Local space it
// stays in the object's space and gravity is turned into it.
//
// Emission walks the cycle as half-open spans [from, to), wrapping at
// main.duration when looping, so a long frame fires each burst once for every
// cycle it passes; the rate carries its fraction of a birth from frame to
// frame. Shapes: Point throws in every direction, Sphere outward from a point
// uniform through its volume, Cone from a point uniform over its base disc in
// a direction uniform within its angle. Colours and sizes are marked due after
// each step and worked out only when read.
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {
namespace {

constexpr float kMinDuration = 1e-3f;
constexpr float kMinLifetime = 1e-3f;

}  // namespace

void ParticleSystem::OnCreate() {
    if (!seeded_) SetRandomSeed(world().random().NextU64());
    Reserve();
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop(true);
}

void ParticleSystem::OnFrame() {
    Simulate(world().time().deltaTime);
}

void ParticleSystem::SetRandomSeed(uint64_t seed) {
    seed_ = seed;
    seeded_ = true;
    random_.Seed(seed);
}

void ParticleSystem::Play() {
    // A cycle still emitting goes on; an ended or stopped one starts afresh
    // (a hit burst replays on every hit, its earlier sparks still flying).
    if (emitting_) return;
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0.f;
    rateCarry_ = 0.f;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    count_ = 0;
}

void ParticleSystem::Reserve() {
    const size_t wanted = size_t(std::max(main.maxParticles, 0));
    if (particles_.size() != wanted) {
        particles_.resize(wanted);
        count_ = std::min(count_, int(wanted));
    }
}

float ParticleSystem::Draw(const FloatRange& r) {
    return r.min + (r.max - r.min) * random_.Value();
}

Mat4 ParticleSystem::SimulationToWorld() const {
    return main.simulationSpace == ParticleSpace::Local ? transform().localToWorldMatrix()
                                                        : Mat4(1.f);
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (main.simulationSpace == ParticleSpace::World) return p.position;
    return transform().TransformPoint(p.position);
}

void ParticleSystem::Emit(int count) {
    Reserve();
    const bool local = main.simulationSpace == ParticleSpace::Local;
    const Mat4 toSimulation = local ? Mat4(1.f) : transform().localToWorldMatrix();
    const Quat rotation = local ? kQuatIdentity : transform().rotation();
    for (int i = 0; i < count && count_ < int(particles_.size()); ++i)
        Spawn(toSimulation, rotation);
}

void ParticleSystem::Spawn(const Mat4& toSimulation, const Quat& rotation) {
    auto unit = [this] {
        const float z = random_.Range(-1.f, 1.f);
        const float phi = random_.Range(0.f, 2.f * kPi);
        const float r = std::sqrt(std::max(0.f, 1.f - z * z));
        return Vec3(r * std::cos(phi), r * std::sin(phi), z);
    };
    Vec3 position(0.f), direction(0.f, 0.f, 1.f);
    switch (shape.type) {
        case ParticleShapeType::Point:
            direction = unit();
            break;
        case ParticleShapeType::Sphere:
            direction = unit();
            position = direction * (shape.radius * std::cbrt(random_.Value()));
            break;
        case ParticleShapeType::Cone: {
            const float rho = shape.radius * std::sqrt(random_.Value());
            const float phi = random_.Range(0.f, 2.f * kPi);
            position = Vec3(rho * std::cos(phi), rho * std::sin(phi), 0.f);
            // Uniform over the spherical cap within `angle` of +z.
            const float cosMax = std::cos(Clamp(shape.angle, 0.f, 180.f) * kDeg2Rad);
            const float cosTheta = random_.Range(cosMax, 1.f);
            const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
            const float psi = random_.Range(0.f, 2.f * kPi);
            direction = Vec3(sinTheta * std::cos(psi), sinTheta * std::sin(psi), cosTheta);
            break;
        }
    }
    Particle& p = particles_[size_t(count_++)];
    p.position = Vec3(toSimulation * Vec4(position, 1.f));
    p.velocity = Rotate(rotation, direction) * Draw(main.startSpeed);
    p.startColor = main.startColor;
    p.startSize = std::max(0.f, Draw(main.startSize));
    p.lifetime = std::max(kMinLifetime, Draw(main.startLifetime));
    p.age = 0.f;
    looksDue_ = true;
}

void ParticleSystem::Refresh(Particle& p) const {
    const float t = Clamp01(p.age / p.lifetime);
    p.color = colorOverLifetime.enabled ? p.startColor * colorOverLifetime.color.Evaluate(t)
                                        : p.startColor;
    p.size = sizeOverLifetime.enabled
                 ? p.startSize * LerpUnclamped(1.f, sizeOverLifetime.endScale, t)
                 : p.startSize;
}

void ParticleSystem::RefreshLooks() const {
    for (int i = 0; i < count_; ++i) Refresh(particles_[size_t(i)]);
    looksDue_ = false;
}

void ParticleSystem::EmitBursts(float from, float to) {
    // Half-open [from, to): cycles are walked end to end, so each burst fires
    // once per cycle, the one at time 0 on the cycle's first step.
    int births = 0;
    for (const auto& b : emission.bursts)
        if (b.time >= from && b.time < to) births += std::max(0, b.count);
    if (emission.rateOverTime > 0.f) {
        rateCarry_ += emission.rateOverTime * (to - from);
        const float whole = std::floor(rateCarry_);
        rateCarry_ -= whole;
        births += int(whole);
    }
    if (births > 0) Emit(births);
}

void ParticleSystem::Simulate(float seconds) {
    if (!(seconds > 0.f)) return;
    if (!emitting_ && count_ == 0) {
        playing_ = false;
        return;
    }
    Reserve();

    const bool local = main.simulationSpace == ParticleSpace::Local;
    Vec3 gravity(0.f, -kGravity * main.gravityModifier, 0.f);
    if (local && main.gravityModifier != 0.f)
        gravity = transform().InverseTransformDirection(gravity);
    for (int i = 0; i < count_;) {
        Particle& p = particles_[size_t(i)];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            p = particles_[size_t(--count_)];
            continue;
        }
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        ++i;
    }
    if (count_ > 0) looksDue_ = true;

    if (emitting_) {
        const float duration = std::max(main.duration, kMinDuration);
        float from = cycleTime_;
        float to = cycleTime_ + seconds;
        while (true) {
            const float end = std::min(to, duration);
            if (emission.enabled) EmitBursts(from, end);
            if (to < duration) {
                cycleTime_ = to;
                break;
            }
            if (!main.looping) {
                cycleTime_ = duration;
                emitting_ = false;
                break;
            }
            from = 0.f;
            to -= duration;
        }
    }
    if (!emitting_ && count_ == 0) playing_ = false;
}

}  // namespace engine
