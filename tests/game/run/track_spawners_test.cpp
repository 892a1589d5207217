// Ball and coin spawn points: when they spawn, what a spawn writes on pooled
// content (so a reused ball group or coin holder looks and acts like a new
// one), and when a spawn point switches itself off.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/pool/object_pool.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/store/store.h"
#include "game/core/stored_keys.h"
#include "game/run/ball_coin_controller.h"
#include "game/run/color_ball_controller.h"
#include "game/run/game_manager.h"
#include "game/run/moving_ball_c.h"
#include "game/run/spawn_ball.h"
#include "game/run/spawn_coin.h"
#include "game/run/speed_controller.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::SceneObject;
using engine::Vec3;

// Spawn points in these tests stand at z = 20 or beyond, so a body parked here is at least 520
// units from the nearest one and cannot touch its volume.
constexpr Vec3 kFarAway{0.f, 0.f, -500.f};

engine::WorldOptions OneStepFrames(uint64_t seed) {
    engine::WorldOptions o;
    // Frame time and physics step must stay equal: one Step() is then one frame and one physics
    // step, which Enter and the frame counts in Advance both rely on.
    o.frameSeconds = 0.02f;
    o.fixedStep = 0.02f;
    // The seed decides the random draws of the world, so a test can repeat a spawn exactly or vary
    // it by passing another seed.
    o.seed = seed;
    return o;
}

bool Near(Vec3 a, Vec3 b, float eps = 1e-4f) {
    // The tolerance holds per axis, not for the distance between the points. A NaN in either
    // vector makes a comparison false, so it counts as not near.
    return std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps && std::abs(a.z - b.z) <= eps;
}

Color DrawnColor(const engine::Ref<engine::MeshRenderer>& rend) {
    const engine::Material* m = rend->drawnMaterial(0);
    // A renderer with no material gives the clear colour instead of a null access. The paints used
    // in these tests are opaque (alpha 255), so a missing material makes the comparison fail.
    return m ? m->color() : Color::Clear();
}

engine::Gradient OneColour(Color c) {
    // One colour key and one alpha key of 1, both at time 0, so the gradient gives the same colour
    // wherever it is sampled.
    return engine::Gradient({{c, 0.f}}, {{1.f, 0.f}});
}

// A ball group as the scene builds it: three tagged balls, each with a
// renderer and a speed marker.
engine::TemplatePtr BallGroupTemplate() {
    auto t = std::make_shared<engine::Template>();
    t->name = "BallGroup";
    // The function captures nothing and works on the root it is handed, so a copy it builds shares
    // no parts with another.
    t->build = [](SceneObject& root) {
        root.tag = "DisSpawnable";
        auto& c = root.AddComponent<ColorBallController>();
        // The three arrays run in parallel: index 0 ties the tag "Red" to rend1 and red, 1 ties
        // "Blue" to rend2 and blue, 2 ties "Yellow" to rend3 and yellow. Reordering one of them
        // alone would mix up the balls.
        const char* tags[] = {"Red", "Blue", "Yellow"};
        engine::Ref<engine::MeshRenderer>* rends[] = {&c.rend1, &c.rend2, &c.rend3};
        engine::Ref<SceneObject>* balls[] = {&c.red, &c.blue, &c.yellow};
        for (int i = 0; i < 3; ++i) {
            SceneObject& ball = root.CreateChild(tags[i]);
            ball.tag = tags[i];
            *rends[i] = &ball.AddComponent<engine::MeshRenderer>();
            *balls[i] = &ball;
            // One marker per ball, so listSC ends with three entries; the speed marker test
            // insists on that size.
            c.listSC.emplace_back(&ball.AddComponent<SpeedController>());
        }
    };
    return t;
}

// The moving ball: a root whose first child is the ball, with its plasma and
// its miss detector.
engine::TemplatePtr MovingBallTemplate() {
    auto t = std::make_shared<engine::Template>();
    t->name = "MovingBall";
    t->build = [](SceneObject& root) {
        root.tag = "DisSpawnable";
        // Created before "Miss" so that it is child 0 of the root, which is how the tests find it.
        SceneObject& ball = root.CreateChild("Ball");
        auto& m = ball.AddComponent<MovingBallC>();
        m.movBallRend = &ball.AddComponent<engine::MeshRenderer>();
        m.PlasmaM = &ball.CreateChild("Plasma").AddComponent<engine::ParticleSystem>();
        // A child of the root and not of the ball, so switching the ball off after a hit does not
        // switch the detector off with it.
        SceneObject& miss = root.CreateChild("Miss");
        miss.tag = "MissTxt";
        m.MissCol = &miss;
    };
    return t;
}

engine::TemplatePtr CoinTemplate() {
    auto t = std::make_shared<engine::Template>();
    t->name = "Coin";
    // The lone coin is a single object: the root itself carries the tag, the renderer and the
    // speed marker. The tests can therefore look for it by name among the scene's roots.
    t->build = [](SceneObject& root) {
        root.tag = "Coin";
        root.AddComponent<engine::MeshRenderer>();
        root.AddComponent<SpeedController>();
    };
    return t;
}

engine::TemplatePtr CoinHolderTemplate() {
    auto t = std::make_shared<engine::Template>();
    t->name = "CoinHolder";
    t->build = [](SceneObject& root) {
        root.tag = "DisSpawnable";
        auto& c = root.AddComponent<BallCoinController>();
        SceneObject& b1 = root.CreateChild("Ball1");
        SceneObject& coin = root.CreateChild("Coin");
        SceneObject& b2 = root.CreateChild("Ball2");
        coin.tag = "Coin";
        // rend1 and rend2 belong to the two balls. The coin's renderer has no field of its own in
        // this template, so the tests fetch it from the coin with GetComponent.
        c.rend1 = &b1.AddComponent<engine::MeshRenderer>();
        c.rend2 = &b2.AddComponent<engine::MeshRenderer>();
        coin.AddComponent<engine::MeshRenderer>();
        // The holder has a single speed marker and it sits on the coin, unlike the ball group,
        // where each ball has one.
        c.SC = &coin.AddComponent<SpeedController>();
        // The balls get no tag here. It is the spawn that has to write "Red", "Blue" or "Yellow"
        // on them, and the holder test reads it back.
        c.ball1Trf = &b1;
        c.coinTrf = &coin;
        c.ball2Trf = &b2;
    };
    return t;
}

// A play scene reduced to what spawn points need: the run manager with its
// palette, the map parent, the skins, and a spawn trigger that a test moves
// into a spawn point's volume.
struct SpawnScene {
    // The default member initializers below run before this body, so the materials and templates
    // exist by the time they are used here. A fixed default seed makes a plain SpawnScene
    // repeatable.
    explicit SpawnScene(uint64_t seed = 7) : world(OneStepFrames(seed)) {
        // Resources is reached through static calls and not through `world`, so a test that builds
        // several scenes registers these names again for each. Comparisons must use the materials
        // of the scene at hand.
        engine::Resources::Add<engine::Material>("ball", plain);
        engine::Resources::Add<engine::Material>("ball0", skin0);
        engine::Resources::Add<engine::Material>("ball2", skin2);
        manager = &world.CreateObject("GameManager").AddComponent<GameManager>();
        // The palette uses the plain named colours, while the spawn points paint with values such
        // as {200, 10, 10, 255}. A plasma coloured from the paint instead of the palette would
        // therefore be noticed.
        manager->trailRed = OneColour(Color::Red());
        manager->trailBlue = OneColour(Color::Blue());
        manager->trailYellow = OneColour(Color::Yellow());
        map = &world.CreateObject("Map");
        trigger = MakeMover("SpawnTrigger", "Spawn");
    }

    // A moving body with a small trigger volume, parked far from everything.
    SceneObject* MakeMover(const char* name, const char* tag) {
        SceneObject& o = world.CreateObject(name);
        o.tag = tag;
        o.transform().SetPosition(kFarAway);
        // The visitor gets the rigidbody and the spawn points get a collider alone, so it is the
        // visitor that counts as the moving side of a contact.
        o.AddComponent<engine::Rigidbody>();
        o.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
        return &o;
    }

    SceneObject& Point(Vec3 at) {
        SceneObject& o = world.CreateObject("SpawnPoint");
        o.transform().SetPosition(at);
        // Two units a side, so the volume reaches 1 unit from the centre. Points 20 units apart
        // are never touched by the same visit of a mover with radius 0.5.
        o.AddComponent<engine::BoxCollider>().SetSize({2.f, 2.f, 2.f});
        return o;
    }

    SpawnBall& BallPoint(Vec3 at) {
        SpawnBall& s = Point(at).AddComponent<SpawnBall>();
        // The parent for spawned balls. The tests find a moving ball through map->Find, so a point
        // without this would leave them nothing to find.
        s._objMapTrf = map;
        s.Balls = group;
        s.movingBall = moving;
        // Three different places and, below, three different colours, so a spawn that swapped two
        // balls could not pass.
        s.redPos = {-3.f, 0.5f, 0.f};
        s.bluePos = {0.f, 0.5f, 0.f};
        s.yellowPos = {3.f, 0.5f, 0.f};
        s.red = {200, 10, 10, 255};
        s.blue = {10, 10, 200, 255};
        s.yellow = {220, 220, 10, 255};
        return s;
    }

    SpawnCoin& CoinPoint(Vec3 at) {
        SpawnCoin& s = Point(at).AddComponent<SpawnCoin>();
        // Both templates are set whichever kind a test wants; oneCoin chooses between them. No
        // parent is given, and the copies are looked up among the scene's roots.
        s.coinPrefab = coin;
        s.coinHolder = holder;
        s.red = {200, 10, 10, 255};
        s.blue = {10, 10, 200, 255};
        s.yellow = {220, 220, 10, 255};
        return s;
    }

    // Moves `who` onto the spawn point and runs the physics step that sees it
    // arrive, then takes it away again.
    void Enter(const engine::Component& point, SceneObject* who = nullptr) {
        // With no visitor named, the scene's own trigger tagged "Spawn" is used. Passing another
        // mover is how the tag test tries other tags.
        SceneObject* mover = who ? who : trigger;
        mover->transform().SetPosition(point.transform().position());
        // The arrival is seen in this step, so the mover must be in place before it. Moving it on
        // and off without a step between would leave no contact to report.
        world.Step();
        mover->transform().SetPosition(kFarAway);
        // A second step lets the departure be seen as well, so a later Enter on the same point is
        // a new arrival. It also means that one more frame has passed since the spawn when Enter
        // returns.
        world.Step();
    }

    // Whole frames of 0.02 s (the frame clock's own sum of 0.02f drifts).
    void Advance(float seconds) { world.RunFrames(int(std::lround(seconds / 0.02f))); }

    engine::ObjectPool& pool() { return world.Service<engine::ObjectPool>(); }

    // Declared first and so destroyed last: the templates and materials held by the members below
    // are released while the world still exists.
    engine::World world;
    engine::MaterialPtr plain = engine::Material::Create("Lit", Color::White());
    engine::MaterialPtr skin0 = engine::Material::Create("Lit", Color::Gray());
    engine::MaterialPtr skin2 = engine::Material::Create("Lit", Color::Green());
    // Plain pointers to objects that `world` created. They are set in the constructor body and do
    // not own anything.
    GameManager* manager;
    SceneObject* map;
    SceneObject* trigger;
    engine::TemplatePtr group = BallGroupTemplate();
    engine::TemplatePtr moving = MovingBallTemplate();
    engine::TemplatePtr coin = CoinTemplate();
    engine::TemplatePtr holder = CoinHolderTemplate();
};

// --- SpawnBall: when -----------------------------------------------------------

TEST(TrackSpawnBall,
     InitializationSpawnsOnTheFirstFrameAndAgainIfTheTriggerComesWithinTheSwitchOff) {
    SpawnScene s;
    engine::LogCapture log;
    SpawnBall& point = s.BallPoint({0.f, 0.f, 20.f});
    point.initialization = true;

    // The first of 17 frames that this test counts up to the switch-off. The point spawns here,
    // without a trigger.
    s.world.Step();
    EXPECT_EQ(s.pool().LiveCount(s.group), 1);
    EXPECT_TRUE(log.Contains("initialization balls", engine::LogLevel::Info));
    EXPECT_FALSE(log.Contains("Pool!!", engine::LogLevel::Info));

    // Five frames, then two more inside Enter with the arrival in the first of them. The second
    // spawn so falls on frame 7, about 0.12 s after the first and well within the 0.3 s.
    s.Advance(0.1f);
    s.Enter(point);
    EXPECT_EQ(s.pool().LiveCount(s.group), 2);
    EXPECT_TRUE(log.Contains("Pool!!", engine::LogLevel::Info));

    // Switched off 0.3 s after the first spawn; nothing sets it off again.
    s.Advance(0.12f);
    // Frame 14 by now, about 0.26 s after the first spawn, so the point must still be on.
    EXPECT_TRUE(point.gameObject().activeSelf());
    s.Advance(0.06f);
    // Frame 17, about 0.32 s after the first spawn but just 0.2 s after the second. A countdown
    // restarted by the second spawn would run to about frame 22 and leave the point active here.
    EXPECT_FALSE(point.gameObject().activeSelf());
    s.Enter(point);
    EXPECT_EQ(s.pool().LiveCount(s.group), 2);
}

TEST(TrackSpawnBall, InitializationAloneSpawnsOnceAndSwitchesOff) {
    SpawnScene s;
    SpawnBall& point = s.BallPoint({0.f, 0.f, 20.f});
    point.initialization = true;
    // No trigger visits the point, so both the single spawn and the switch-off have to come from
    // initialization alone.
    s.Advance(1.f);
    EXPECT_EQ(s.pool().LiveCount(s.group), 1);
    EXPECT_FALSE(point.gameObject().activeSelf());
}

TEST(TrackSpawnBall, WithoutInitializationWaitsForTheTriggerThenSwitchesOff) {
    SpawnScene s;
    SpawnBall& point = s.BallPoint({0.f, 0.f, 20.f});
    s.Advance(1.f);
    EXPECT_EQ(s.pool().LiveCount(s.group), 0);
    EXPECT_TRUE(point.gameObject().activeSelf());

    s.Enter(point);
    EXPECT_EQ(s.pool().LiveCount(s.group), 1);
    s.Advance(0.24f);
    // Enter ran one frame after the spawn and Advance ran 12, which makes 13 frames or 0.26 s.
    // Three more bring it to 0.32 s, so the two checks close in on 0.3 s from both sides.
    EXPECT_TRUE(point.gameObject().activeSelf());
    s.Advance(0.06f);
    EXPECT_FALSE(point.gameObject().activeSelf());
}

TEST(TrackSpawnBall, OnlyTheTagSpawnExactlySetsAPointOff) {
    struct Case {
        const char* tag;
        bool spawns;
    };
    for (const Case& c : {Case{"MainPlayer", false}, Case{"spawn", false}, Case{"Spawn ", false},
                          Case{"Untagged", false}, Case{"Red", false}, Case{"Spawn", true}}) {
        SCOPED_TRACE(std::string("tag '") + c.tag + "'");
        // Built anew for each case, because a point that was set off is inactive afterwards and
        // the pool counts would carry over.
        SpawnScene s;
        SceneObject* visitor = s.MakeMover("Visitor", c.tag);
        SpawnBall& balls = s.BallPoint({0.f, 0.f, 20.f});
        SpawnCoin& coins = s.CoinPoint({0.f, 0.f, 40.f});
        s.Enter(balls, visitor);
        s.Enter(coins, visitor);
        s.Advance(1.f);
        // The coin point is left at its default kind, so its spawn is counted under the holder
        // template and not under the lone coin.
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
    groupPoint.Balls = nullptr;
    SpawnBall& movingPoint = s.BallPoint({0.f, 0.f, 40.f});
    // Selects the branch that needs movingBall. The Balls template stays set on this point, yet no
    // group may appear in place of the moving ball.
    movingPoint.moveball = true;
    movingPoint.movingBall = nullptr;
    s.Enter(groupPoint);
    s.Enter(movingPoint);
    EXPECT_TRUE(log.Contains("SpawnBall: field 'Balls' is not set", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("SpawnBall: field 'movingBall' is not set", engine::LogLevel::Error));
    EXPECT_EQ(s.pool().LiveCount(s.group), 0);
    EXPECT_EQ(s.pool().LiveCount(s.moving), 0);
}

// --- SpawnBall: what a group spawn writes --------------------------------------

TEST(TrackSpawnBall, AGroupStandsAtThePointInTheSkinAndColoursOfItsSpawnPoint) {
    SpawnScene s;
    s.world.store().SetInt(stored_keys::kBallChosen, 2);
    SpawnBall& point = s.BallPoint({1.f, 0.f, 30.f});
    s.Enter(point);

    ASSERT_TRUE(point.ColorBalls);
    ColorBallController& c = *point.ColorBalls;
    // A spawned group hangs under the map object, unlike coins, which stand at the root of the
    // scene.
    EXPECT_EQ(c.gameObject().parent(), s.map);
    EXPECT_TRUE(Near(c.transform().position(), {1.f, 0.f, 30.f}));
    EXPECT_TRUE(Near(c.red->transform().localPosition(), point.redPos));
    EXPECT_TRUE(Near(c.blue->transform().localPosition(), point.bluePos));
    EXPECT_TRUE(Near(c.yellow->transform().localPosition(), point.yellowPos));
    // All three renderers are checked, since a skin applied to the first ball alone would
    // otherwise go unnoticed.
    for (const auto* rend : {&c.rend1, &c.rend2, &c.rend3})
        EXPECT_EQ((*rend)->sharedMaterial(), s.skin2);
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
    // The reference `c` stays usable after this: the pool keeps the group for reuse, and the
    // second spawn is expected to hand back the very same object.
    s.pool().GiveBack(c.gameObject());

    SpawnBall& second = s.BallPoint({2.f, 0.f, 60.f});
    second.redPos = {3.f, 0.5f, 1.f};
    second.bluePos = {-3.f, 0.5f, 2.f};
    second.yellowPos = {0.f, 0.5f, 3.f};
    second.red = {255, 100, 100, 255};
    second.blue = {100, 100, 255, 255};
    second.yellow = {255, 255, 100, 255};
    s.Enter(second);

    ASSERT_EQ(second.ColorBalls.Get(), &c);
    EXPECT_TRUE(Near(c.transform().position(), {2.f, 0.f, 60.f}));
    // The active state is asked through the whole hierarchy, so it also fails if the root or the
    // map parent were left switched off. The renderer is checked separately because a hit turns
    // off both.
    for (const auto* ball : {&c.red, &c.blue, &c.yellow}) EXPECT_TRUE((*ball)->activeInHierarchy());
    for (const auto* rend : {&c.rend1, &c.rend2, &c.rend3}) EXPECT_TRUE((*rend)->enabled());
    EXPECT_TRUE(Near(c.red->transform().localPosition(), second.redPos));
    EXPECT_TRUE(Near(c.blue->transform().localPosition(), second.bluePos));
    EXPECT_TRUE(Near(c.yellow->transform().localPosition(), second.yellowPos));
    EXPECT_EQ(DrawnColor(c.rend1), engine::ToColor(second.red));
    EXPECT_EQ(DrawnColor(c.rend2), engine::ToColor(second.blue));
    EXPECT_EQ(DrawnColor(c.rend3), engine::ToColor(second.yellow));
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
    for (const Case& c : {Case{true, 40}, Case{false, 0}, Case{true, 25}, Case{false, 33}}) {
        SCOPED_TRACE(::testing::Message()
                     << "hasChangeSpeed " << c.hasChangeSpeed << " speedChange " << c.speedChange);
        SpawnBall& point = s.BallPoint({0.f, 0.f, z += 20.f});
        point.hasChangeSpeed = c.hasChangeSpeed;
        point.speedChange = c.speedChange;
        s.Enter(point);
        ASSERT_TRUE(point.ColorBalls);
        // One pooled copy serves every spawn, so each spawn finds the last one's markers.
        if (only) {
            // Skipped in the first pass, when there is no earlier copy to compare with.
            EXPECT_EQ(point.ColorBalls.Get(), only);
        }
        only = point.ColorBalls.Get();
        ASSERT_EQ(only->listSC.size(), 3u);
        for (const auto& marker : only->listSC) {
            EXPECT_EQ(marker->changeSpeed, c.hasChangeSpeed);
            // The number is expected as given even with the flag off, as in the case {false, 33}:
            // the spawn copies both values and does not reset the speed to 0.
            EXPECT_EQ(marker->speed, c.speedChange);
        }
        s.pool().GiveBack(only->gameObject());
    }
}

TEST(TrackSpawnBall, ATemplateCopyStartsInThePlainBallMaterial) {
    SpawnScene s;
    SceneObject& copy = s.pool().Take(s.group, {}, engine::Quat(1.f, 0.f, 0.f, 0.f));
    auto* c = copy.GetComponent<ColorBallController>();
    ASSERT_NE(c, nullptr);
    // The template's build function assigns no material, so this is what a copy wears before a
    // spawn point has had a say.
    for (const auto* rend : {&c->rend1, &c->rend2, &c->rend3})
        EXPECT_EQ((*rend)->sharedMaterial(), s.plain);
}

// --- SpawnBall: moving ball ----------------------------------------------------

TEST(TrackSpawnBall, AMovingBallLandsUpToHalfAUnitToThePlusXSideOnly) {
    constexpr Vec3 kAt{1.f, 0.f, 50.f};
    std::set<float> offsets;
    // A fixed offset would leave one value in the set. More than 30 different values out of 40
    // seeds are required, which still allows a few draws to coincide.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        SpawnScene s(seed);
        SpawnBall& point = s.BallPoint(kAt);
        point.moveball = true;
        s.Enter(point);
        ASSERT_EQ(s.pool().LiveCount(s.moving), 1);
        EXPECT_EQ(s.pool().LiveCount(s.group), 0);
        SceneObject& root = *s.map->Find("MovingBall");
        const Vec3 p = root.transform().position();
        // Both ends of the range are allowed: with the point at x = 1 the ball may land anywhere
        // from 1 to 1.5, but not to the left of the point.
        EXPECT_GE(p.x - kAt.x, 0.f);
        EXPECT_LE(p.x - kAt.x, 0.5f);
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
    for (const Case& c : {Case{SpawnBall::MoveBallColour::Red, "Red", Color::Red()},
                          Case{SpawnBall::MoveBallColour::Blue, "Blue", Color::Blue()},
                          Case{SpawnBall::MoveBallColour::Yellow, "Yellow", Color::Yellow()},
                          Case{SpawnBall::MoveBallColour::Red, "Red", Color::Red()}}) {
        SCOPED_TRACE(c.tag);
        SpawnBall& point = s.BallPoint({0.f, 0.f, z += 20.f});
        point.moveball = true;
        point.moveBallColor = c.colour;
        s.Enter(point);
        // The search by name is unambiguous because the previous pass gave its ball back, so one
        // live moving ball is in play at a time.
        SceneObject* root = s.map->Find("MovingBall");
        ASSERT_NE(root, nullptr);
        SceneObject& ball = root->child(0);
        auto* m = ball.GetComponent<MovingBallC>();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(ball.tag, c.tag);
        EXPECT_TRUE(ball.activeInHierarchy());
        EXPECT_TRUE(m->movBallRend->enabled());
        EXPECT_EQ(m->movBallRend->sharedMaterial(), s.skin2);
        // The expected paint is taken from the spawn point's own fields, by the same colour that
        // the point was told to use.
        const Color32 painted = c.colour == SpawnBall::MoveBallColour::Red    ? point.red
                                : c.colour == SpawnBall::MoveBallColour::Blue ? point.blue
                                                                              : point.yellow;
        EXPECT_EQ(DrawnColor(m->movBallRend), engine::ToColor(painted));
        EXPECT_TRUE(
            engine::NearlyEqual(m->PlasmaM->colorOverLifetime.color.Evaluate(0.5f), c.plasma));
        // Hit, then back to the pool for the next colour.
        m->movBallRend->SetEnabled(false);
        // Leaves both the renderer and the ball object off, so the checks on enabled() and
        // activeInHierarchy() in the next pass prove that the spawn turned them on again.
        ball.SetActive(false);
        s.pool().GiveBack(*root);
    }
}

TEST(TrackSpawnBall, TheMissDetectorShowsOnlyWithHasMissTxt) {
    SpawnScene s;
    float z = 20.f;
    for (bool hasMissTxt : {false, true, false}) {
        SCOPED_TRACE(::testing::Message() << "hasMissTxt " << hasMissTxt);
        SpawnBall& point = s.BallPoint({0.f, 0.f, z += 20.f});
        point.moveball = true;
        point.hasMissTxt = hasMissTxt;
        s.Enter(point);
        SceneObject* root = s.map->Find("MovingBall");
        ASSERT_NE(root, nullptr);
        auto* m = root->child(0).GetComponent<MovingBallC>();
        // The flag is compared in both directions: the true pass shows the detector coming on, and
        // the false pass after it shows the reused copy losing it again.
        EXPECT_EQ(m->MissCol->activeSelf(), hasMissTxt);
        s.pool().GiveBack(*root);
    }
}

// --- SpawnCoin ----------------------------------------------------------------

TEST(TrackSpawnCoin, NeverSpawnsBeforeTheTriggerWhateverItsSettings) {
    for (bool oneCoin : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "oneCoin " << oneCoin);
        SpawnScene s;
        SpawnCoin& point = s.CoinPoint({0.f, 0.f, 20.f});
        point.oneCoin = oneCoin;
        point.hasChangeSpeed = true;
        // 100 frames, four times the coin's own 0.5 s delay, with hasChangeSpeed set as well.
        // Neither setting may start a spawn or the countdown.
        s.Advance(2.f);
        EXPECT_EQ(s.pool().LiveCount(s.coin), 0);
        EXPECT_EQ(s.pool().LiveCount(s.holder), 0);
        EXPECT_TRUE(point.gameObject().activeSelf());

        s.Enter(point);
        EXPECT_EQ(s.pool().LiveCount(oneCoin ? s.coin : s.holder), 1);
        EXPECT_EQ(s.pool().LiveCount(oneCoin ? s.holder : s.coin), 0);
        // Switched off 0.5 s after the spawn.
        s.Advance(0.44f);
        // One frame inside Enter and 22 here make 23 frames or 0.46 s since the spawn; three more
        // make 0.52 s. The switch-off at 0.5 s lies between the two checks.
        EXPECT_TRUE(point.gameObject().activeSelf());
        s.Advance(0.06f);
        EXPECT_FALSE(point.gameObject().activeSelf());
    }
}

TEST(TrackSpawnCoin, ALoneCoinStandsAtThePointWithNoParent) {
    SpawnScene s;
    SpawnCoin& point = s.CoinPoint({2.f, 0.f, 20.f});
    point.oneCoin = true;
    s.Enter(point);
    std::vector<SceneObject*> coins;
    for (size_t i = 0; i < s.world.activeScene().rootCount(); ++i)
        if (s.world.activeScene().root(i).name == "Coin")
            coins.push_back(&s.world.activeScene().root(i));
    // Only roots were searched, so finding the coin here is itself the proof that it has no
    // parent. The exact count also rules out a second coin.
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_TRUE(Near(coins[0]->transform().position(), {2.f, 0.f, 20.f}));
    EXPECT_EQ(coins[0]->tag, "Coin");
}

TEST(TrackSpawnCoin, AHolderReusedAfterAHitIsWholeAgainInTheNewColour) {
    struct Case {
        SpawnCoin::BallColourEnum colour;
        const char* tag;
        bool hasChangeSpeed;
        int speedChange;
    };
    SpawnScene s;
    s.world.store().SetInt(stored_keys::kBallChosen, 2);
    BallCoinController* only = nullptr;
    float z = 20.f;
    for (const Case& c : {Case{SpawnCoin::BallColourEnum::Yellow, "Yellow", true, 30},
                          Case{SpawnCoin::BallColourEnum::Red, "Red", false, 0},
                          Case{SpawnCoin::BallColourEnum::Blue, "Blue", true, 18}}) {
        SCOPED_TRACE(c.tag);
        SpawnCoin& point = s.CoinPoint({0.f, 0.f, z += 20.f});
        point.BallCoinColor = c.colour;
        point.hasChangeSpeed = c.hasChangeSpeed;
        point.speedChange = c.speedChange;
        // `z` has already grown to 40, 60 or 80, which gives depths of 0.4, 0.6 and 0.8 for the
        // balls. The steps of 0.2 are far above the tolerance of Near, so an old position would
        // show.
        point.ball1Pos = {-2.f, 0.5f, z * 0.01f};
        point.coinPos = {0.f, 0.5f, 0.f};
        point.ball2Pos = {2.f, 0.5f, -z * 0.01f};
        s.Enter(point);
        ASSERT_TRUE(point.coinBallC);
        BallCoinController& h = *point.coinBallC;
        if (only) {
            EXPECT_EQ(&h, only);
        }
        only = &h;

        EXPECT_TRUE(Near(h.transform().position(), {0.f, 0.f, z}));
        // The second case turns the flag off and sets 0 after a spawn with 30, so a holder that
        // kept its earlier speed would fail here.
        EXPECT_EQ(h.SC->changeSpeed, c.hasChangeSpeed);
        EXPECT_EQ(h.SC->speed, c.speedChange);
        EXPECT_TRUE(Near(h.ball1Trf->transform().localPosition(), point.ball1Pos));
        EXPECT_TRUE(Near(h.coinTrf->transform().localPosition(), point.coinPos));
        EXPECT_TRUE(Near(h.ball2Trf->transform().localPosition(), point.ball2Pos));
        const Color32 k = c.colour == SpawnCoin::BallColourEnum::Red    ? point.red
                          : c.colour == SpawnCoin::BallColourEnum::Blue ? point.blue
                                                                        : point.yellow;
        EXPECT_EQ(DrawnColor(h.rend1), engine::ToColor(k));
        EXPECT_EQ(DrawnColor(h.rend2), engine::ToColor(k));
        EXPECT_EQ(h.ball1Trf->tag, c.tag);
        EXPECT_EQ(h.ball2Trf->tag, c.tag);
        // The skin went on once, when the copy was made.
        EXPECT_EQ(h.rend1->sharedMaterial(), s.skin2);
        // From the second pass on this checks the repair: the coin's renderer and the first ball's
        // were turned off at the end of the pass before.
        for (SceneObject* part : {h.ball1Trf.Get(), h.coinTrf.Get(), h.ball2Trf.Get()}) {
            EXPECT_TRUE(part->activeSelf());
            EXPECT_TRUE(part->GetComponent<engine::MeshRenderer>()->enabled());
        }

        // The player took the coin and hit the first ball; the despawner
        // gave the holder back.
        h.coinTrf->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
        h.rend1->SetEnabled(false);
        s.pool().GiveBack(h.gameObject());
    }
}

// Both kinds of coin stand as their template is turned, a reused copy as much as
// a fresh one, whatever the copy's earlier life did to its rotation.
TEST(TrackSpawnCoin, LoneCoinsAndHoldersTakeTheTemplatesOwnRotationEveryTime) {
    for (bool oneCoin : {true, false}) {
        SCOPED_TRACE(oneCoin ? "lone coin" : "coin holder");
        SpawnScene s;
        const engine::TemplatePtr& recipe = oneCoin ? s.coin : s.holder;
        // Set on the template of this scene before the first spawn. A new SpawnScene builds its
        // own templates, so the turn does not reach other tests.
        recipe->rotation = engine::AngleAxis(90.f, Vec3(0.f, 1.f, 0.f));
        float z = 20.f;
        engine::Ref<SceneObject> first;
        for (int life = 0; life < 2; ++life) {
            SpawnCoin& point = s.CoinPoint({0.f, 0.f, z += 20.f});
            point.oneCoin = oneCoin;
            s.Enter(point);
            SceneObject* copy = nullptr;
            for (size_t i = 0; i < s.world.activeScene().rootCount(); ++i) {
                SceneObject& root = s.world.activeScene().root(i);
                // The name alone is not enough: an inactive copy may still be among the roots, and
                // the copy just spawned is the active one.
                if (root.name == recipe->name && root.activeSelf()) copy = &root;
            }
            ASSERT_NE(copy, nullptr);
            if (life == 0) first = copy;
            if (life == 1) {
                EXPECT_EQ(copy, first.Get()) << "the second spawn reuses the copy";
            }
            const engine::Quat got = copy->transform().rotation();
            // For unit quaternions the dot product is the cosine of half the angle between them,
            // and q and -q are the same turn, hence the absolute value. A copy that kept its 33
            // degree spin about z would give about 0.68 and fail.
            EXPECT_NEAR(std::abs(glm::dot(got, recipe->rotation)), 1.f, 1e-5f) << "life " << life;
            // Spun in play (the coin turns), then given back by the despawner.
            copy->transform().SetRotation(engine::AngleAxis(33.f, Vec3(0.f, 0.f, 1.f)));
            // Given back while still turned the wrong way, so the next spawn has to write the
            // rotation itself.
            s.pool().GiveBack(*copy);
        }
    }
}

}  // namespace
