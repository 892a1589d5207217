// Scenery spawn points, on the SceneryScene fixture (track_scenery_fixture.h):
// which lay out on their first frame and which on every pass of the trigger,
// the road pieces in the chosen road skin, the fields a designer may leave
// empty, and the flights that end in the pool: ships flying to their target,
// fireworks fired by the player's ball at the finish, the swooper flashing in.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "engine/tween/ease.h"
#include "game/core/stored_keys.h"
#include "game/run/spawn_finish_fw.h"
#include "game/run/spawn_road.h"
#include "game/run/spawn_snow.h"
#include "game/run/spawn_space_ship.h"
#include "game/run/spawn_trail.h"
#include "track_scenery_fixture.h"

namespace {

using namespace track_scenery_fixture;

// --- spawn points laid out on the first frame or by the trigger ---------------

TEST(TrackScenery, FirstFrameSpawnPointsIgnoreTheTriggerOthersSpawnOnEveryPass) {
    struct Case {
        const char* name;
        // Returns the point as a plain Component, which is all Enter needs, so one loop can drive
        // three unrelated spawner types.
        std::function<engine::Component&(SceneryScene&, bool initialization)> make;
        // A function rather than a template, because each run builds a new scene with templates of
        // its own.
        std::function<engine::TemplatePtr(SceneryScene&)> made;
        // Copies laid by one spawn; a ship point launches two, one from each of its positions.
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
            // A new scene for each combination, so the live counts start from zero.
            SceneryScene s;
            engine::Component& point = c.make(s, init);
            const engine::TemplatePtr t = c.made(s);
            s.world.Step();
            // The trigger is still parked far away, so anything alive now came from the first
            // frame alone.
            EXPECT_EQ(s.pool().LiveCount(t), init ? c.perSpawn : 0);
            s.Enter(point);
            s.Enter(point);
            // Scenery points never switch themselves off.
            EXPECT_TRUE(point.gameObject().activeSelf());
            // For ships this means 2 when laid out on the first frame, with both passes ignored,
            // and 4 when two passes spawn two each.
            EXPECT_EQ(s.pool().LiveCount(t), init ? c.perSpawn : 2 * c.perSpawn);
        }
    }
}

TEST(TrackScenery, RoadPiecesTakeTheChosenRoadSkinEveryTimeAndStandAtTheirPlace) {
    SceneryScene s;
    // Stored before the piece is laid; skin 3 leads to the material the fixture registered as
    // RoadMat/Road3.
    s.world.store().SetInt(stored_keys::kRoadChosen, 3);
    auto& point = s.Point({0.f, 0.f, 30.f}).AddComponent<SpawnRoad>();
    point.roadPrefab = s.road;
    point._objMapTrf = s.map;
    point.spawnRoadPos = {0.f, 0.f, 60.f};

    s.Enter(point);
    // An assertion, since child(0) is read right after it.
    ASSERT_EQ(s.map->childCount(), 1u);
    SceneObject& first = s.map->child(0);
    auto* surface = first.child(0).GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(surface->sharedMaterial(), s.road3);
    // The spawn position is local to the map parent, not an offset from the point at z 30. The map
    // stands one unit down, so the same piece is at y -1 in the world.
    EXPECT_TRUE(Near(first.transform().localPosition(), {0.f, 0.f, 60.f}));
    EXPECT_TRUE(Near(first.transform().position(), {0.f, -1.f, 60.f}));

    // A copy that comes back from the pool wearing something else is re-skinned;
    // a second pass (after a continue) lays a second piece at the same place.
    s.pool().GiveBack(first);
    // The pointer still works because the pool keeps a returned copy instead of destroying it. Red
    // stands for whatever the copy wore before it is used again.
    surface->SetSharedMaterial(engine::Material::Create("Lit", Color::Red()));
    s.Enter(point);
    s.Enter(point);
    ASSERT_EQ(s.map->childCount(), 2u);
    // Both children are checked, so it does not matter which of them is the reused copy.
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
    // Laid out on the first frame, with nothing saved under the road key; skin 0 is expected as
    // the default.
    point.initializationRoad = true;
    s.world.Step();
    ASSERT_EQ(s.map->childCount(), 1u);
    EXPECT_EQ(s.map->child(0).child(0).GetComponent<engine::MeshRenderer>()->sharedMaterial(),
              s.road0);
}

TEST(TrackScenery, EmptyFieldsAreReportedAndNothingIsLaidOut) {
    SceneryScene s;
    // Opened before the Step, because the first three points report their empty field on their
    // first frame.
    engine::LogCapture log;
    s.Point({0.f, 0.f, 10.f}).AddComponent<SpawnRoad>().initializationRoad = true;
    s.Point({0.f, 0.f, 20.f}).AddComponent<SpawnSnow>().initialization = true;
    s.Point({0.f, 0.f, 30.f}).AddComponent<SpawnSpaceShip>().initializationSpaceShip = true;
    // This point and the firework one act only when something enters them, so they need the visits
    // below before they report anything.
    auto& trail = s.Point({0.f, 0.f, 40.f}).AddComponent<SpawnTrail>();
    auto& fw = s.Point({0.f, 0.f, 50.f}).AddComponent<SpawnFinishFW>();
    s.world.Step();
    s.Enter(trail);
    // The player's ball has to make this visit, as the firework point ignores the spawn trigger.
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
    // Pins the default target before the test replaces it.
    EXPECT_TRUE(Near(point.target, {0.35f, 54.f, 2.f}));
    // Round numbers keep the halfway points simple: from (-20, 10, 60) to (0, 30, 100) the middle
    // is (-10, 20, 80).
    point.target = {0.f, 30.f, 100.f};

    // The trigger is placed by hand instead of through Enter, so the launch falls in the one Step
    // below and its time can be noted.
    s.trigger->transform().SetPosition(point.transform().position());
    s.world.Step();
    const double launched = s.world.time().time;
    // The player goes on its way; the ships do not care.
    s.trigger->transform().SetPosition({0.f, 0.f, 400.f});
    // Ships are looked up among the scene's roots, where they are spawned, unlike road pieces,
    // which go under the map. The order found matches the two spawn positions.
    std::vector<SceneObject*> ships;
    for (size_t i = 0; i < s.world.activeScene().rootCount(); ++i)
        if (s.world.activeScene().root(i).name == "Ship")
            ships.push_back(&s.world.activeScene().root(i));
    ASSERT_EQ(ships.size(), 2u);

    while (s.world.time().time - launched < 2.5 - 1e-4) s.world.Step();
    // Linear: halfway in time is halfway in space (to within one frame of travel).
    EXPECT_TRUE(Near(ships[0]->transform().position(), {-10.f, 20.f, 80.f}, 0.25f));
    // Along z a ship covers 40 units in 5 s, or 0.16 a frame, so a tolerance of 0.25 on each axis
    // forgives one frame but not two.
    EXPECT_TRUE(Near(ships[1]->transform().position(), {10.f, 20.f, 80.f}, 0.25f));

    while (s.world.time().time - launched < 4.96 - 1e-4) s.world.Step();
    // Just short of five seconds both are still flying; three frames later both must be back.
    EXPECT_EQ(s.pool().LiveCount(s.ship), 2);
    while (s.world.time().time - launched < 5.02 - 1e-4) s.world.Step();
    EXPECT_EQ(s.pool().LiveCount(s.ship), 0);
    // Idle rather than gone: the copies wait in the pool for the next launch.
    EXPECT_EQ(s.pool().IdleCount(s.ship), 2);
    // Reading the ships after their return is fine because the pool keeps them, and they stay
    // where they landed.
    for (SceneObject* ship : ships) EXPECT_TRUE(Near(ship->transform().position(), point.target));
}

TEST(TrackScenery, FireworksFireOnlyForThePlayersBallCrossAndGoBack) {
    SceneryScene s;
    SceneObject& light = s.world.CreateObject("FinishNeonLight");
    // Every firework position is measured from this light: the starts are 10 to either side and 10
    // below it, the ends 30 to the opposite side and 50 above.
    light.transform().SetPosition({1.f, 20.f, 300.f});
    auto& fw = s.Point({0.f, 0.f, 290.f}).AddComponent<SpawnFinishFW>();
    fw.FinishNeonLight = &light;
    fw.FireWorkPrefab = s.firework;

    // Sends the spawn trigger through first, which must launch nothing.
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
    // The left firework has passed the right one by now, so their paths have crossed.
    EXPECT_GT(left.transform().position().x, right.transform().position().x);

    // Brings the flight to 1.96 s, with both still alive; the next 0.06 s passes the two-second
    // mark and returns them.
    s.Advance(0.76f);
    EXPECT_EQ(s.pool().LiveCount(s.firework), 2);
    s.Advance(0.06f);
    EXPECT_EQ(s.pool().LiveCount(s.firework), 0);
    // The left one ends at 1 + 30 = 31 across and 20 + 50 = 70 up, and the right one mirrors it at
    // -29.
    EXPECT_TRUE(Near(left.transform().position(), {31.f, 70.f, 300.f}));
    EXPECT_TRUE(Near(right.transform().position(), {-29.f, 70.f, 300.f}));
}

TEST(TrackScenery, TheSwooperFlashesInFromHighAndFarAndStays) {
    SceneryScene s;
    auto& point = s.Point({2.f, 0.f, 40.f}).AddComponent<SpawnTrail>();
    point.SpawnSS = true;
    point.SS = s.swooper;
    // The portal template is set as well, so the count of zero below shows that SpawnSS chose the
    // swooper, not that there was no portal to spawn.
    point.portalPrefab = s.portal;

    s.trigger->transform().SetPosition(point.transform().position());
    s.world.Step();
    SceneObject* swooper = s.Root("Swooper");
    // Root gives null when no such object exists, and the lines below use the result.
    ASSERT_NE(swooper, nullptr);
    EXPECT_EQ(s.pool().LiveCount(s.portal), 0);
    // From 100 up and 100 ahead, one frame along the flash curve.
    const float e = engine::Evaluate(engine::Ease::Flash, 0.02f / 0.7f);
    EXPECT_TRUE(Near(swooper->transform().position(),
                     Vec3(2.f, 100.f, 140.f) + e * Vec3(0.f, -100.f, -50.f)));
    // The flash easing overshoots the landing place early on.
    float lowest = swooper->transform().position().y;
    // 40 frames make 0.8 s, a little longer than the flight, so the swooper has settled when the
    // loop ends while the lowest height on the way is kept.
    for (int frame = 0; frame < 40; ++frame) {
        s.world.Step();
        lowest = std::min(lowest, swooper->transform().position().y);
    }
    // The landing height is 0 after a drop of 100, so going below -10 means the curve ran more
    // than a tenth past its end before coming back.
    EXPECT_LT(lowest, -10.f);
    EXPECT_TRUE(Near(swooper->transform().position(), {2.f, 0.f, 90.f}));
    // Not given back by the spawn point: the despawner does that.
    EXPECT_EQ(s.pool().LiveCount(s.swooper), 1);
}

}  // namespace
