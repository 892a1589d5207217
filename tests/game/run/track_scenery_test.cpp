// Scenery spawn points, the despawner behind the ball and the two rotators:
// what is laid out when, where it flies, and when it goes back to the pool.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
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
#include "engine/tween/ease.h"
#include "game/core/stored_keys.h"
#include "game/run/dis_spawn_object.h"
#include "game/run/rotate_coin.h"
#include "game/run/rotate_portal.h"
#include "game/run/spawn_finish_fw.h"
#include "game/run/spawn_road.h"
#include "game/run/spawn_snow.h"
#include "game/run/spawn_space_ship.h"
#include "game/run/spawn_trail.h"

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec3;

constexpr Vec3 kFarAway{0.f, 0.f, -500.f};
constexpr engine::Quat kNoRotation{1.f, 0.f, 0.f, 0.f};

bool Near(Vec3 a, Vec3 b, float eps = 1e-3f) {
    return std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps && std::abs(a.z - b.z) <= eps;
}

// A pooled template: a root named and tagged as given, with a trigger volume
// so that the despawner can meet it, and whatever `extra` adds.
engine::TemplatePtr Prefab(std::string name, std::string tag,
                           std::function<void(SceneObject&)> extra = nullptr) {
    auto t = std::make_shared<engine::Template>();
    t->name = name;
    t->build = [tag, extra](SceneObject& root) {
        root.tag = tag;
        root.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
        if (extra) extra(root);
    };
    return t;
}

// A portal whose renderer draws two slots, both opaque as the template made them.
void PortalLook(SceneObject& root) {
    auto& rend = root.AddComponent<engine::MeshRenderer>();
    rend.SetSharedMaterials({engine::Material::Create("Unlit", Color::White()),
                             engine::Material::Create("Additive", Color::Blue())});
}

std::vector<float> Alphas(SceneObject& portal) {
    std::vector<float> out;
    auto* rend = portal.GetComponent<engine::MeshRenderer>();
    for (int i = 0; i < rend->materialCount(); ++i)
        out.push_back(rend->drawnMaterial(i)->color().a);
    return out;
}

struct SceneryScene {
    SceneryScene() : world(Frames()) {
        engine::Resources::Add<engine::Material>("RoadMat/Road0", road0);
        engine::Resources::Add<engine::Material>("RoadMat/Road3", road3);
        map = &world.CreateObject("Map");
        map->transform().SetPosition({0.f, -1.f, 0.f});
        trigger = Mover("SpawnTrigger", "Spawn");
        player = Mover("Ball", "MainPlayer");
    }
    static engine::WorldOptions Frames() {
        engine::WorldOptions o;
        o.frameSeconds = 0.02f;
        o.fixedStep = 0.02f;
        return o;
    }

    SceneObject* Mover(const char* name, const char* tag) {
        SceneObject& o = world.CreateObject(name);
        o.tag = tag;
        o.transform().SetPosition(kFarAway);
        o.AddComponent<engine::Rigidbody>();
        o.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
        return &o;
    }

    SceneObject& Point(Vec3 at) {
        SceneObject& o = world.CreateObject("SpawnPoint");
        o.transform().SetPosition(at);
        o.AddComponent<engine::BoxCollider>().SetSize({2.f, 2.f, 2.f});
        return o;
    }

    // Puts `who` on `where` for the physics step that sees it arrive, then
    // takes it away again.
    void Visit(SceneObject& where, SceneObject* who) {
        who->transform().SetPosition(where.transform().position());
        world.Step();
        who->transform().SetPosition(kFarAway);
        world.Step();
    }
    void Enter(const engine::Component& point) { Visit(point.gameObject(), trigger); }

    // Whole frames of 0.02 s (the frame clock's own sum of 0.02f drifts).
    void Advance(float seconds) { world.RunFrames(int(std::lround(seconds / 0.02f))); }

    engine::ObjectPool& pool() { return world.Service<engine::ObjectPool>(); }
    SceneObject* Root(const std::string& name) {
        for (size_t i = 0; i < world.activeScene().rootCount(); ++i)
            if (world.activeScene().root(i).name == name) return &world.activeScene().root(i);
        return nullptr;
    }

    engine::World world;
    engine::MaterialPtr road0 = engine::Material::Create("Lit", Color::Gray());
    engine::MaterialPtr road3 = engine::Material::Create("Lit", Color::Black());
    SceneObject* map;
    SceneObject* trigger;
    SceneObject* player;
    engine::TemplatePtr road = Prefab("Road", "DisSpawnable", [](SceneObject& root) {
        root.CreateChild("Surface").AddComponent<engine::MeshRenderer>();
    });
    engine::TemplatePtr snow = Prefab("Snow", "DisSpawnable", [](SceneObject& root) {
        root.AddComponent<engine::ParticleSystem>();
    });
    engine::TemplatePtr ship = Prefab("Ship", "Untagged");
    engine::TemplatePtr firework = Prefab("Firework", "Untagged");
    engine::TemplatePtr swooper = Prefab("Swooper", "DisSpawnable");
    engine::TemplatePtr portal = Prefab("Portal", "DispawnPortal", PortalLook);
};

// --- spawn points laid out on the first frame or by the trigger ---------------

TEST(TrackScenery, FirstFrameSpawnPointsIgnoreTheTriggerOthersSpawnOnEveryPass) {
    struct Case {
        const char* name;
        std::function<engine::Component&(SceneryScene&, bool initialization)> make;
        std::function<engine::TemplatePtr(SceneryScene&)> made;
        int perSpawn;
    };
    const Case cases[] = {
        {"road",
         [](SceneryScene& s, bool init) -> engine::Component& {
             auto& p = s.Point({0.f, 0.f, 30.f}).AddComponent<SpawnRoad>();
             p.roadPrefab = s.road;
             p._objMapTrf = s.map;
             p.spawnRoadPos = {0.f, 0.f, 60.f};
             p.initializationRoad = init;
             return p;
         },
         [](SceneryScene& s) { return s.road; }, 1},
        {"snow",
         [](SceneryScene& s, bool init) -> engine::Component& {
             auto& p = s.Point({0.f, 0.f, 30.f}).AddComponent<SpawnSnow>();
             p.SnowPrefab = s.snow;
             p.spawnPos1 = {0.f, 5.f, 80.f};
             p.initialization = init;
             return p;
         },
         [](SceneryScene& s) { return s.snow; }, 1},
        {"ships",
         [](SceneryScene& s, bool init) -> engine::Component& {
             auto& p = s.Point({0.f, 0.f, 30.f}).AddComponent<SpawnSpaceShip>();
             p.spaceShipPrefab = s.ship;
             p.spawnSpaceShipPos1 = {-20.f, 10.f, 60.f};
             p.spawnSpaceShipPos2 = {20.f, 10.f, 60.f};
             p.initializationSpaceShip = init;
             return p;
         },
         [](SceneryScene& s) { return s.ship; }, 2},
    };
    for (const Case& c : cases) {
        for (bool init : {true, false}) {
            SCOPED_TRACE(::testing::Message()
                         << c.name << (init ? " on its first frame" : " on the trigger"));
            SceneryScene s;
            engine::Component& point = c.make(s, init);
            const engine::TemplatePtr t = c.made(s);
            s.world.Step();
            EXPECT_EQ(s.pool().LiveCount(t), init ? c.perSpawn : 0);
            s.Enter(point);
            s.Enter(point);
            // Scenery points never switch themselves off.
            EXPECT_TRUE(point.gameObject().activeSelf());
            EXPECT_EQ(s.pool().LiveCount(t), init ? c.perSpawn : 2 * c.perSpawn);
        }
    }
}

TEST(TrackScenery, RoadPiecesTakeTheChosenRoadSkinEveryTimeAndStandAtTheirPlace) {
    SceneryScene s;
    s.world.store().SetInt(stored_keys::kRoadChosen, 3);
    auto& point = s.Point({0.f, 0.f, 30.f}).AddComponent<SpawnRoad>();
    point.roadPrefab = s.road;
    point._objMapTrf = s.map;
    point.spawnRoadPos = {0.f, 0.f, 60.f};

    s.Enter(point);
    ASSERT_EQ(s.map->childCount(), 1u);
    SceneObject& first = s.map->child(0);
    auto* surface = first.child(0).GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(surface->sharedMaterial(), s.road3);
    EXPECT_TRUE(Near(first.transform().localPosition(), {0.f, 0.f, 60.f}));
    EXPECT_TRUE(Near(first.transform().position(), {0.f, -1.f, 60.f}));

    // A copy that comes back from the pool wearing something else is re-skinned;
    // a second pass (after a continue) lays a second piece at the same place.
    s.pool().GiveBack(first);
    surface->SetSharedMaterial(engine::Material::Create("Lit", Color::Red()));
    s.Enter(point);
    s.Enter(point);
    ASSERT_EQ(s.map->childCount(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SceneObject& piece = s.map->child(i);
        EXPECT_EQ(piece.child(0).GetComponent<engine::MeshRenderer>()->sharedMaterial(), s.road3);
        EXPECT_TRUE(Near(piece.transform().localPosition(), {0.f, 0.f, 60.f}));
    }
}

TEST(TrackScenery, WithoutAChosenRoadSkinTheFirstOneIsUsed) {
    SceneryScene s;
    auto& point = s.Point({0.f, 0.f, 30.f}).AddComponent<SpawnRoad>();
    point.roadPrefab = s.road;
    point._objMapTrf = s.map;
    point.initializationRoad = true;
    s.world.Step();
    ASSERT_EQ(s.map->childCount(), 1u);
    EXPECT_EQ(s.map->child(0).child(0).GetComponent<engine::MeshRenderer>()->sharedMaterial(),
              s.road0);
}

TEST(TrackScenery, EmptyFieldsAreReportedAndNothingIsLaidOut) {
    SceneryScene s;
    engine::LogCapture log;
    s.Point({0.f, 0.f, 10.f}).AddComponent<SpawnRoad>().initializationRoad = true;
    s.Point({0.f, 0.f, 20.f}).AddComponent<SpawnSnow>().initialization = true;
    s.Point({0.f, 0.f, 30.f}).AddComponent<SpawnSpaceShip>().initializationSpaceShip = true;
    auto& trail = s.Point({0.f, 0.f, 40.f}).AddComponent<SpawnTrail>();
    auto& fw = s.Point({0.f, 0.f, 50.f}).AddComponent<SpawnFinishFW>();
    s.world.Step();
    s.Enter(trail);
    s.Visit(fw.gameObject(), s.player);
    for (const char* text :
         {"SpawnRoad: field 'roadPrefab' is not set", "SpawnSnow: field 'SnowPrefab' is not set",
          "SpawnSpaceShip: field 'spaceShipPrefab' is not set",
          "SpawnTrail: field 'portalPrefab' is not set",
          "SpawnFinishFW: field 'FinishNeonLight' is not set"})
        EXPECT_TRUE(log.Contains(text, engine::LogLevel::Error)) << text;
}

// --- flights that end in the pool --------------------------------------------

TEST(TrackScenery, ShipsFlyLinearlyToTheTargetInFiveSecondsAndGoBackOnArrival) {
    SceneryScene s;
    auto& point = s.Point({0.f, 0.f, 30.f}).AddComponent<SpawnSpaceShip>();
    point.spaceShipPrefab = s.ship;
    point.spawnSpaceShipPos1 = {-20.f, 10.f, 60.f};
    point.spawnSpaceShipPos2 = {20.f, 10.f, 60.f};
    EXPECT_TRUE(Near(point.target, {0.35f, 54.f, 2.f}));
    point.target = {0.f, 30.f, 100.f};

    s.trigger->transform().SetPosition(point.transform().position());
    s.world.Step();
    const double launched = s.world.time().time;
    // The player goes on its way; the ships do not care.
    s.trigger->transform().SetPosition({0.f, 0.f, 400.f});
    std::vector<SceneObject*> ships;
    for (size_t i = 0; i < s.world.activeScene().rootCount(); ++i)
        if (s.world.activeScene().root(i).name == "Ship")
            ships.push_back(&s.world.activeScene().root(i));
    ASSERT_EQ(ships.size(), 2u);

    while (s.world.time().time - launched < 2.5 - 1e-4) s.world.Step();
    // Linear: halfway in time is halfway in space (to within one frame of travel).
    EXPECT_TRUE(Near(ships[0]->transform().position(), {-10.f, 20.f, 80.f}, 0.25f));
    EXPECT_TRUE(Near(ships[1]->transform().position(), {10.f, 20.f, 80.f}, 0.25f));

    while (s.world.time().time - launched < 4.96 - 1e-4) s.world.Step();
    EXPECT_EQ(s.pool().LiveCount(s.ship), 2);
    while (s.world.time().time - launched < 5.02 - 1e-4) s.world.Step();
    EXPECT_EQ(s.pool().LiveCount(s.ship), 0);
    EXPECT_EQ(s.pool().IdleCount(s.ship), 2);
    for (SceneObject* ship : ships) EXPECT_TRUE(Near(ship->transform().position(), point.target));
}

TEST(TrackScenery, FireworksFireOnlyForThePlayersBallCrossAndGoBack) {
    SceneryScene s;
    SceneObject& light = s.world.CreateObject("FinishNeonLight");
    light.transform().SetPosition({1.f, 20.f, 300.f});
    auto& fw = s.Point({0.f, 0.f, 290.f}).AddComponent<SpawnFinishFW>();
    fw.FinishNeonLight = &light;
    fw.FireWorkPrefab = s.firework;

    s.Enter(fw);
    EXPECT_EQ(s.pool().LiveCount(s.firework), 0);

    s.player->transform().SetPosition(fw.transform().position());
    s.world.Step();
    std::vector<SceneObject*> fireworks;
    for (size_t i = 0; i < s.world.activeScene().rootCount(); ++i)
        if (s.world.activeScene().root(i).name == "Firework")
            fireworks.push_back(&s.world.activeScene().root(i));
    ASSERT_EQ(fireworks.size(), 2u);
    SceneObject& left = *fireworks[0];
    SceneObject& right = *fireworks[1];
    EXPECT_TRUE(Near(left.transform().position(), {-9.f, 10.f, 300.f}, 0.2f));
    EXPECT_TRUE(Near(right.transform().position(), {11.f, 10.f, 300.f}, 0.2f));

    s.Advance(1.2f);
    EXPECT_GT(left.transform().position().x, right.transform().position().x);

    s.Advance(0.76f);
    EXPECT_EQ(s.pool().LiveCount(s.firework), 2);
    s.Advance(0.06f);
    EXPECT_EQ(s.pool().LiveCount(s.firework), 0);
    EXPECT_TRUE(Near(left.transform().position(), {31.f, 70.f, 300.f}));
    EXPECT_TRUE(Near(right.transform().position(), {-29.f, 70.f, 300.f}));
}

TEST(TrackScenery, TheSwooperFlashesInFromHighAndFarAndStays) {
    SceneryScene s;
    auto& point = s.Point({2.f, 0.f, 40.f}).AddComponent<SpawnTrail>();
    point.SpawnSS = true;
    point.SS = s.swooper;
    point.portalPrefab = s.portal;

    s.trigger->transform().SetPosition(point.transform().position());
    s.world.Step();
    SceneObject* swooper = s.Root("Swooper");
    ASSERT_NE(swooper, nullptr);
    EXPECT_EQ(s.pool().LiveCount(s.portal), 0);
    // From 100 up and 100 ahead, one frame along the flash curve.
    const float e = engine::Evaluate(engine::Ease::Flash, 0.02f / 0.7f);
    EXPECT_TRUE(Near(swooper->transform().position(),
                     Vec3(2.f, 100.f, 140.f) + e * Vec3(0.f, -100.f, -50.f)));
    // The flash easing overshoots the landing place early on.
    float lowest = swooper->transform().position().y;
    for (int frame = 0; frame < 40; ++frame) {
        s.world.Step();
        lowest = std::min(lowest, swooper->transform().position().y);
    }
    EXPECT_LT(lowest, -10.f);
    EXPECT_TRUE(Near(swooper->transform().position(), {2.f, 0.f, 90.f}));
    // Not given back by the spawn point: the despawner does that.
    EXPECT_EQ(s.pool().LiveCount(s.swooper), 1);
}

// --- portals and the despawner -----------------------------------------------

struct DespawnScene : SceneryScene {
    DespawnScene() {
        despawner = &world.CreateObject("UnPool");
        despawner->transform().SetPosition(kFarAway + Vec3(0.f, 50.f, 0.f));
        despawner->AddComponent<engine::Rigidbody>();
        despawner->AddComponent<engine::BoxCollider>().SetSize({4.f, 4.f, 4.f});
        despawner->AddComponent<DisSpawnObject>();
    }
    SceneObject* despawner;
};

TEST(TrackDespawner, ReturnsOnlyWhatIsTaggedForItOneSecondLater) {
    struct Case {
        const char* tag;
        bool returned;
    };
    for (const Case& c :
         {Case{"DisSpawnable", true}, Case{"DispawnPortal", true}, Case{"Red", false},
          Case{"Coin", false}, Case{"disSpawnable", false}, Case{"Untagged", false}}) {
        SCOPED_TRACE(c.tag);
        DespawnScene s;
        engine::TemplatePtr t = Prefab("Thing", c.tag, PortalLook);
        SceneObject& thing = s.pool().Take(t, {0.f, 0.f, 10.f}, kNoRotation);
        s.Visit(thing, s.despawner);
        EXPECT_EQ(s.pool().LiveCount(t), 1);
        s.Advance(0.9f);
        EXPECT_EQ(s.pool().LiveCount(t), 1);
        s.Advance(0.1f);
        EXPECT_EQ(s.pool().LiveCount(t), c.returned ? 0 : 1);
        EXPECT_FALSE(thing.IsDestroyed());
        // Only a portal is cleared; everything else keeps its look.
        const bool portal = std::string(c.tag) == "DispawnPortal";
        for (float a : Alphas(thing)) EXPECT_EQ(a, portal ? 0.f : 1.f);
    }
}

TEST(TrackDespawner, APortalTurnsClearAtOnce) {
    DespawnScene s;
    SceneObject& thing = s.pool().Take(s.portal, {0.f, 0.f, 10.f}, kNoRotation);
    s.despawner->transform().SetPosition(thing.transform().position());
    s.world.Step();
    for (float a : Alphas(thing)) EXPECT_EQ(a, 0.f);
    EXPECT_TRUE(thing.activeSelf());
}

TEST(TrackDespawner, ATaggedPartOfAPooledCopyReturnsTheCopyAndANonPooledObjectIsLeftAlone) {
    DespawnScene s;
    engine::LogCapture log;
    engine::TemplatePtr group = Prefab("Group", "Untagged", [](SceneObject& root) {
        SceneObject& part = root.CreateChild("Volume");
        part.tag = "DisSpawnable";
        part.AddComponent<engine::BoxCollider>();
    });
    SceneObject& copy = s.pool().Take(group, {0.f, 0.f, 10.f}, kNoRotation);
    SceneObject& stray = s.world.CreateObject("Stray");
    stray.tag = "DisSpawnable";
    stray.transform().SetPosition({0.f, 0.f, 30.f});
    stray.AddComponent<engine::SphereCollider>();

    s.Visit(copy, s.despawner);
    s.Visit(stray, s.despawner);
    s.Advance(1.5f);
    EXPECT_EQ(s.pool().LiveCount(group), 0);
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_FALSE(stray.IsDestroyed());
    EXPECT_TRUE(stray.activeSelf());
    EXPECT_TRUE(log.Contains("'Stray' is tagged DisSpawnable but did not come from the pool",
                             engine::LogLevel::Warning));
}

TEST(TrackDespawner, APortalFadesInFromClearOnEveryUse) {
    DespawnScene s;
    auto& point = s.Point({0.f, 0.f, 40.f}).AddComponent<SpawnTrail>();
    point.portalPrefab = s.portal;
    for (int use = 1; use <= 2; ++use) {
        SCOPED_TRACE(::testing::Message() << "use " << use);
        s.trigger->transform().SetPosition(point.transform().position());
        s.world.Step();
        s.trigger->transform().SetPosition(kFarAway);
        SceneObject* portal = s.Root("Portal");
        ASSERT_NE(portal, nullptr);
        EXPECT_TRUE(Near(portal->transform().position(), {0.f, 10.f, 140.f}));
        for (float a : Alphas(*portal)) EXPECT_LT(a, 0.1f);
        s.Advance(0.4f);
        for (float a : Alphas(*portal)) {
            EXPECT_GT(a, 0.1f);
            EXPECT_LT(a, 0.8f);
        }
        s.Advance(1.2f);
        for (float a : Alphas(*portal)) EXPECT_NEAR(a, 0.8f, 1e-5f);

        s.Visit(*portal, s.despawner);
        for (float a : Alphas(*portal)) EXPECT_EQ(a, 0.f);
        s.Advance(1.1f);
        EXPECT_EQ(s.pool().LiveCount(s.portal), 0);
        EXPECT_EQ(s.pool().IdleCount(s.portal), 1);
    }
}

// --- rotators -------------------------------------------------------------------

// The turn about z, in degrees from 0 to 360.
float ZTurn(const SceneObject& o) {
    const Vec3 x = engine::Rotate(o.transform().localRotation(), {1.f, 0.f, 0.f});
    float deg = std::atan2(x.y, x.x) * 180.f / 3.14159265f;
    return deg < 0.f ? deg + 360.f : deg;
}

float AngleGap(float a, float b) {
    const float d = std::fmod(std::abs(a - b), 360.f);
    return std::min(d, 360.f - d);
}

TEST(TrackRotators, ACoinKeepsTurningHalfATurnEverySpeedSeconds) {
    engine::World world(SceneryScene::Frames());
    SceneObject& coin = world.CreateObject("Coin");
    coin.AddComponent<RotateCoin>().speed = 0.4f;
    world.Step();
    const double start = world.time().time;
    // 450 deg/s; an incremental loop goes on turning the same way.
    for (float t : {0.1f, 0.2f, 0.4f, 0.5f, 0.7f, 1.f, 1.3f, 2.1f}) {
        SCOPED_TRACE(::testing::Message() << "t " << t);
        while (world.time().time - start < t - 1e-4) world.Step();
        EXPECT_LT(AngleGap(ZTurn(coin), std::fmod(450.f * t, 360.f)), 10.f);
    }
}

TEST(TrackRotators, APortalSwingsToNinetyAndBackEveryOneAndAHalfSeconds) {
    engine::World world(SceneryScene::Frames());
    SceneObject& portal = world.CreateObject("Portal");
    portal.AddComponent<RotatePortal>();
    world.Step();
    const double start = world.time().time;
    struct Point {
        float t;
        float degrees;
    };
    for (const Point& p : {Point{0.75f, 45.f}, Point{1.5f, 90.f}, Point{1.875f, 67.5f},
                           Point{2.625f, 22.5f}, Point{3.f, 0.f}, Point{3.375f, 22.5f}}) {
        SCOPED_TRACE(::testing::Message() << "t " << p.t);
        while (world.time().time - start < p.t - 1e-4) world.Step();
        EXPECT_LT(AngleGap(ZTurn(portal), p.degrees), 3.f);
    }
}

}  // namespace
