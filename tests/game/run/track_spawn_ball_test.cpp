// Ball spawn points, on the SpawnScene fixture (track_spawn_fixture.h): when
// they spawn (on their first frame, or when the trigger tagged "Spawn" comes)
// and when they switch themselves off; what a group spawn writes on a pooled
// group (place, skin, colours, speed markers), so a reused group looks and
// acts like a new one; and where a moving ball lands, in which colour, with
// or without its miss detector.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "engine/pool/object_pool.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/store/store.h"
#include "game/core/stored_keys.h"
#include "game/run/color_ball_controller.h"
#include "game/run/moving_ball_c.h"
#include "game/run/spawn_ball.h"
#include "game/run/spawn_coin.h"
#include "game/run/speed_controller.h"
#include "track_spawn_fixture.h"

namespace {

using namespace track_spawn_fixture;

// --- SpawnBall: when -----------------------------------------------------------

TEST(TrackSpawnBall,
     InitializationSpawnsOnTheFirstFrameAndAgainIfTheTriggerComesWithinTheSwitchOff) {
    SpawnScene s;
    // The capture is opened before the first step because the first-frame spawn writes its message
    // during that step.
    engine::LogCapture log;
    SpawnBall& point = s.BallPoint({0.f, 0.f, 20.f});
    point.initialization = true;

    s.world.Step();
    EXPECT_EQ(s.pool().LiveCount(s.group), 1);
    EXPECT_TRUE(log.Contains("initialization balls", engine::LogLevel::Info));
    // The two messages tell the two causes apart: a first-frame spawn logs "initialization balls"
    // and a spawn set off by the trigger logs "Pool!!". Finding no "Pool!!" here shows that the
    // count of 1 came from initialization.
    EXPECT_FALSE(log.Contains("Pool!!", engine::LogLevel::Info));

    s.Advance(0.1f);
    s.Enter(point);
    EXPECT_EQ(s.pool().LiveCount(s.group), 2);
    EXPECT_TRUE(log.Contains("Pool!!", engine::LogLevel::Info));

    // Switched off 0.3 s after the first spawn; nothing sets it off again.
    s.Advance(0.12f);
    EXPECT_TRUE(point.gameObject().activeSelf());
    s.Advance(0.06f);
    // This check proves that the second spawn did not restart the countdown. About 0.2 s has
    // passed since that spawn, so a restarted 0.3 s countdown would still be running and the point
    // would still be active.
    EXPECT_FALSE(point.gameObject().activeSelf());
    s.Enter(point);
    EXPECT_EQ(s.pool().LiveCount(s.group), 2);
}

TEST(TrackSpawnBall, InitializationAloneSpawnsOnceAndSwitchesOff) {
    SpawnScene s;
    SpawnBall& point = s.BallPoint({0.f, 0.f, 20.f});
    point.initialization = true;
    // One second is 50 frames of 0.02 s, well past the switch-off. A point that spawned on more
    // than its first frame would show a count above 1.
    s.Advance(1.f);
    EXPECT_EQ(s.pool().LiveCount(s.group), 1);
    EXPECT_FALSE(point.gameObject().activeSelf());
}

TEST(TrackSpawnBall, WithoutInitializationWaitsForTheTriggerThenSwitchesOff) {
    SpawnScene s;
    SpawnBall& point = s.BallPoint({0.f, 0.f, 20.f});
    // The wait is longer than the 0.3 s switch-off, so the point still being active shows that the
    // countdown starts with a spawn and not with the scene.
    s.Advance(1.f);
    EXPECT_EQ(s.pool().LiveCount(s.group), 0);
    EXPECT_TRUE(point.gameObject().activeSelf());

    s.Enter(point);
    EXPECT_EQ(s.pool().LiveCount(s.group), 1);
    s.Advance(0.24f);
    EXPECT_TRUE(point.gameObject().activeSelf());
    s.Advance(0.06f);
    EXPECT_FALSE(point.gameObject().activeSelf());
}

TEST(TrackSpawnBall, OnlyTheTagSpawnExactlySetsAPointOff) {
    struct Case {
        const char* tag;
        bool spawns;
    };
    // The near misses matter most: "spawn" differs in case and "Spawn " by a trailing blank, so a
    // comparison that folded case or trimmed blanks would fail here. "Red" is a tag that the balls
    // themselves carry.
    for (const Case& c : {Case{"MainPlayer", false}, Case{"spawn", false}, Case{"Spawn ", false},
                          Case{"Untagged", false}, Case{"Red", false}, Case{"Spawn", true}}) {
        SCOPED_TRACE(std::string("tag '") + c.tag + "'");
        SpawnScene s;
        SceneObject* visitor = s.Mover("Visitor", c.tag);
        SpawnBall& balls = s.BallPoint({0.f, 0.f, 20.f});
        SpawnCoin& coins = s.CoinPoint({0.f, 0.f, 40.f});
        // The two points stand 20 units apart, so the visitor touches one at a time and both kinds
        // of spawn point are tried with the same tag.
        s.Enter(balls, visitor);
        s.Enter(coins, visitor);
        // Long enough for both delays, 0.3 s for balls and 0.5 s for coins, so activeSelf()
        // afterwards tells whether the point was set off.
        s.Advance(1.f);
        EXPECT_EQ(s.pool().LiveCount(s.group), c.spawns ? 1 : 0);
        EXPECT_EQ(s.pool().LiveCount(s.holder), c.spawns ? 1 : 0);
        EXPECT_EQ(balls.gameObject().activeSelf(), !c.spawns);
        EXPECT_EQ(coins.gameObject().activeSelf(), !c.spawns);
    }
}

TEST(TrackSpawnBall, AnEmptyTemplateIsReportedAndNothingSpawns) {
    SpawnScene s;
    engine::LogCapture log;
    SpawnBall& groupPoint = s.BallPoint({0.f, 0.f, 20.f});
    // This point still has its movingBall template, so the test also shows that a group point does
    // not fall back on the other kind.
    groupPoint.Balls = nullptr;
    SpawnBall& movingPoint = s.BallPoint({0.f, 0.f, 40.f});
    movingPoint.moveball = true;
    movingPoint.movingBall = nullptr;
    s.Enter(groupPoint);
    s.Enter(movingPoint);
    EXPECT_TRUE(log.Contains("SpawnBall: field 'Balls' is not set", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("SpawnBall: field 'movingBall' is not set", engine::LogLevel::Error));
    // The counts are asked of the scene's own templates, which remain set; just the fields on the
    // two points were emptied.
    EXPECT_EQ(s.pool().LiveCount(s.group), 0);
    EXPECT_EQ(s.pool().LiveCount(s.moving), 0);
}

// --- SpawnBall: what a group spawn writes --------------------------------------

TEST(TrackSpawnBall, AGroupStandsAtThePointInTheSkinAndColoursOfItsSpawnPoint) {
    SpawnScene s;
    // The choice is stored before the spawn, because the skin the copy wears is read back right
    // after it. Choice 2 goes with the material registered as "ball2", which is skin2.
    s.world.store().SetInt(stored_keys::kBallChosen, 2);
    SpawnBall& point = s.BallPoint({1.f, 0.f, 30.f});
    s.Enter(point);

    ASSERT_TRUE(point.ColorBalls);
    ColorBallController& c = *point.ColorBalls;
    EXPECT_EQ(c.gameObject().parent(), s.map);
    EXPECT_TRUE(Near(c.transform().position(), {1.f, 0.f, 30.f}));
    EXPECT_TRUE(Near(c.red->transform().localPosition(), point.redPos));
    EXPECT_TRUE(Near(c.blue->transform().localPosition(), point.bluePos));
    EXPECT_TRUE(Near(c.yellow->transform().localPosition(), point.yellowPos));
    for (const auto* rend : {&c.rend1, &c.rend2, &c.rend3})
        EXPECT_EQ((*rend)->sharedMaterial(), s.skin2);
    // The skin and the paint are checked through different calls: sharedMaterial() still gives the
    // skin asset, while the drawn material carries the colour of the spawn point.
    EXPECT_EQ(DrawnColor(c.rend1), engine::ToColor(point.red));
    EXPECT_EQ(DrawnColor(c.rend2), engine::ToColor(point.blue));
    EXPECT_EQ(DrawnColor(c.rend3), engine::ToColor(point.yellow));
    // The template's own tags tell the player which ball is which.
    EXPECT_EQ(c.red->tag, "Red");
    EXPECT_EQ(c.blue->tag, "Blue");
    EXPECT_EQ(c.yellow->tag, "Yellow");
}

TEST(TrackSpawnBall, AGroupReusedAfterAHitShowsAllThreeAtTheNewPlaceAndColours) {
    SpawnScene s;
    SpawnBall& first = s.BallPoint({0.f, 0.f, 20.f});
    s.Enter(first);
    ASSERT_TRUE(first.ColorBalls);
    ColorBallController& c = *first.ColorBalls;
    // The player hit the blue ball, and the group went back to the pool.
    c.rend2->SetEnabled(false);
    c.blue->SetActive(false);
    s.pool().GiveBack(c.gameObject());

    SpawnBall& second = s.BallPoint({2.f, 0.f, 60.f});
    // All three places and colours differ from the defaults that BallPoint gave the first point,
    // so a value left over from the first spawn cannot pass for a new one.
    second.redPos = {3.f, 0.5f, 1.f};
    second.bluePos = {-3.f, 0.5f, 2.f};
    second.yellowPos = {0.f, 0.5f, 3.f};
    second.red = {255, 100, 100, 255};
    second.blue = {100, 100, 255, 255};
    second.yellow = {255, 255, 100, 255};
    s.Enter(second);

    // A fatal assertion, because the checks below read `c`: if the pool had handed out another
    // group, they would be looking at the wrong one.
    ASSERT_EQ(second.ColorBalls.Get(), &c);
    EXPECT_TRUE(Near(c.transform().position(), {2.f, 0.f, 60.f}));
    for (const auto* ball : {&c.red, &c.blue, &c.yellow}) EXPECT_TRUE((*ball)->activeInHierarchy());
    for (const auto* rend : {&c.rend1, &c.rend2, &c.rend3}) EXPECT_TRUE((*rend)->enabled());
    EXPECT_TRUE(Near(c.red->transform().localPosition(), second.redPos));
    EXPECT_TRUE(Near(c.blue->transform().localPosition(), second.bluePos));
    EXPECT_TRUE(Near(c.yellow->transform().localPosition(), second.yellowPos));
    EXPECT_EQ(DrawnColor(c.rend1), engine::ToColor(second.red));
    EXPECT_EQ(DrawnColor(c.rend2), engine::ToColor(second.blue));
    EXPECT_EQ(DrawnColor(c.rend3), engine::ToColor(second.yellow));
    // This test stores no ball choice, and the group is expected in the material registered as
    // "ball0".
    EXPECT_EQ(c.rend1->sharedMaterial(), s.skin0);
    // The skin asset itself is never painted: each ball paints its own copy.
    EXPECT_EQ(s.skin0->color(), Color::Gray());
}

TEST(TrackSpawnBall, SpeedMarkersAreRewrittenOnEverySpawnSetAndCleared) {
    SpawnScene s;
    struct Case {
        bool hasChangeSpeed;
        int speedChange;
    };
    ColorBallController* only = nullptr;
    float z = 20.f;
    // The order makes leftovers visible: 40 has to give way to 0, and the flag has to go on again
    // after being cleared. The last case expects 33 to be written even though the flag is off.
    for (const Case& c : {Case{true, 40}, Case{false, 0}, Case{true, 25}, Case{false, 33}}) {
        SCOPED_TRACE(::testing::Message()
                     << "hasChangeSpeed " << c.hasChangeSpeed << " speedChange " << c.speedChange);
        // `z` grows before it is used, so the points stand at 40, 60, 80 and 100 and the trigger
        // reaches one of them per pass.
        SpawnBall& point = s.BallPoint({0.f, 0.f, z += 20.f});
        point.hasChangeSpeed = c.hasChangeSpeed;
        point.speedChange = c.speedChange;
        s.Enter(point);
        ASSERT_TRUE(point.ColorBalls);
        // One pooled copy serves every spawn, so each spawn finds the last one's markers.
        if (only) {
            EXPECT_EQ(point.ColorBalls.Get(), only);
        }
        only = point.ColorBalls.Get();
        ASSERT_EQ(only->listSC.size(), 3u);
        for (const auto& marker : only->listSC) {
            EXPECT_EQ(marker->changeSpeed, c.hasChangeSpeed);
            EXPECT_EQ(marker->speed, c.speedChange);
        }
        // Without this return the copy would still be live at the next spawn, and the pool could
        // not hand out the same one.
        s.pool().GiveBack(only->gameObject());
    }
}

TEST(TrackSpawnBall, ATemplateCopyStartsInThePlainBallMaterial) {
    SpawnScene s;
    // Taken straight from the pool, with no spawn point involved, so nothing has written a chosen
    // skin yet. The quaternion is given w first and means no rotation.
    SceneObject& copy = s.pool().Take(s.group, {}, engine::Quat(1.f, 0.f, 0.f, 0.f));
    auto* c = copy.GetComponent<ColorBallController>();
    ASSERT_NE(c, nullptr);
    for (const auto* rend : {&c->rend1, &c->rend2, &c->rend3})
        EXPECT_EQ((*rend)->sharedMaterial(), s.plain);
}

// --- SpawnBall: moving ball ----------------------------------------------------

TEST(TrackSpawnBall, AMovingBallLandsUpToHalfAUnitToThePlusXSideOnly) {
    constexpr Vec3 kAt{1.f, 0.f, 50.f};
    std::set<float> offsets;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        // A fresh scene per seed makes the offset the first one drawn for that seed, so the spread
        // in the set comes from the seeds.
        SpawnScene s(seed);
        SpawnBall& point = s.BallPoint(kAt);
        point.moveball = true;
        s.Enter(point);
        ASSERT_EQ(s.pool().LiveCount(s.moving), 1);
        EXPECT_EQ(s.pool().LiveCount(s.group), 0);
        SceneObject& root = *s.map->Find("MovingBall");
        const Vec3 p = root.transform().position();
        EXPECT_GE(p.x - kAt.x, 0.f);
        EXPECT_LE(p.x - kAt.x, 0.5f);
        // Compared exactly, without a tolerance: the offset may touch x and must leave y and z as
        // they were.
        EXPECT_EQ(p.y, kAt.y);
        EXPECT_EQ(p.z, kAt.z);
        offsets.insert(p.x - kAt.x);
    }
    // The offset is drawn, not fixed.
    EXPECT_GT(offsets.size(), 30u);
}

TEST(TrackSpawnBall, AMovingBallTakesTheTagPaintAndPlasmaOfItsColour) {
    struct Case {
        SpawnBall::MoveBallColour colour;
        const char* tag;
        Color plasma;
    };
    SpawnScene s;
    s.world.store().SetInt(stored_keys::kBallChosen, 2);
    float z = 20.f;
    // Red comes back as the fourth case, after Yellow, so a colour that could be set just once on
    // a pooled copy would be caught.
    for (const Case& c : {Case{SpawnBall::MoveBallColour::Red, "Red", Color::Red()},
                          Case{SpawnBall::MoveBallColour::Blue, "Blue", Color::Blue()},
                          Case{SpawnBall::MoveBallColour::Yellow, "Yellow", Color::Yellow()},
                          Case{SpawnBall::MoveBallColour::Red, "Red", Color::Red()}}) {
        SCOPED_TRACE(c.tag);
        SpawnBall& point = s.BallPoint({0.f, 0.f, z += 20.f});
        point.moveball = true;
        point.moveBallColor = c.colour;
        s.Enter(point);
        SceneObject* root = s.map->Find("MovingBall");
        ASSERT_NE(root, nullptr);
        // The template creates the ball before the miss detector, so child 0 is the ball. Changing
        // that order would break this lookup.
        SceneObject& ball = root->child(0);
        auto* m = ball.GetComponent<MovingBallC>();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(ball.tag, c.tag);
        EXPECT_TRUE(ball.activeInHierarchy());
        EXPECT_TRUE(m->movBallRend->enabled());
        EXPECT_EQ(m->movBallRend->sharedMaterial(), s.skin2);
        const Color32 painted = c.colour == SpawnBall::MoveBallColour::Red    ? point.red
                                : c.colour == SpawnBall::MoveBallColour::Blue ? point.blue
                                                                              : point.yellow;
        EXPECT_EQ(DrawnColor(m->movBallRend), engine::ToColor(painted));
        // The expected plasma colours are the ones the scene gave the manager's trail gradients,
        // not the paint of the spawn point. Those gradients hold one colour throughout, so
        // sampling at 0.5 is as good as at any other time.
        EXPECT_TRUE(
            engine::NearlyEqual(m->PlasmaM->colorOverLifetime.color.Evaluate(0.5f), c.plasma));
        // Hit, then back to the pool for the next colour.
        m->movBallRend->SetEnabled(false);
        ball.SetActive(false);
        s.pool().GiveBack(*root);
    }
}

TEST(TrackSpawnBall, TheMissDetectorShowsOnlyWithHasMissTxt) {
    SpawnScene s;
    float z = 20.f;
    // Off, on, off on the same pooled copy: the last pass shows that the detector is hidden again
    // and not just left hidden from the start.
    for (bool hasMissTxt : {false, true, false}) {
        SCOPED_TRACE(::testing::Message() << "hasMissTxt " << hasMissTxt);
        SpawnBall& point = s.BallPoint({0.f, 0.f, z += 20.f});
        point.moveball = true;
        point.hasMissTxt = hasMissTxt;
        s.Enter(point);
        SceneObject* root = s.map->Find("MovingBall");
        ASSERT_NE(root, nullptr);
        auto* m = root->child(0).GetComponent<MovingBallC>();
        EXPECT_EQ(m->MissCol->activeSelf(), hasMissTxt);
        s.pool().GiveBack(*root);
    }
}

}  // namespace
