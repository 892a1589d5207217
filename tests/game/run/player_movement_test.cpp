// Forward motion of the player rig, and the trail that follows the ball.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/trail_renderer.h"
#include "game/core/event_dispatcher.h"
#include "game/run/game_manager.h"
#include "game/run/movement.h"
#include "game/run/trail_controller.h"

namespace {

using Observer::EventDispatcher;
using Observer::EventID;

// Frames of one physics step each, so that a test can step the rig exactly.
engine::WorldOptions OneStepFrames() {
    engine::WorldOptions o;
    // Both lengths have to stay equal. A longer frame would hold several physics steps, and the
    // tests that expect 0.02 s of motion from one Step() would see more.
    o.frameSeconds = 0.02f;
    o.fixedStep = 0.02f;
    return o;
}

// A rig with the ball's visual under it and a trail object beside it, in a
// world whose frames are one physics step each, so a test can step it exactly.
struct RigScene {
    RigScene() : world(OneStepFrames()) {
        manager = &world.CreateObject("GameManager").AddComponent<GameManager>();
        rig = &world.CreateObject("Rig");
        ballVisual = &rig->CreateChild("BallVisual");
        trailObject = &world.CreateObject("Trail");
        trailRenderer = &trailObject->AddComponent<engine::TrailRenderer>();
        // The trail starts switched off, so a test that later finds it enabled knows that the
        // running scene switched it on.
        trailRenderer->SetEnabled(false);
        movement = &rig->AddComponent<Movement>();
        // These fields are filled before the first Step(). A test can therefore still clear one
        // after construction and have the rig meet the gap on its first frame.
        movement->playerTrf = ballVisual;
        movement->trail = trailObject;
    }

    // The event goes through the shared dispatcher and not through `world`. The tests step the
    // world once before calling this, so that the rig has had its first frame.
    void Start() { EventDispatcher::Instance().PostEvent(EventID::OnStartGame); }
    // Physics time since the world began.
    double PhysicsTime() const { return world.time().fixedTime; }
    // Steps until `seconds` of physics time have passed since `from`.
    void RunPhysicsUntil(double from, double seconds) {
        while (PhysicsTime() - from < seconds - 1e-4) world.Step();
    }

    // The pointers below are borrowed from objects created in this world and are good only while
    // the scene lives.
    engine::World world;
    GameManager* manager;
    engine::SceneObject* rig;
    engine::SceneObject* ballVisual;
    engine::SceneObject* trailObject;
    engine::TrailRenderer* trailRenderer;
    Movement* movement;
};

// No start event is posted, so nothing may write to either transform during these 100 steps. That
// is why position and rotation are compared exactly and not within a tolerance.
TEST(PlayerMovement, BeforeTheFirstTapTheRigStandsStillAndTheBallDoesNotSpin) {
    RigScene s;
    s.rig->transform().SetPosition({1.f, 0.5f, 3.f});
    s.world.RunFor(2.f);
    EXPECT_FALSE(s.movement->moveForward);
    EXPECT_EQ(s.rig->transform().position(), engine::Vec3(1.f, 0.5f, 3.f));
    EXPECT_EQ(s.ballVisual->transform().rotation(), engine::Quat(1.f, 0.f, 0.f, 0.f));
}

TEST(PlayerMovement, RollsAtFourFifthsOfTheRunSpeedAlongItsForward) {
    struct Case {
        int speed;
        engine::Vec3 start;
        float yawDegrees;
    };
    // The cases vary speed, starting point and heading separately. The 90 degree case turns the
    // rig off world Z, so motion hard-wired to that axis would fail.
    for (const Case& c : {Case{15, {0.f, 0.f, 0.f}, 0.f}, Case{40, {0.f, 0.f, 0.f}, 0.f},
                          Case{15, {0.f, 0.5f, 20.f}, 0.f}, Case{120, {1.f, 0.5f, 200.f}, 0.f},
                          Case{15, {0.f, 0.f, 0.f}, 90.f}}) {
        SCOPED_TRACE(::testing::Message() << "speed " << c.speed << ", yaw " << c.yawDegrees);
        RigScene s;
        s.manager->speed = c.speed;
        s.rig->transform().SetPosition(c.start);
        s.rig->transform().SetEulerAngles({0.f, c.yawDegrees, 0.f});
        // The heading is taken before the rig moves, and the whole displacement is later measured
        // against it.
        const engine::Vec3 forward = s.rig->transform().forward();
        s.world.Step();
        s.Start();
        s.Start();  // a second start while rolling changes nothing
        const double t0 = s.PhysicsTime();
        s.RunPhysicsUntil(t0, 1.0);
        // The run ends on a whole physics step, so the expected distance uses the time that really
        // passed and not the nominal second.
        const double seconds = s.PhysicsTime() - t0;
        const engine::Vec3 moved = s.rig->transform().position() - c.start;
        // At speed 15 one second gives 0.8 * 15 = 12 units, and at speed 120 it gives 96.
        const float expected = 0.8f * float(c.speed) * float(seconds);
        EXPECT_NEAR(glm::dot(moved, forward), expected, expected * 0.01f);
        // Taking the forward part out of the displacement leaves the sideways drift, which may
        // reach 2 percent of the distance: 0.24 units for a 12 unit run.
        EXPECT_NEAR(glm::length(moved - forward * glm::dot(moved, forward)), 0.f, expected * 0.02f);
    }
}

TEST(PlayerMovement, ASpeedChangeIsUsedByTheVeryNextPhysicsStep) {
    RigScene s;
    s.rig->transform().SetPosition({0.f, 0.f, 10.f});
    s.world.Step();
    s.Start();
    // One rolling step is finished before z0 is read, so the measured step differs from it only in
    // speed.
    s.world.Step();
    const float z0 = s.rig->transform().position().z;
    s.manager->speed = 40;
    s.world.Step();  // exactly one physics step
    // The rig is not turned, so Z alone holds the travel: 0.8 * 40 * 0.02 = 0.64 units.
    EXPECT_NEAR(s.rig->transform().position().z - z0, 0.8f * 40.f * 0.02f, 1e-4f);
}

TEST(PlayerMovement, SpinsAtSpeedRoatateDegreesPerSecondWhateverTheForwardSpeed) {
    struct Case {
        int forwardSpeed;
        double seconds;
        float degrees;  // expected turn about world X
    };
    // The turn is 120 degrees per second in each case: 0.5 s gives 60, 1.5 s gives 180 and 3 s a
    // full circle. Speeds 15 and 120 share expected angles, which shows that the spin ignores the
    // forward speed.
    for (const Case& c : {Case{15, 0.5, 60.f}, Case{15, 1.5, 180.f}, Case{15, 3.0, 360.f},
                          Case{120, 3.0, 360.f}, Case{120, 0.5, 60.f}}) {
        SCOPED_TRACE(::testing::Message()
                     << "speed " << c.forwardSpeed << ", " << c.seconds << " s");
        RigScene s;
        s.manager->speed = c.forwardSpeed;
        s.world.Step();
        s.Start();
        const double t0 = s.PhysicsTime();
        s.RunPhysicsUntil(t0, c.seconds);
        // A single step too many would turn the ball by another 2.4 degrees and spoil the angles
        // below, so a wrong run time stops the test here.
        ASSERT_NEAR(s.PhysicsTime() - t0, c.seconds, 1e-4);
        // Turning by an angle about X takes the forward vector to z = cos and y = plus or minus
        // sin. For 60 degrees that is z = 0.5 and |y| = 0.866; the absolute value leaves the
        // direction of spin open.
        const engine::Vec3 f = s.ballVisual->transform().forward();
        const float rad = c.degrees * engine::kDeg2Rad;
        EXPECT_NEAR(f.x, 0.f, 1e-4f) << "the spin is about world X only";
        EXPECT_NEAR(f.z, std::cos(rad), 1e-3f);
        EXPECT_NEAR(std::abs(f.y), std::abs(std::sin(rad)), 1e-3f);
    }
}

TEST(PlayerMovement, TheTrailSwitchesOnThreeTenthsOfASecondAfterTheFirstFrameEvenBeforeTheStart) {
    RigScene s;
    s.world.Step();  // the rig's first frame
    const double firstFrame = s.world.time().time;
    const double frame = s.world.options().frameSeconds;
    // The condition looks one frame ahead, so the last frame checked as off is the one at 0.28 s.
    // The frame at 0.30 s is left out because either state is allowed there.
    while (s.world.time().time + frame < firstFrame + 0.3 - 1e-4) {
        s.world.Step();
        ASSERT_FALSE(s.trailRenderer->enabled())
            << "at " << s.world.time().time - firstFrame << " s";
    }
    while (s.world.time().time < firstFrame + 0.3 - 1e-6) s.world.Step();
    // One extra frame is granted because rounding in the frame times can make the wait end a frame
    // late.
    s.world.Step();
    EXPECT_TRUE(s.trailRenderer->enabled());
    EXPECT_FALSE(s.movement->moveForward);
}

TEST(PlayerMovement, AMissingTrailIsReportedOnceAndTheRigStillRolls) {
    RigScene s;
    // The field is cleared and the log captured before the first frame, so a report made on that
    // frame is counted too.
    s.movement->trail = nullptr;
    engine::LogCapture log;
    s.world.Step();
    s.Start();
    s.world.RunFor(1.f);
    EXPECT_TRUE(log.Contains("Movement: field 'trail' is not set", engine::LogLevel::Error));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    // The scene keeps the manager's default speed. At four fifths of it, passing 10 units in one
    // second needs a default above about 12.5.
    EXPECT_GT(s.rig->transform().position().z, 10.f);
}

TEST(PlayerTrailController, SitsUnderAndBehindTheFollowedObjectEveryFrame) {
    engine::World world;
    engine::SceneObject& ball = world.CreateObject("Ball");
    TrailController& follower = world.CreateObject("TrailHolder").AddComponent<TrailController>();
    follower.playerTrf = &ball;
    follower.zz = -0.25f;
    for (engine::Vec3 p : {engine::Vec3(0.f, 1.f, 0.f), engine::Vec3(-3.f, 0.7f, 42.f),
                           engine::Vec3(4.4f, 0.3f, 100.f)}) {
        ball.transform().SetPosition(p);
        // Only one frame runs after each jump, so the follower has to arrive at once, without
        // smoothing. For (-3, 0.7, 42) it must stand at (-3, 0.1, 41.75).
        world.Step();
        const engine::Vec3 at = follower.transform().position();
        EXPECT_FLOAT_EQ(at.x, p.x);
        EXPECT_FLOAT_EQ(at.y, p.y - 0.6f);
        EXPECT_FLOAT_EQ(at.z, p.z - 0.25f);
    }
}

}  // namespace
