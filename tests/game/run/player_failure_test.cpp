// The attempts that end: a failure and its stop sequence, the second failure
// that ends the run, the finish and its win, and the continue from the
// checkpoint after the first failure. Built on the small play scene of
// player_scene.h.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "player_scene.h"

namespace {

using namespace player_scene;

// --- failure and the stop sequence ----------------------------------------------

TEST(PlayerFailure, AWrongBallHidesBothBallsShakesTheCameraAndOffersTheContinue) {
    // Checks the failure at three moments: at the contact, where steering and contacts end; after
    // 0.16 s, when rig, camera and music have stopped; and after about a second, when the
    // countdown is offered.
    PlayerScene s;
    s.OnlyEffect(EffectClip::Failure);
    s.manager->isVibrate = true;
    s.hud->FisrtTap();  // the run is under way: camera following, song playing
    s.world.Step();
    const int shots = s.effects->oneShotCount();
    engine::LogCapture log;
    SceneObject& blue = s.Ball("Blue");
    s.Touch();
    // Kept so that the delay of the countdown is measured from the contact itself and does not
    // depend on how the waits below are split.
    const double contact = s.world.time().time;
    const Vec3 at = s.BallPos();

    EXPECT_EQ(s.player->retryTime, 1);
    EXPECT_EQ(s.effects->oneShotCount() - shots, 1);
    EXPECT_EQ(s.events->Count(EventID::CamShaking), 1);
    EXPECT_FALSE(blue.activeSelf());
    EXPECT_FALSE(s.ballRenderer->enabled());
    EXPECT_FALSE(s.player->fastP->gameObject().activeSelf());
    EXPECT_TRUE(s.player->particleDie->isPlaying());
    EXPECT_EQ(s.player->particleDie->transform().position(), at);
    EXPECT_TRUE(log.Contains("Va cham!!", LogLevel::Info));
    EXPECT_EQ(s.world.Service<engine::Device>().vibrations(), std::vector<int>{1000});
    // At once: no steering, no contacts.
    EXPECT_FALSE(s.player->dragable);
    // A kinematic body and a disabled collider keep the ball, which is still rolling for a moment,
    // from hitting another object and counting a second failure.
    EXPECT_TRUE(s.body->isKinematic);
    EXPECT_FALSE(s.collider->enabled());
    EXPECT_TRUE(s.movement->moveForward) << "the rig stops a moment later";
    EXPECT_TRUE(s.smooth->enabled());

    s.RunFor(0.16);
    EXPECT_FALSE(s.movement->moveForward);
    EXPECT_FALSE(s.smooth->enabled());
    EXPECT_FALSE(s.plasma->activeSelf());
    EXPECT_FALSE(s.music->isPlaying());
    EXPECT_EQ(s.events->Count(EventID::CountDown), 0);

    s.RunFor(0.85);
    // Asserted before TimeOf is asked for the event's time, which has a meaning only if the event
    // was posted.
    ASSERT_EQ(s.events->Count(EventID::CountDown), 1);
    ExpectAfter(s.events->TimeOf(EventID::CountDown), contact, 0.95);
    EXPECT_EQ(s.events->Count(EventID::LoseGame), 0);
    EXPECT_FALSE(s.manager->showRate);
    EXPECT_EQ(s.music->volume(), 0.f);
}

// After three seconds of play the song goes back 0.55 s from where it stopped; after half a second
// it stays where it stopped.
TEST(PlayerFailure, TheStopSequenceLeavesTheSongRewoundForTheNextStart) {
    struct Case {
        double playedFor;
        double rewind;
    };
    for (const Case& c : {Case{3.0, 0.55}, Case{0.5, 0.0}}) {
        SCOPED_TRACE(c.playedFor);
        PlayerScene s;
        s.hud->FisrtTap();
        s.RunFor(c.playedFor);
        s.Ball("Yellow");
        s.Touch();
        s.RunFor(0.14);
        // The stop comes a little later than this reading, so 0.02 s is added to estimate the
        // song's position at that moment. If that is 3.1 s, the long run should leave the song
        // near 2.55 s, within the 0.03 s allowed for frame steps.
        const double atStop = s.music->time() + 0.02;
        s.RunFor(0.1);
        EXPECT_FALSE(s.music->isPlaying());
        EXPECT_NEAR(s.music->time(), atStop - c.rewind, 0.03);
    }
}

// The failure count survives the continue, so the second failure reaches 2 and posts LoseGame
// after the same 0.95 s that the first one took to offer the countdown.
TEST(PlayerFailure, TheSecondFailureOfARunEndsItWithTheLosePanel) {
    PlayerScene s;
    s.Ball("Blue");
    s.Touch();
    s.RunFor(1.0);
    ASSERT_EQ(s.events->Count(EventID::CountDown), 1);
    s.hud->ContinueOnClick();
    s.RunFor(0.2);
    // Without this the yellow ball might meet a collider that is still off after the continue, and
    // no second failure would be counted.
    ASSERT_TRUE(s.collider->enabled());

    s.Ball("Yellow");
    s.Touch();
    const double contact = s.world.time().time;
    s.RunFor(1.0);
    EXPECT_EQ(s.player->retryTime, 2);
    EXPECT_EQ(s.events->Count(EventID::CountDown), 1) << "no second countdown";
    ASSERT_EQ(s.events->Count(EventID::LoseGame), 1);
    ExpectAfter(s.events->TimeOf(EventID::LoseGame), contact, 0.95);
    EXPECT_TRUE(s.manager->showRate);
    EXPECT_TRUE(s.hud->losePanel->activeSelf());
}

// --- finish ------------------------------------------------------------------------

TEST(PlayerFinish, TheFinishRaisesTheSpeedLiftsTheCameraAndPostsWinGameLater) {
    // The red ball and the coin are collected first so that the run has 2 coins to keep through
    // the finish.
    PlayerScene s;
    s.hud->FisrtTap();
    s.world.Step();
    s.Ball("Red");
    s.Touch();
    s.Coin();
    s.Touch();
    // Read before the finish, as the camera then stops following the player and rises by 11 units
    // from this height.
    const float cameraY = s.cam->transform().position().y;
    s.AtBall("FinishPoint");
    s.Touch();
    const double contact = s.world.time().time;

    EXPECT_FALSE(s.player->dragable);
    EXPECT_EQ(s.manager->speed, 120);
    EXPECT_FALSE(s.cam->followPlayer);
    EXPECT_FALSE(s.collider->enabled());
    EXPECT_FALSE(s.spawn->activeSelf());
    EXPECT_FALSE(s.unPool->activeSelf());
    EXPECT_FALSE(s.smooth->enabled());

    s.Ball("Blue");  // nothing is judged any more
    s.Touch();
    EXPECT_EQ(s.player->retryTime, 0);

    s.RunFor(1.2);
    EXPECT_EQ(s.events->Count(EventID::WinGame), 0);
    EXPECT_NEAR(s.cam->transform().position().y, cameraY + 11.f, 1e-3f);
    EXPECT_NEAR(s.music->volume(), 0.f, 1e-4f);
    const float z = s.RigPos().z;
    s.RunFor(0.4);
    ASSERT_EQ(s.events->Count(EventID::WinGame), 1);
    ExpectAfter(s.events->TimeOf(EventID::WinGame), contact, 1.5);
    EXPECT_TRUE(s.movement->moveForward) << "the rig rolls on";
    // The rig moves at 0.8 times the speed value, so 120 gives 96 units a second and 38.4 units in
    // 0.4 s, with one unit allowed for frame steps.
    EXPECT_NEAR(s.RigPos().z - z, 0.8f * 120.f * 0.4f, 1.f);
    EXPECT_EQ(s.manager->bonusCoin, 2) << "the run's coins";
}

// --- the continue ------------------------------------------------------------------

// A scene whose run has failed once and is offering the countdown.
struct FailedOnce : PlayerScene {
    // Rolls for half a second, fails on a blue ball, then waits past the countdown, so the rig is
    // at rest when its position is stored.
    FailedOnce() {
        hud->FisrtTap();
        RunFor(0.5);
        Ball("Blue");
        Touch();
        RunFor(1.0);
        stopped = RigPos();
    }
    void Continue() { hud->ContinueOnClick(); }
    Vec3 stopped;
};

// Pins the order of the comeback: position, visuals and steering return at once, contacts return
// between 0.06 and 0.12 s later, and movement waits for a tap.
TEST(PlayerContinue, TheBallComesBackTwelveUnitsBehindWhereTheRigStopped) {
    FailedOnce s;
    s.OnlyEffect(EffectClip::SetUp);
    const int shots = s.effects->oneShotCount();
    ASSERT_FALSE(s.movement->moveForward);
    s.Continue();

    EXPECT_EQ(s.RigPos(), s.stopped - Vec3(0.f, 0.f, 12.f));
    EXPECT_TRUE(s.player->dragable);
    EXPECT_TRUE(s.ballRenderer->enabled());
    EXPECT_TRUE(s.plasma->activeSelf());
    EXPECT_TRUE(s.player->particalRespawn->gameObject().activeSelf());
    EXPECT_TRUE(s.player->particalRespawn->isPlaying());
    EXPECT_EQ(s.player->particalRespawn->transform().position(), s.BallPos());
    EXPECT_EQ(s.effects->oneShotCount() - shots, 1);
    EXPECT_FALSE(s.collider->enabled()) << "the ball touches nothing yet";
    EXPECT_TRUE(s.body->isKinematic);
    // Unchanged by the continue.
    EXPECT_EQ(s.player->BallColor, "Red");
    EXPECT_EQ(s.player->retryTime, 1);

    s.RunFor(0.06);
    EXPECT_FALSE(s.collider->enabled());
    s.RunFor(0.06);
    EXPECT_TRUE(s.collider->enabled());
    EXPECT_FALSE(s.body->isKinematic);

    s.RunFor(2.0);
    EXPECT_FALSE(s.movement->moveForward) << "the rig waits for the next first tap";
    EXPECT_EQ(s.RigPos(), s.stopped - Vec3(0.f, 0.f, 12.f));
    s.hud->FisrtTap();
    s.RunFor(0.5);
    EXPECT_TRUE(s.movement->moveForward);
    // Half a second at speed 15 is about 6 units, so more than 4 from the restart point shows the
    // rig is rolling again.
    EXPECT_GT(s.RigPos().z, s.stopped.z - 12.f + 4.f);
}

TEST(PlayerContinue, TheHudsLosePanelIsHiddenAndSlidOutOfView) {
    FailedOnce s;
    // The panel is opened and moved to the centre first, so that both the hiding and the slide
    // have something to change.
    s.hud->losePanel->SetActive(true);
    s.hud->losePanelTrf->SetAnchoredPosition({0.f, 0.f});
    EventDispatcher::Instance().PostEvent(EventID::ContinueCheckPoint);
    EXPECT_FALSE(s.hud->losePanel->activeSelf());
    s.RunFor(0.32);
    EXPECT_EQ(s.hud->losePanelTrf->anchoredPosition(), engine::Vec2(-1000.f, 1000.f));
}

TEST(PlayerContinue, PostedTwiceItRunsTwiceAndLeavesTheRig24UnitsBack) {
    FailedOnce s;
    // The sideways and vertical offsets are there to show that the continue moves the rig along z
    // only; two events of 12 units each give the 24.
    s.rig->transform().SetPosition({1.5f, 0.25f, s.stopped.z});
    EventDispatcher::Instance().PostEvent(EventID::ContinueCheckPoint);
    EventDispatcher::Instance().PostEvent(EventID::ContinueCheckPoint);
    EXPECT_EQ(s.RigPos(), Vec3(1.5f, 0.25f, s.stopped.z - 24.f));
    s.RunFor(0.2);
    EXPECT_TRUE(s.collider->enabled());
}

TEST(PlayerContinue, TheRunManagersContinueWorksTheSame) {
    FailedOnce s;
    s.manager->watchAdsContinue(nullptr);
    EXPECT_EQ(s.RigPos(), s.stopped - Vec3(0.f, 0.f, 12.f));
    EXPECT_TRUE(s.player->dragable);
}

TEST(PlayerContinue, AWrongBallInTheFirstTenthOfASecondCannotEndTheRun) {
    FailedOnce s;
    s.Continue();
    SceneObject& wrong = s.Ball("Yellow");
    s.RunFor(0.06);
    // Moved 30 units ahead while the ball's collider is still off. The rig stands still until a
    // tap, so the two cannot meet later.
    wrong.transform().SetPosition(s.BallPos() + Vec3(0.f, 0.f, 30.f));  // it has passed
    // Longer than the 0.95 s a failure needs to post LoseGame, so a failure counted by mistake
    // would show up here.
    s.RunFor(1.5);
    EXPECT_EQ(s.player->retryTime, 1);
    EXPECT_EQ(s.events->Count(EventID::LoseGame), 0);
}

TEST(PlayerContinue, ThePlayerMaySteerBeforeTapping) {
    FailedOnce s;
    s.Continue();
    engine::ScriptedInput& script = s.world.Service<engine::Input>().script();
    // The drag is scripted by frame: press on 0, move on 1, release on 2, which is why three
    // frames are run.
    script.Hold({540.f, 900.f}, 0).MoveTo({540.f + 1080.f, 900.f}, 1, 1).Release(2);
    s.world.RunFrames(3);
    EXPECT_NEAR(s.player->newPosX, 2.2f, 1e-5f);
    EXPECT_FALSE(s.movement->moveForward);
}

TEST(PlayerContinue, BallsCollectedBeforeTheFailureScoreAgainWhenMetAgain) {
    PlayerScene s;
    SceneObject& red = s.Ball("Red");
    s.Touch();
    ASSERT_EQ(s.manager->bonusCoin, 1);
    s.hud->FisrtTap();
    s.RunFor(0.5);  // rolled 6 units past it
    s.Ball("Blue");
    s.Touch();
    s.RunFor(1.0);
    s.hud->ContinueOnClick();
    s.RunFor(0.2);
    // The rig rolls some 8 units past the red ball before it stops and is then set back 12, which
    // puts it behind the ball again. The red ball was only made invisible, so it pays a second
    // coin; the blue one was deactivated and cannot fail the run again.
    ASSERT_LT(s.BallPos().z, red.transform().position().z);
    s.hud->FisrtTap();
    s.RunFor(1.0);
    EXPECT_EQ(s.manager->bonusCoin, 2);
    EXPECT_EQ(s.player->retryTime, 1);
}

}  // namespace
