// Steering: the first finger's sideways movement moves the ball across the
// road in the rig's local space, bounded at -4 on the left and 4.4 on the
// right. Touches go through the engine's scripted input, the path a player's
// fingers take.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/run/drag_player.h"
#include "game/run/game_manager.h"
#include "game/run/movement.h"

namespace {

// Each test builds a world with a rig and a ball, queues finger input, lets frames run and then
// reads DragPlayer's newPosX, the target, and in several tests also the ball's local position,
// which trails that target. Queued input takes effect only as the world steps, so a check placed
// before the matching frames would see the old values. Worlds are not shared between tests or
// table cases, so the target starts from 0 unless a case sets it.
constexpr int kWidth = 1080;
// Half of kWidth, the middle of the screen. Moves are offsets from here and may end far off the
// screen: one width to the right ends at x = 1620.
const engine::Vec2 kFingerStart{540.f, 900.f};

// The rig with the ball under it, at the ball's expected starting place.
struct SteeringScene {
    // The screen size is set before any frame runs, because a swipe is measured as a share of it.
    // The ball is a child of the rig, so its local position stays free of the rig's own travel.
    SteeringScene() {
        world.Service<engine::Input>().SetScreenSize(kWidth, 1920);
        world.CreateObject("GameManager").AddComponent<GameManager>();
        rig = &world.CreateObject("Rig");
        rig->AddComponent<Movement>();
        ball = &rig->CreateChild("Ball");
        ball->transform().SetLocalPosition({0.f, 0.5f, 0.f});
        ball->AddComponent<engine::MeshRenderer>();
        player = &ball->AddComponent<DragPlayer>();
        world.Step();  // the first frame: steering is allowed from here on
    }

    engine::ScriptedInput& script() { return world.Service<engine::Input>().script(); }
    engine::Vec3 BallLocal() const { return ball->transform().localPosition(); }

    // One finger down, one frame of sideways movement by `dx` pixels, then up.
    void Swipe(float dx) {
        // The three calls cover frames 0, 1 and 2, which is why exactly three frames run: the
        // finger is up again when Swipe returns, and the next Swipe starts a new touch.
        script()
            .Hold(kFingerStart, 0)
            .MoveTo(kFingerStart + engine::Vec2(dx, 0.f), 1, 1)
            .Release(2);
        world.RunFrames(3);
    }

    // Owns the rig, the ball and the player; the pointers below are good for as long as this
    // member lives.
    engine::World world;
    engine::SceneObject* rig;
    engine::SceneObject* ball;
    DragPlayer* player;
};

TEST(PlayerSteering, OneFingerMoveSetsTheTargetHalfWayToTheBoundedRawStep) {
    struct Case {
        const char* name;
        float startX;
        float dx;  // pixels
        float expected;
    };
    // The numbers follow one rule: a full width is worth 15 units, the sum with the start is
    // bounded, and the target goes half the way there. A tenth right from 1 gives 1 + 1.5 = 2.5,
    // so 1.75. A full width right gives 15, bounded to 4.4, so 2.2. From 4.3 a hundredth left
    // gives 4.15, so 4.225.
    const Case cases[] = {
        {"one screen width right from 0", 0.f, float(kWidth), 2.2f},
        {"a quarter width left from 0", 0.f, -kWidth / 4.f, -1.875f},
        {"a tenth right from 1 (no bound reached)", 1.f, kWidth / 10.f, 1.75f},
        {"one width left from 0 is bounded at -4", 0.f, -float(kWidth), -2.f},
        {"the right bound does not hold a move to the left", 4.3f, -kWidth / 100.f, 4.225f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SteeringScene s;
        // Written straight into the target, so a case can start off centre without earlier swipes;
        // the ball itself stays at 0.
        s.player->newPosX = c.startX;
        s.Swipe(c.dx);
        EXPECT_NEAR(s.player->newPosX, c.expected, 1e-5f);
    }
}

TEST(PlayerSteering, TheBoundsAreOnlyApproachedStepByStep) {
    struct Case {
        float dx;
        float bound;
    };
    for (const Case& c : {Case{float(kWidth), DragPlayer::kRightBound},
                          Case{-float(kWidth), DragPlayer::kLeftBound}}) {
        SCOPED_TRACE(c.bound);
        SteeringScene s;
        s.script().Hold(kFingerStart, 0);
        s.world.Step();
        // The target starts at 0, so the first gap is the whole distance to the bound.
        float previousGap = std::abs(c.bound);
        for (int i = 1; i <= 20; ++i) {
            // The offset grows by a full width per pass, since only a change of position steers.
            // Every raw step therefore overshoots the bound and the target halves what is left:
            // 2.2, 3.3, 3.85 towards 4.4. After 20 moves about 0.000004 remains, well inside the
            // tolerance below.
            s.script().MoveTo(kFingerStart + engine::Vec2(c.dx * float(i), 0.f), 1, 0);
            s.world.Step();
            const float gap = std::abs(c.bound - s.player->newPosX);
            EXPECT_GE(s.player->newPosX, DragPlayer::kLeftBound);
            EXPECT_LE(s.player->newPosX, DragPlayer::kRightBound);
            EXPECT_NEAR(gap, previousGap / 2.f, 1e-4f) << "move " << i << " halves the way left";
            previousGap = gap;
        }
        EXPECT_NEAR(s.player->newPosX, c.bound, 1e-4f);
        // Looser than the target's own check, because the ball lags behind the target it moves
        // toward.
        EXPECT_NEAR(s.BallLocal().x, c.bound, 0.05f) << "the ball follows its target";
    }
}

TEST(PlayerSteering, TheBallSwingsTowardTheTargetOnlyInFramesTheFingerMoves) {
    SteeringScene s;
    s.script().Hold(kFingerStart, 0).MoveTo(kFingerStart + engine::Vec2(float(kWidth), 0.f), 1, 1);
    // Two frames only: the finger stays down, so the rest and the later moves belong to the same
    // touch.
    s.world.RunFrames(2);
    const engine::Vec3 afterMove = s.BallLocal();
    EXPECT_GT(afterMove.x, 0.f);
    EXPECT_LT(afterMove.x, s.player->newPosX) << "short of the target after one move";
    EXPECT_FLOAT_EQ(afterMove.z, 0.f);

    s.world.RunFrames(10);  // the finger rests
    EXPECT_EQ(s.BallLocal(), afterMove);

    // Swinging about the rig's origin lifts the ball above 1; the target's
    // height is clamped to 0.3..1, so further moves bring it back down.
    bool lifted = false;
    // Starts at 2 because the finger already lies one width out; each pass again adds one width.
    // The lift is a passing state, so it is remembered across frames and checked after the loop,
    // when the height has settled at 1.
    for (int i = 2; i < 40; ++i) {
        s.script().MoveTo(kFingerStart + engine::Vec2(float(kWidth) * float(i), 0.f), 1, 0);
        s.world.Step();
        lifted = lifted || s.BallLocal().y > 1.f;
    }
    EXPECT_TRUE(lifted);
    EXPECT_NEAR(s.BallLocal().x, DragPlayer::kRightBound, 1e-3f);
    EXPECT_NEAR(s.BallLocal().y, 1.f, 1e-3f);
}

TEST(PlayerSteering, TouchesThatBeginOrLieStillChangeNothing) {
    SteeringScene s;
    const engine::Vec3 before = s.BallLocal();
    s.script().Hold(kFingerStart, 0);
    s.world.RunFrames(8);  // Began, then Stationary
    // Proves that a touch was really there, so the unchanged ball below is not just the result of
    // missing input; it also stops the test before touch 0 is read if there is none.
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Stationary);
    s.script().Release(0);
    s.world.Step();  // Ended
    EXPECT_EQ(s.player->newPosX, 0.f);
    EXPECT_EQ(s.BallLocal(), before);
}

TEST(PlayerSteering, WhileNotDragableNoTouchMovesTheBall) {
    SteeringScene s;
    s.player->dragable = false;
    const engine::Vec3 before = s.BallLocal();
    s.Swipe(float(kWidth));
    // A different length from the first swipe, so that two counted swipes could not cancel out.
    s.Swipe(-float(kWidth) / 3.f);
    EXPECT_EQ(s.player->newPosX, 0.f);
    EXPECT_EQ(s.BallLocal(), before);

    s.player->dragable = true;
    s.Swipe(float(kWidth));
    // The same result as in a fresh scene. Had the two blocked swipes counted, the target would
    // stand at 2.2, then -0.3, and this swipe would end at 2.05.
    EXPECT_NEAR(s.player->newPosX, 2.2f, 1e-5f);
}

TEST(PlayerSteering, RawPointerEventsSteerLikeScriptedOnes) {
    SteeringScene s;
    engine::Input& input = s.world.Service<engine::Input>();
    input.OnPointerDown(1, kFingerStart);
    // Keeps the press and the move in separate frames, as the script does; the expected value is
    // that of the scripted quarter width to the left.
    s.world.Step();
    input.OnPointerMove(1, kFingerStart + engine::Vec2(-kWidth / 4.f, 0.f));
    s.world.Step();
    EXPECT_NEAR(s.player->newPosX, -1.875f, 1e-5f);
}

}  // namespace

namespace {

// A landscape window shows the road in a 3:4 column (540 pixels of a 1280 x
// 720 window): a swipe across the column steers as a swipe across a phone does.
TEST(PlayerSteering, OnAWideWindowASwipeIsMeasuredAgainstTheRoadsColumn) {
    auto swipeAcross = [](int width, int height, float fraction) {
        engine::World world;
        world.Service<engine::Input>().SetScreenSize(width, height);
        engine::SceneObject& cameraObject = world.CreateObject("Main Camera");
        cameraObject.tag = engine::Camera::kMainCameraTag;
        cameraObject.AddComponent<engine::Camera>().maxAspect = 0.75f;
        world.CreateObject("GameManager").AddComponent<GameManager>();
        engine::SceneObject& rig = world.CreateObject("Rig");
        rig.AddComponent<Movement>();
        engine::SceneObject& ball = rig.CreateChild("Ball");
        ball.transform().SetLocalPosition({0.f, 0.5f, 0.f});
        ball.AddComponent<engine::MeshRenderer>();
        DragPlayer& player = ball.AddComponent<DragPlayer>();
        world.Step();
        // The width the swipe is a share of: 540 for both 1280 x 720 and 540 x 960, but 810 for
        // 1920 x 1080 against 1080 for 1080 x 1920.
        const float column = std::min(float(width), float(height) * 0.75f);
        const engine::Vec2 start(float(width) * 0.5f, float(height) * 0.5f);
        world.Service<engine::Input>()
            .script()
            .Hold(start, 0)
            .MoveTo(start + engine::Vec2(column * fraction, 0.f), 1, 1)
            .Release(2);
        world.RunFrames(3);
        return player.newPosX;
    };
    // The fractions stay short of the bounds on purpose: a quarter is a raw 3.75, under 4.4.
    // Longer swipes would be bounded to the same target on both screens and hide a wrong measure.
    EXPECT_NEAR(swipeAcross(1280, 720, 0.25f), swipeAcross(540, 960, 0.25f), 1e-4f);
    EXPECT_NEAR(swipeAcross(1920, 1080, -0.1f), swipeAcross(1080, 1920, -0.1f), 1e-4f);
}

}  // namespace
