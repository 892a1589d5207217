// ParticleSystem: hit bursts, sparkles, plasma and speed streaks, simulated on
// the CPU and drawn by the renderer as camera-facing sprites.
//
// Playing. Play() starts an emission cycle of main.duration seconds (again and
// again when looping); bursts fire as the cycle passes their time, the rate
// spreads births over it. Stop() ends emission: particles already born live
// out their lifetime. Clear() removes them. With playOnAwake the system plays
// each time its object becomes active; deactivating it stops and clears it.
// Play() while a cycle is emitting changes nothing; once the cycle has ended
// (or after Stop) it starts a new one, the earlier particles flying on, so a
// hit burst replays on every hit.
//
// Simulation, every frame on scaled time (a paused game freezes it), in this
// order: particles age and those at the end of their lifetime die; the living
// move (velocity, gravity); new ones are born at age 0. Every particle's
// colour and size follow from its age; they are worked out when the particles
// are read (particles()), from the modules as they are then. A system with no
// particles and no emission costs nothing. Particles live in one array made
// up front (main.maxParticles): no allocation per frame.
//
// Randomness: each system has its own generator, seeded from the world's
// random source when the component is created (or by SetRandomSeed), so a run
// with the same world seed gives the same particles, and a system's draws do
// not shift the game's own random sequence frame by frame.
//
// Positions are in the simulation space: world coordinates for
// ParticleSpace::World, the object's local space for Local (multiply by
// SimulationToWorld(), or use WorldPosition()).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/random.h"
#include "engine/math/quaternion.h"
#include "engine/math/vec.h"
#include "engine/render/material.h"
#include "engine/render/particle_modules.h"

namespace engine {

struct Particle {
    Vec3 position{0.f};  // in the simulation space
    Vec3 velocity{0.f};
    Color startColor = Color::White();
    Color color = Color::White();  // startColor x colour over lifetime, now
    float startSize = 1.f;
    float size = 1.f;  // diameter, now
    float age = 0.f;
    float lifetime = 1.f;
};

class ParticleSystem final : public Behaviour {
  public:
    static constexpr float kGravity = 9.81f;

    ParticleMain main;
    ParticleEmission emission;
    ParticleShape shape;
    ParticleColorOverLifetime colorOverLifetime;
    ParticleSizeOverLifetime sizeOverLifetime;
    ParticleBlend blend = ParticleBlend::Additive;
    // Optional; the renderer's default soft sprite ("Particle") when null.
    MaterialPtr material;

    void Play();
    // Ends emission; with `clear` the living particles go too.
    void Stop(bool clear = false);
    void Clear();
    // Births `count` particles now (playing or not).
    void Emit(int count);
    // Advances the system by `seconds` (OnFrame does this with the frame time).
    void Simulate(float seconds);
    // Makes the particle array for main.maxParticles now (while a level loads),
    // so that the system's first activation or emission allocates nothing.
    void Prepare() { Reserve(); }

    // Playing: Play() was called, and the system is emitting or (at the end of
    // a cycle that does not loop) its last particles are still alive.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return count_; }
    // Seconds into the current cycle.
    float time() const { return cycleTime_; }
    // Colours and sizes are worked out for the particles' ages when they are
    // read, not every frame: headless runs never read them.
    std::span<const Particle> particles() const {
        if (looksDue_) RefreshLooks();
        return {particles_.data(), size_t(count_)};
    }

    Mat4 SimulationToWorld() const;
    Vec3 WorldPosition(const Particle& p) const;

    uint64_t randomSeed() const { return seed_; }
    // Reseeds the generator (replays of an effect, tests).
    void SetRandomSeed(uint64_t seed);

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

  private:
    void Reserve();
    void EmitBursts(float from, float to);
    void Spawn(const Mat4& toSimulation, const Quat& rotation);
    void Refresh(Particle& p) const;
    void RefreshLooks() const;
    float Draw(const FloatRange& r);

    mutable std::vector<Particle> particles_;
    int count_ = 0;
    // Ages changed (or particles were born) since colours and sizes were last worked out.
    mutable bool looksDue_ = false;
    float cycleTime_ = 0.f;
    float rateCarry_ = 0.f;
    bool playing_ = false;
    bool emitting_ = false;
    RandomSource random_;
    uint64_t seed_ = 0;
    bool seeded_ = false;
};

}  // namespace engine
