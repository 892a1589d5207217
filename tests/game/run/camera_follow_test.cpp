// The camera controller and the smooth follower: following only after the
// first tap, the lazy approach to a fixed offset, the reset behind the
// checkpoint after a continue and the lift at the finish.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/vec.h"
#include "game/core/event_dispatcher.h"
#include "game/run/camera_follow.h"
#include "game/run/camera_shaker.h"
#include "game/run/drag_player.h"
#include "game/run/simple_cam_follow.h"

namespace {

using Observer::EventDispatcher;
using Observer::EventID;

void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Frames of exactly one physics step, so every Step moves the follower once.
engine::WorldOptions OneStepFrames() {
    engine::WorldOptions o;
    o.frameSeconds = 0.02f;
    o.fixedStep = 0.02f;
    return o;
}

// The camera rig as the play scene lays it out: the smooth follower on a
// "CameraRig" object that carries the camera, whose object holds the
// controller and the shaker (so the follower's look-at turn is not overwritten
// by the shaker). The ball is the follow target and the player.
struct CameraScene {
    explicit CameraScene(engine::Vec3 rigStart = {2.f, 5.f, -10.f}, bool withPlayer = true)
        : world(OneStepFrames()) {
        engine::World::BuildScope build(world);
        ball = &world.CreateObject("Ball");
        if (withPlayer) ball->AddComponent<DragPlayer>();

        rig = &world.CreateObject("CameraRig");
        rig->transform().SetPosition(rigStart);
        follower = &rig->AddComponent<simpleCamFollow>();
        follower->target = ball;
        follower->SetEnabled(false);

        camera = &rig->CreateChild("Camera");
        controller = &camera->AddComponent<CameraFollow>();
        shaker = &camera->AddComponent<CameraShaker>();
        shaker->SetEnabled(false);
        controller->simpCamFollow = follower;
    }

    // The first tap. The follower starts disabled, so its first frame (where it
    // takes its offset) comes with the frame after the tap; from then on it
    // moves every physics step.
    void StartFollowing() {
        controller->followPlayer = true;
        follower->SetEnabled(true);
        world.Step();
    }

    engine::World world;
    engine::SceneObject* ball;
    engine::SceneObject* rig;
    engine::SceneObject* camera;
    simpleCamFollow* follower;
    CameraFollow* controller;
    CameraShaker* shaker;
};

// --- The controller ------------------------------------------------------------

TEST(CameraFollowSetUp, FindsItsShakerWakesItAndRecordsThePlayerAfterATwoTenthsDelay) {
    CameraScene s;
    EXPECT_EQ(s.controller->camShaker.Get(), s.shaker);
    EXPECT_EQ(CameraFollow::instance.Get(), s.controller);
    EXPECT_FALSE(s.shaker->enabled());

    // A disabled shaker already listens: a hit before the first frame still shakes.
    EventDispatcher::Instance().PostEvent(EventID::CamShaking);
    EXPECT_EQ(s.shaker->cameraShakeInstances.size(), 1u);

    s.world.Step();
    EXPECT_TRUE(s.shaker->enabled());
    s.world.RunFor(0.16f);
    EXPECT_FALSE(s.controller->player);
    s.world.RunFor(0.06f);
    EXPECT_EQ(s.controller->player.Get(), s.ball);
}

TEST(CameraFollowSetUp, TheFirstControllerStaysTheInstance) {
    CameraScene s;
    engine::SceneObject& other = s.world.CreateObject("SecondCamera");
    other.AddComponent<CameraFollow>();
    EXPECT_EQ(CameraFollow::instance.Get(), s.controller);
}

TEST(CameraFollowReset, AfterAContinueTheCameraJumpsBehindTheBallOnTheRoadsMiddle) {
    for (float ballX : {-4.f, 0.f, 4.4f}) {
        SCOPED_TRACE(::testing::Message() << "ball x " << ballX);
        CameraScene s;
        s.world.RunFor(0.3f);
        s.ball->transform().SetPosition({ballX, 0.8f, 120.f});
        EventDispatcher::Instance().PostEvent(EventID::ResetPosAfterRevive);
        const engine::Vec3 expected(0.f, 0.8f + 6.f, 120.f - 14.5f);
        ExpectNear(s.controller->moveVector, expected);
        ExpectNear(s.camera->transform().localPosition(), expected);
    }
}

TEST(CameraFollowReset, AResetBeforeThePlayerIsRecordedStillFindsTheBall) {
    CameraScene s;
    s.world.Step();
    s.ball->transform().SetPosition({1.f, 1.f, 30.f});
    EventDispatcher::Instance().PostEvent(EventID::ResetPosAfterRevive);
    ExpectNear(s.camera->transform().localPosition(), {0.f, 7.f, 15.5f});
}

TEST(CameraFollowReset, WithNoPlayerInTheSceneTheCameraStaysAndTheFaultIsLogged) {
    engine::LogCapture log;
    CameraScene s({0.f, 0.f, 0.f}, /*withPlayer=*/false);
    s.camera->transform().SetLocalPosition({0.f, 3.f, -4.f});
    s.world.RunFor(0.3f);
    EventDispatcher::Instance().PostEvent(EventID::ResetPosAfterRevive);
    ExpectNear(s.camera->transform().localPosition(), {0.f, 3.f, -4.f});
    EXPECT_TRUE(log.Contains("CameraFollow: field 'player' is not set", engine::LogLevel::Error));
}

TEST(CameraFollowMoveUp, RisesElevenOverEightTenthsAndStopsTheSmoothFollower) {
    CameraScene s;
    s.world.Step();
    s.StartFollowing();
    s.controller->followPlayer = false;  // the finish clears it first
    const engine::Vec3 start = s.camera->transform().position();

    s.controller->MoveUpCam();
    EXPECT_FALSE(s.follower->enabled());
    s.world.RunFor(0.4f);
    const engine::Vec3 mid = s.camera->transform().position();
    // Out-quad: three quarters of the way at half time.
    EXPECT_NEAR(mid.y, start.y + 11.f * 0.75f, 0.3f);
    s.world.RunFor(0.42f);
    ExpectNear(s.camera->transform().position(), start + engine::Vec3(0.f, 11.f, 0.f));
}

// --- The smooth follower ----------------------------------------------------------

TEST(CameraSmoothFollow, DoesNotMoveUntilFollowingIsOnAndTheFollowerEnabled) {
    struct Case {
        const char* what;
        bool followPlayer;
        bool enabled;
    };
    for (const Case& c : {Case{"before the first tap", false, false},
                          Case{"enabled but following off", false, true},
                          Case{"following on but disabled (a loss)", true, false}}) {
        SCOPED_TRACE(c.what);
        CameraScene s;
        s.world.Step();
        s.controller->followPlayer = c.followPlayer;
        s.follower->SetEnabled(c.enabled);
        const engine::Vec3 start = s.rig->transform().position();
        for (int i = 0; i < 20; ++i) {
            s.ball->transform().Translate({0.3f, 0.f, 1.f}, engine::Space::World);
            s.world.Step();
        }
        EXPECT_EQ(s.rig->transform().position(), start);
    }
}

TEST(CameraSmoothFollow, ClosesOneOverLazinessOfTheWayToTheOffsetGoalEachStep) {
    struct Case {
        float laziness;
        bool takeOffset;
        float expectedOffsetX;
    };
    // The rig starts 2 to the right of the ball; without the first-frame offset
    // the designer's generalOffset x (here 0.5) holds.
    for (const Case& c : {Case{10.f, true, 2.f}, Case{4.f, true, 2.f}, Case{10.f, false, 0.5f}}) {
        SCOPED_TRACE(::testing::Message()
                     << "laziness " << c.laziness << ", offset from start " << c.takeOffset);
        CameraScene s({2.f, 5.f, -10.f});
        s.follower->laziness = c.laziness;
        s.follower->takeOffsetFromInitialPos = c.takeOffset;
        s.follower->generalOffset = {0.5f, 1.f, 1.f};
        s.world.Step();
        s.StartFollowing();

        s.ball->transform().SetPosition({0.f, 0.f, 3.f});
        engine::Vec3 expected = s.rig->transform().position();
        const engine::Vec3 goal(c.expectedOffsetX, 7.f, 3.f - 7.f);
        for (int i = 0; i < 5; ++i) {
            s.world.Step();
            expected += (goal - expected) / c.laziness;
            ExpectNear(s.rig->transform().position(), expected);
        }
        ExpectNear(s.follower->whereCameraShouldBe, goal);
        ExpectNear(s.follower->generalOffset, {c.expectedOffsetX, 7.f, -7.f});

        for (int i = 0; i < 300; ++i) s.world.Step();
        ExpectNear(s.rig->transform().position(), goal, 1e-3f);
    }
}

TEST(CameraSmoothFollow, TurnsToLookAtTheTargetWhenAskedAndKeepsItsTurnOtherwise) {
    for (bool lookAt : {true, false}) {
        SCOPED_TRACE(lookAt ? "looks at the ball" : "keeps its turn");
        CameraScene s;
        s.follower->lookAtTarget = lookAt;
        s.world.Step();
        s.StartFollowing();
        s.ball->transform().SetPosition({0.f, 0.f, 10.f});
        s.world.Step();
        const engine::Vec3 toBall =
            glm::normalize(s.ball->transform().position() - s.rig->transform().position());
        if (lookAt)
            ExpectNear(s.rig->transform().forward(), toBall, 1e-4f);
        else
            ExpectNear(s.rig->transform().forward(), engine::kVec3Forward);
    }
}

TEST(CameraSmoothFollow, WithoutATargetLogsItsWarningOnceAndNeverMoves) {
    engine::LogCapture log;
    CameraScene s;
    s.follower->target = nullptr;
    s.world.Step();
    s.StartFollowing();
    const engine::Vec3 start = s.rig->transform().position();
    for (int i = 0; i < 10; ++i) s.world.Step();
    EXPECT_EQ(s.rig->transform().position(), start);
    EXPECT_TRUE(s.follower->warningAlreadyShown);
    int warnings = 0;
    for (const auto& e : log.Entries())
        if (e.text == simpleCamFollow::kNoTargetWarning) ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST(CameraSmoothFollow, WithoutAControllerNothingCanSwitchItOn) {
    engine::World world(OneStepFrames());
    engine::SceneObject& ball = world.CreateObject("Ball");
    engine::SceneObject& rig = world.CreateObject("Rig");
    rig.transform().SetPosition({0.f, 5.f, -5.f});
    simpleCamFollow& follower = rig.AddComponent<simpleCamFollow>();
    follower.target = &ball;
    for (int i = 0; i < 10; ++i) world.Step();
    EXPECT_EQ(rig.transform().position(), engine::Vec3(0.f, 5.f, -5.f));
}

}  // namespace
