// The despawner behind the ball and the portals it clears, on the
// SceneryScene fixture (track_scenery_fixture.h) with a despawner volume
// added (DespawnScene): what it gives back to the pool and when, a portal
// turned clear at once, a tagged part returning its whole pooled copy, an
// object not from the pool left alone with a warning, and a portal fading in
// from clear each time the trail's spawn point lays it out again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/pool/object_pool.h"
#include "engine/render/mesh_renderer.h"
#include "game/run/dis_spawn_object.h"
#include "game/run/spawn_trail.h"
#include "track_scenery_fixture.h"

namespace {

using namespace track_scenery_fixture;

// Objects are taken from the pool or made by hand, the despawner volume is brought onto them, and
// time is advanced to see what happens. Contact has two effects at different times: a portal's
// materials go clear at once, while the return to the pool follows a second later. Live and idle
// counts show the return; material alphas show the look. References to pooled copies stay usable
// after a return, because the pool keeps the object instead of destroying it.
constexpr engine::Quat kNoRotation{1.f, 0.f, 0.f, 0.f};

// One alpha per material slot, taken from the material as drawn. The object itself must carry the
// MeshRenderer; children are not searched.
std::vector<float> Alphas(SceneObject& portal) {
    std::vector<float> out;
    auto* rend = portal.GetComponent<engine::MeshRenderer>();
    for (int i = 0; i < rend->materialCount(); ++i)
        out.push_back(rend->drawnMaterial(i)->color().a);
    return out;
}

// --- portals and the despawner -----------------------------------------------

struct DespawnScene : SceneryScene {
    // Parked 50 above kFarAway, where the tests leave the scene's trigger, so the two volumes do
    // not meet. The position is set before the collider is added, so the volume never stands at
    // the origin with a shape.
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
    // Tags are matched exactly, with case: "disSpawnable" is not returned. Each case has its own
    // scene, so the counts start from nothing.
    for (const Case& c :
         {Case{"DisSpawnable", true}, Case{"DispawnPortal", true}, Case{"Red", false},
          Case{"Coin", false}, Case{"disSpawnable", false}, Case{"Untagged", false}}) {
        SCOPED_TRACE(c.tag);
        DespawnScene s;
        // All cases get the portal's look, so a difference in alpha can only come from the tag.
        engine::TemplatePtr t = Prefab("Thing", c.tag, PortalLook);
        SceneObject& thing = s.pool().Take(t, {0.f, 0.f, 10.f}, kNoRotation);
        s.Visit(thing, s.despawner);
        EXPECT_EQ(s.pool().LiveCount(t), 1);
        // Together with the next advance this makes one second: still live at 0.9, gone at 1.0.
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
    // Moved by hand and stepped once, so the check falls right after the first contact, long
    // before the return is due. The portal is still active then, only invisible.
    s.despawner->transform().SetPosition(thing.transform().position());
    s.world.Step();
    for (float a : Alphas(thing)) EXPECT_EQ(a, 0.f);
    EXPECT_TRUE(thing.activeSelf());
}

TEST(TrackDespawner, ATaggedPartOfAPooledCopyReturnsTheCopyAndANonPooledObjectIsLeftAlone) {
    DespawnScene s;
    engine::LogCapture log;
    // The root is untagged and only the child has the tag and a collider, so the despawner has to
    // find its way from the part it touched to the copy the pool knows.
    engine::TemplatePtr group = Prefab("Group", "Untagged", [](SceneObject& root) {
        SceneObject& part = root.CreateChild("Volume");
        part.tag = "DisSpawnable";
        part.AddComponent<engine::BoxCollider>();
    });
    SceneObject& copy = s.pool().Take(group, {0.f, 0.f, 10.f}, kNoRotation);
    SceneObject& stray = s.world.CreateObject("Stray");
    stray.tag = "DisSpawnable";
    // 20 units beyond the copy, far more than the 4-unit volume, so each visit touches one object
    // only.
    stray.transform().SetPosition({0.f, 0.f, 30.f});
    stray.AddComponent<engine::SphereCollider>();

    s.Visit(copy, s.despawner);
    s.Visit(stray, s.despawner);
    // Long enough for both one-second delays, although the visits began one after the other.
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
    // The second pass is the real test: it gets the copy that the first left at alpha 0, and it
    // must fade in again from there.
    for (int use = 1; use <= 2; ++use) {
        SCOPED_TRACE(::testing::Message() << "use " << use);
        s.trigger->transform().SetPosition(point.transform().position());
        s.world.Step();
        // The trigger has to leave the point, or the next pass would bring no new entry and lay
        // out no portal.
        s.trigger->transform().SetPosition(kFarAway);
        SceneObject* portal = s.Root("Portal");
        ASSERT_NE(portal, nullptr);
        // The portal stands 100 ahead of the point at z = 40 and 10 above it.
        EXPECT_TRUE(Near(portal->transform().position(), {0.f, 10.f, 140.f}));
        for (float a : Alphas(*portal)) EXPECT_LT(a, 0.1f);
        s.Advance(0.4f);
        for (float a : Alphas(*portal)) {
            EXPECT_GT(a, 0.1f);
            EXPECT_LT(a, 0.8f);
        }
        // 1.6 seconds in all, by which time the fade has ended at 0.8, not at full alpha.
        s.Advance(1.2f);
        for (float a : Alphas(*portal)) EXPECT_NEAR(a, 0.8f, 1e-5f);

        s.Visit(*portal, s.despawner);
        for (float a : Alphas(*portal)) EXPECT_EQ(a, 0.f);
        s.Advance(1.1f);
        EXPECT_EQ(s.pool().LiveCount(s.portal), 0);
        // Still 1 after the second use, which shows that the same copy was used again; a newly
        // made one would leave 2 idle.
        EXPECT_EQ(s.pool().IdleCount(s.portal), 1);
    }
}

}  // namespace
