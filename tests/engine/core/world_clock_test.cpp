// The game clock under frames measured on a real clock: a stall of any length
// (the process stopped, the machine asleep, a device call that blocked) is one
// normal frame, so it never fast-forwards a run, and ordinary slow frames keep
// their length up to the cap.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/behaviour.h"
#include "engine/core/task.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Counts physics steps and how far it has moved, as a rolling ball would.
class Roller : public Behaviour {
  public:
    int physicsSteps = 0;
    float travelled = 0.f;
    bool timerFired = false;

  protected:
    void OnCreate() override { StartSequence(FiveSecondTimer()); }
    void OnPhysicsStep() override { ++physicsSteps; }
    void OnFrame() override { travelled += 10.f * Time::DeltaTime(); }

  private:
    Task FiveSecondTimer() {
        co_await Seconds(5.f);
        timerFired = true;
    }
};

TEST(WorldClock, AMeasuredStallCountsAsOneNormalFrame) {
    const float normal = WorldOptions{}.frameSeconds;
    const float cap = 0.1f;
    const struct {
        const char* what;
        float measured;
        float counted;
    } cases[] = {
        {"a normal frame", 1.f / 60.f, 1.f / 60.f},
        {"a slow frame keeps its length", 0.05f, 0.05f},
        {"a slower one is capped", 0.4f, cap},
        {"one second is still a slow frame", 1.f, cap},
        {"the 132.8 s frame of a long session", 132.8f, normal},
        {"a frame just over a second", 1.01f, normal},
        {"a clock that jumps a day", 86400.f, normal},
        {"an infinite frame", std::numeric_limits<float>::infinity(), normal},
        {"a NaN frame", std::numeric_limits<float>::quiet_NaN(), normal},
        {"a clock that went back", -3.f, 0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        Roller& roller = world.CreateObject("ball").AddComponent<Roller>();
        world.StepMeasured(c.measured, cap);
        EXPECT_FLOAT_EQ(world.time().unscaledDeltaTime, c.counted);
        EXPECT_NEAR(world.time().time, double(c.counted), 1e-6);
        EXPECT_NEAR(roller.travelled, 10.f * c.counted, 1e-4f);
        EXPECT_FALSE(roller.timerFired);
        EXPECT_LE(roller.physicsSteps, 5) << "no catch-up of steps for the stall";
    }
}

TEST(WorldClock, PlayAfterAStallGoesOnFromWhereItStood) {
    World world;
    Roller& roller = world.CreateObject("ball").AddComponent<Roller>();
    for (int i = 0; i < 60; ++i) world.StepMeasured(1.f / 60.f, 0.1f);
    const float before = roller.travelled;
    const int stepsBefore = roller.physicsSteps;
    world.StepMeasured(132.8f, 0.1f);
    EXPECT_NEAR(roller.travelled - before, 10.f / 60.f, 1e-4f);
    EXPECT_LE(roller.physicsSteps - stepsBefore, 1);
    EXPECT_FALSE(roller.timerFired)
        << "a five-second wait is not over after 1 s of play and a stall";
    for (int i = 0; i < 4 * 60; ++i) world.StepMeasured(1.f / 60.f, 0.1f);
    EXPECT_TRUE(roller.timerFired);
}

// Explicit frame lengths are what a test or a tool means: never clamped.
TEST(WorldClock, AnExplicitLongStepIsTakenAsAsked) {
    World world;
    world.Step(3.5f);
    EXPECT_NEAR(world.time().time, 3.5, 1e-6);
}

}  // namespace
}  // namespace engine
