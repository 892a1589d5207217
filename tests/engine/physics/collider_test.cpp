// Colliders in the world: their shapes follow transforms, their bodies follow
// the hierarchy, queries see them, and bad values are reported.
#include <gtest/gtest.h>

#include "contact_test_kit.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"

namespace engine {
namespace {

using testkit::ContactScene;
using testkit::Journal;

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class PhysicsColliders : public ::testing::Test, public ContactScene {};

TEST_F(PhysicsColliders, ShapesFollowScaleRotationAndCentre) {
    auto& parent = world.CreateObject("parent");
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetLocalScale({1, 3, 2});
    auto& ball = parent.CreateChild("ball");
    auto& sphere = ball.AddComponent<SphereCollider>();
    sphere.SetRadius(0.5f);
    sphere.SetCenter({0, 1, 0});
    // Radius by the largest scale axis; the centre goes through the full transform.
    EXPECT_NEAR(sphere.worldShape().radius, 1.5f, 1e-5f);
    ExpectNear(sphere.bounds().center(), {10, 3, 0});
    ExpectNear(sphere.bounds().extents(), {1.5f, 1.5f, 1.5f});

    auto& plank = world.CreateObject("plank");
    plank.transform().SetEulerAngles({0, 90, 0});
    plank.transform().SetLocalScale({2, 1, 1});
    auto& box = plank.AddComponent<BoxCollider>();
    box.SetSize({1, 1, 4});
    // Long along its own z (4), twice as wide along its x (2): turned a quarter,
    // that is 4 along world x and 2 along world z.
    ExpectNear(box.bounds().extents(), {2, 0.5f, 1});
}

// A plank turned 45 degrees about up: a ball that enters only the corner of the
// plank's axis-aligned bounds must not touch it.
TEST(PhysicsTurnedBox, IsTestedAsTurned) {
    struct Case {
        const char* what;
        Vec3 ball;
        bool contact;
    };
    // Plank: 4 long, 0.2 deep, turned 45 degrees: bounds reach about 1.48 on x and z.
    const Case cases[] = {
        {"on the plank's line", {0.7f, 0, 0.7f}, true},
        {"in the bounds' empty corner", {1.1f, 0, -1.1f}, false},
        {"beside the plank, close", {0.3f, 0, -0.3f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContactScene s;
        s.Box("plank", {0, 0, 0}, {0.2f, 1, 4}, {0, 45, 0});
        s.Ball("player", c.ball, 0.5f, true);
        s.Steps(1);
        EXPECT_EQ(s.Take().size(), c.contact ? 2u : 0u);
    }
}

TEST_F(PhysicsColliders, BodyIsTheNearestEnabledOneUpTheHierarchy) {
    auto& rig = world.CreateObject("rig");
    auto& rigBody = rig.AddComponent<Rigidbody>();
    auto& ball = rig.CreateChild("ball");
    auto& collider = ball.AddComponent<SphereCollider>();
    EXPECT_EQ(collider.attachedRigidbody(), &rigBody);
    auto& own = ball.AddComponent<Rigidbody>();
    EXPECT_EQ(collider.attachedRigidbody(), &own);
    own.SetEnabled(false);
    EXPECT_EQ(collider.attachedRigidbody(), &rigBody);
    ball.SetParent(nullptr);
    EXPECT_EQ(collider.attachedRigidbody(), nullptr);
    // The engine moves no body itself: flags are the game's to read.
    EXPECT_TRUE(rigBody.isKinematic);
    EXPECT_FALSE(rigBody.useGravity);
}

TEST_F(PhysicsColliders, OverlapSphereSeesRegisteredCollidersWhereTheyStandNow) {
    auto& a = Ball("a", {0, 0, 0}, 0.5f);
    auto& b = Box("b", {1, 0, 0}, {1, 1, 1});
    auto& c = Ball("c", {-1, 0, 0}, 0.5f);
    c.layer = 8;
    auto& off = Ball("off", {0, 0.5f, 0}, 0.5f);
    off.GetComponent<SphereCollider>()->SetEnabled(false);
    auto& hidden = Ball("hidden", {0, -0.5f, 0}, 0.5f);
    hidden.SetActive(false);
    Ball("far", {0, 0, 10}, 0.5f);

    auto names = [](const std::vector<Collider*>& found) {
        Journal out;
        for (Collider* f : found) out.push_back(f->gameObject().name);
        return out;
    };
    EXPECT_EQ(names(physics().OverlapSphere({0, 0, 0}, 1.f)), (Journal{"a", "b", "c"}));
    EXPECT_EQ(names(physics().OverlapSphere({0, 0, 0}, 1.f, ~PhysicsLayers::MaskOf(8))),
              (Journal{"a", "b"}));
    // Moved since the last step: the query reads the transform as it is.
    a.transform().SetPosition({0, 0, 10});
    EXPECT_EQ(names(physics().OverlapSphere({0, 0, 10}, 0.1f)), (Journal{"a", "far"}));
    // The static shortcut reaches the current world.
    EXPECT_EQ(names(Physics::OverlapSphere({1, 0, 0}, 0.1f)), (Journal{"b"}));
    EXPECT_EQ(Physics::NameToLayer("Default"), 0);
    (void)b;
}

// Shape edits and moves reach the next step, whatever was asked in between.
TEST_F(PhysicsColliders, EditsAndMovesReachTheNextStep) {
    Ball("player", {0, 0, 0}, 0.5f, true);
    auto& target = Ball("target", {0, 0, 1.5f}, 0.3f);
    Steps(2);
    ASSERT_EQ(Take(), Journal{});
    auto& sphere = *target.GetComponent<SphereCollider>();
    sphere.SetRadius(1.2f);
    Steps(1);
    EXPECT_EQ(Take(), (Journal{"player<target", "target<player"}));
    sphere.SetRadius(0.3f);
    Steps(1);
    sphere.SetCenter({0, 0, -1.f});  // back over the player, in the target's own space
    Steps(1);
    EXPECT_EQ(Take(), (Journal{"player<target", "target<player"}));
    sphere.SetCenter({0, 0, 0});
    Steps(2);  // the step that moves it away still sweeps over the player
    ASSERT_EQ(Take(), Journal{});
    // A query between two steps sees the move, and so does the step after it.
    target.transform().SetPosition({0, 0, 0.5f});
    ASSERT_EQ(physics().OverlapSphere({0, 0, 0.5f}, 0.1f).size(), 2u);
    Steps(1);
    EXPECT_EQ(Take(), (Journal{"player<target", "target<player"}));
}

TEST_F(PhysicsColliders, BadValuesAreReportedAndMadeHarmless) {
    LogCapture log;
    auto& player = Ball("player", {0, 0, 0}, 0.5f, true);
    auto& odd = Ball("odd", {0, 0, 0.9f}, -0.5f);
    EXPECT_TRUE(
        log.Contains("Collider on 'odd': its radius -0.500000 is negative", LogLevel::Warning));
    auto& sphere = *odd.GetComponent<SphereCollider>();
    EXPECT_EQ(sphere.radius(), 0.5f);
    Steps(1);
    EXPECT_EQ(Take(), (Journal{"player<odd", "odd<player"}));

    sphere.SetRadius(std::nanf(""));
    EXPECT_TRUE(log.Contains("its radius is not a number; it is read as 0", LogLevel::Warning));
    EXPECT_EQ(sphere.radius(), 0.f);
    sphere.SetCenter({std::nanf(""), 0, 0});
    EXPECT_TRUE(log.Contains("a centre that is not a number was refused", LogLevel::Warning));
    EXPECT_EQ(sphere.center(), Vec3(0.f));
    auto& box = odd.AddComponent<BoxCollider>();
    box.SetSize({2, -3, std::nanf("")});
    EXPECT_EQ(box.size(), Vec3(2, 3, 0));

    // A layer the table does not have meets nothing, and says so once.
    Steps(2);
    Take();
    player.layer = 40;
    Ball("third", {0, 0, -0.5f}, 0.3f);
    Ball("fourth", {0, 0, 0.5f}, 0.3f);
    Steps(3);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(
        log.Contains("Collider on 'player' is on layer 40, which does not exist", LogLevel::Error));
    EXPECT_EQ(Take(), Journal{});

    physics().SetTeleportDistance(-1.f);
    EXPECT_TRUE(log.Contains("is not a positive distance", LogLevel::Error));
    EXPECT_EQ(physics().teleportDistance(), PhysicsWorld::kDefaultTeleportDistance);
}

}  // namespace
}  // namespace engine
