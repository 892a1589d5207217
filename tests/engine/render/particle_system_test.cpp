// Particle simulation: bursts, lifetimes, colour over lifetime, stopping and
// determinism.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "render_test_kit.h"

namespace engine {
namespace {

using test::kRenderFrame;

// A system configured before its object first becomes active, the way a scene
// builder sets it up: only bursts (no steady rate) unless a test says so.
class RenderParticles : public ::testing::Test {
  protected:
    // The object goes inactive before anything is set, so the later SetActive(true) starts
    // playback with the finished settings. A burst is a time and a count: here 20 particles at
    // time 0.
    RenderParticles() {
        object.SetActive(false);
        ps.main.startLifetime = 1.f;
        ps.main.startSpeed = 2.f;
        ps.main.looping = false;
        ps.main.duration = 1.f;
        ps.emission.rateOverTime = 0.f;
        ps.emission.bursts = {{0.f, 20}};
    }
    void Frames(int n) {
        // A frame is 1/64 s, which binary floating point holds exactly, so tests can count frames
        // up to an exact age without rounding drift.
        for (int i = 0; i < n; ++i) world.Step(kRenderFrame);
    }

    // The order of these members matters: the object is created in the world and the system on the
    // object, each by its initialiser.
    World world;
    SceneObject& object = world.CreateObject("hit");
    ParticleSystem& ps = object.AddComponent<ParticleSystem>();
};

TEST_F(RenderParticles, ABurstBirthsItsCountOnceOnActivation) {
    object.SetActive(true);
    EXPECT_TRUE(ps.isPlaying()) << "playOnAwake";
    Frames(1);
    EXPECT_EQ(ps.particleCount(), 20);
    // Eleven frames in all stay well inside both the one second cycle and the one second life, so
    // a changed count could only come from the burst.
    Frames(10);
    EXPECT_EQ(ps.particleCount(), 20) << "the burst does not repeat within its cycle";
}

TEST_F(RenderParticles, LoopingCyclesRepeatTheirBursts) {
    ps.main.looping = true;
    // A cycle is 16 frames and births 5 + 1 particles. The 10 s lifetime keeps them all alive, so
    // the total shows how many bursts fired: 4 x 6 = 24. The burst of a fifth cycle, due at
    // exactly one second, must not be counted yet.
    ps.main.duration = 0.25f;
    ps.main.startLifetime = 10.f;
    ps.emission.bursts = {{0.f, 5}, {0.125f, 1}};
    object.SetActive(true);
    Frames(64);  // one second: four cycles
    EXPECT_EQ(ps.particleCount(), 4 * 6);
}

TEST_F(RenderParticles, ParticlesDieAtTheEndOfTheirLifetime) {
    object.SetActive(true);
    Frames(1);  // born at age 0
    Frames(63);
    EXPECT_EQ(ps.particleCount(), 20) << "age 63/64 s of a 1 s life";
    // The age is now exactly 64/64 s, so reaching the lifetime is enough to die.
    Frames(1);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying()) << "a cycle that does not loop ends with its last particle";
}

TEST_F(RenderParticles, ColourOverLifetimeTintsTheStartColourAtMidLife) {
    ps.main.startColor = Color{1.f, 0.5f, 1.f, 1.f};
    ps.colorOverLifetime.enabled = true;
    // Colour keys come first, then alpha keys. Halfway the gradient is (0.5, 0.5, 1, 0.5), and
    // times the start colour (1, 0.5, 1, 1) that gives (0.5, 0.25, 1, 0.5).
    ps.colorOverLifetime.color =
        Gradient({{Color::White(), 0.f}, {Color::Blue(), 1.f}}, {{1.f, 0.f}, {0.f, 1.f}});
    ps.sizeOverLifetime.enabled = true;
    // The scale runs from 1 down to 0, so a start size of 2 is 1 at mid-life.
    ps.sizeOverLifetime.endScale = 0.f;
    ps.main.startSize = 2.f;
    object.SetActive(true);
    Frames(1);
    ASSERT_GT(ps.particleCount(), 0);
    EXPECT_EQ(ps.particles()[0].color, ps.main.startColor) << "at birth the gradient starts white";
    Frames(32);  // age 0.5 s of 1 s
    for (const Particle& p : ps.particles()) {
        EXPECT_TRUE(NearlyEqual(p.color, Color{0.5f, 0.25f, 1.f, 0.5f}))
            << "start colour x gradient(0.5)";
        EXPECT_FLOAT_EQ(p.size, 1.f);
    }
}

TEST_F(RenderParticles, StopEndsEmissionButExistingParticlesLiveOn) {
    ps.main.looping = true;
    ps.emission.rateOverTime = 64.f;  // one a frame
    ps.emission.bursts.clear();
    object.SetActive(true);
    Frames(16);
    const int before = ps.particleCount();
    ASSERT_EQ(before, 16);
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_FALSE(ps.isEmitting());
    // The oldest particle is 15/64 s old at the stop and 31/64 s after these frames. The next 64
    // bring even the youngest to 80/64 s, past its life.
    Frames(16);
    EXPECT_EQ(ps.particleCount(), before) << "none born, none yet old enough to die";
    Frames(64);
    EXPECT_EQ(ps.particleCount(), 0);

    ps.Play();
    Frames(4);
    EXPECT_EQ(ps.particleCount(), 4) << "playing again starts a new cycle";
    // Passing true also removes the living particles at once.
    ps.Stop(true);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(RenderParticles, DeactivatingClearsAndActivatingReplays) {
    object.SetActive(true);
    Frames(2);
    // After two frames the particles are far from their end, so it must be the deactivation that
    // removes them. Any left over would add to the 20 of the replay.
    object.SetActive(false);
    EXPECT_EQ(ps.particleCount(), 0);
    object.SetActive(true);
    Frames(1);
    EXPECT_EQ(ps.particleCount(), 20);
}

TEST_F(RenderParticles, BirthsBeyondMaxParticlesAreDropped) {
    ps.main.maxParticles = 8;
    object.SetActive(true);
    Frames(1);
    EXPECT_EQ(ps.particleCount(), 8);
}

TEST_F(RenderParticles, WorldSpaceParticlesStayBehindAMovingObjectLocalOnesGoAlong) {
    // No speed and a point shape keep each particle at its birth place, so the positions below can
    // be compared exactly.
    ps.main.startSpeed = 0.f;
    ps.shape.type = ParticleShapeType::Point;
    ps.emission.bursts = {{0.f, 1}};
    auto& other = world.CreateObject("local");
    other.SetActive(false);
    auto& local = other.AddComponent<ParticleSystem>();
    local.main = ps.main;
    local.emission = ps.emission;
    local.shape = ps.shape;
    ps.main.simulationSpace = ParticleSpace::World;
    local.main.simulationSpace = ParticleSpace::Local;
    object.SetActive(true);
    other.SetActive(true);
    Frames(1);
    // No step follows the move, so the local particle's world position must be worked out from the
    // transform at the time of the call.
    object.transform().SetPosition({0.f, 0.f, 10.f});
    other.transform().SetPosition({0.f, 0.f, 10.f});
    EXPECT_EQ(ps.WorldPosition(ps.particles()[0]), Vec3(0.f));
    EXPECT_EQ(local.WorldPosition(local.particles()[0]), Vec3(0.f, 0.f, 10.f));
    EXPECT_EQ(Vec3(local.SimulationToWorld() * Vec4(local.particles()[0].position, 1.f)),
              Vec3(0.f, 0.f, 10.f));
}

// The seed is given when a world is made, so each run builds its own. Positions are copied out
// because the world is gone on return.
std::vector<Vec3> SparkPositions(uint64_t worldSeed) {
    WorldOptions options;
    options.seed = worldSeed;
    World world(options);
    auto& o = world.CreateObject("sparks");
    o.SetActive(false);
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.main.simulationSpace = ParticleSpace::World;
    ps.main.startSpeed = {1.f, 4.f};
    ps.main.gravityModifier = 1.f;
    ps.shape.type = ParticleShapeType::Sphere;
    ps.emission.rateOverTime = 30.f;
    o.SetActive(true);
    // 30 frames last 30/64 s, which at a rate of 30 gives about 14 births.
    for (int i = 0; i < 30; ++i) world.Step(kRenderFrame);
    std::vector<Vec3> out;
    for (const Particle& p : ps.particles()) out.push_back(p.position);
    return out;
}

TEST(RenderParticlesSeed, TheSameWorldSeedGivesTheSameParticles) {
    const auto a = SparkPositions(42);
    // Two empty lists would be equal and prove nothing. The comparison with seed 43 likewise shows
    // that the seed really reaches the particles.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, SparkPositions(42));
    EXPECT_NE(a, SparkPositions(43));
}

}  // namespace
}  // namespace engine
