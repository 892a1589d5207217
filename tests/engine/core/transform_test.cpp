// Transform: world values composed through the parent chain, re-parenting with
// and without keeping the world pose, the cached world values following a change
// anywhere above them, and the helpers that move and turn an object.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../math/math_test_util.h"
#include "engine/core/world.h"

namespace engine {
namespace {

using test::SameRotation;
using test::Vec3Near;

struct Transforms : ::testing::Test {
    World world;
    SceneObject& grand = world.CreateObject("grand");
    SceneObject& parent = grand.CreateChild("parent");
    SceneObject& child = parent.CreateChild("child");
    Transform& g = grand.transform();
    Transform& p = parent.transform();
    Transform& c = child.transform();
};

struct Composition {
    const char* what;
    Vec3 parentPosition, parentEuler, parentScale;
    Vec3 childLocal;
    Vec3 childWorld;
};

TEST_F(Transforms, WorldPositionsComposeTranslationRotationAndScale) {
    // y turns x towards -z: (1, 0, 0) turned 90 degrees about y is (0, 0, -1).
    const std::vector<Composition> cases = {
        {"moved", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {2, 2, 3}},
        {"turned", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {1, 0, 0}, {0, 0, -1}},
        {"scaled", {0, 0, 0}, {0, 0, 0}, {2, 3, 4}, {1, 1, 1}, {2, 3, 4}},
        // Scale applies in the parent's own axes, before its turn and move.
        {"all three", {10, 0, 0}, {0, 90, 0}, {2, 1, 1}, {1, 0, 0}, {10, 0, -2}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        p.SetLocalPosition(k.parentPosition);
        p.SetLocalEulerAngles(k.parentEuler);
        p.SetLocalScale(k.parentScale);
        c.SetLocalPosition(k.childLocal);
        EXPECT_TRUE(Vec3Near(c.position(), k.childWorld));
        EXPECT_TRUE(Vec3Near(p.TransformPoint(k.childLocal), k.childWorld));
        EXPECT_TRUE(Vec3Near(p.InverseTransformPoint(k.childWorld), k.childLocal));
    }
}

TEST_F(Transforms, RotationAndScaleComposeDownTheChain) {
    g.SetLocalRotation(AngleAxis(30.f, kVec3Up));
    g.SetLocalScale({2, 2, 2});
    p.SetLocalRotation(AngleAxis(60.f, kVec3Up));
    p.SetLocalScale({1, 3, 1});
    c.SetLocalRotation(AngleAxis(45.f, kVec3Right));
    EXPECT_TRUE(SameRotation(p.rotation(), AngleAxis(90.f, kVec3Up)));
    EXPECT_TRUE(SameRotation(c.rotation(), AngleAxis(90.f, kVec3Up) * AngleAxis(45.f, kVec3Right)));
    EXPECT_TRUE(Vec3Near(c.lossyScale(), {2, 6, 2}));
    EXPECT_TRUE(Vec3Near(c.forward(), Rotate(c.rotation(), kVec3Forward)));
    // Setting a world rotation under a turned parent gives that world rotation.
    c.SetRotation(AngleAxis(10.f, kVec3Forward));
    EXPECT_TRUE(SameRotation(c.rotation(), AngleAxis(10.f, kVec3Forward)));
    // And a world position under a turned, scaled chain lands there.
    c.SetPosition({4, -1, 7});
    EXPECT_TRUE(Vec3Near(c.position(), {4, -1, 7}));
}

TEST_F(Transforms, SetParentKeepsTheWorldPoseOrTheLocalOneAsAsked) {
    SceneObject& other = world.CreateObject("other");
    Transform& o = other.transform();
    o.SetLocalPosition({5, 0, 0});
    o.SetLocalRotation(AngleAxis(90.f, kVec3Up));
    o.SetLocalScale({2, 2, 2});
    p.SetLocalPosition({0, 1, 0});
    c.SetLocalPosition({1, 0, 0});
    c.SetLocalScale({3, 3, 3});

    const Vec3 worldBefore = c.position();
    const Quat rotationBefore = c.rotation();
    c.SetParent(&o, true);
    EXPECT_EQ(&child.parent()->transform(), &o);
    EXPECT_TRUE(Vec3Near(c.position(), worldBefore));
    EXPECT_TRUE(SameRotation(c.rotation(), rotationBefore));
    EXPECT_TRUE(Vec3Near(c.lossyScale(), {3, 3, 3}));

    // Keeping the local values instead: the same local pose under the new parent.
    const Vec3 local = c.localPosition();
    c.SetParent(&p, false);
    EXPECT_TRUE(Vec3Near(c.localPosition(), local));
    EXPECT_TRUE(Vec3Near(c.position(), p.TransformPoint(local)));

    // Becoming a root keeps the world pose too.
    const Vec3 worldUnderP = c.position();
    c.SetParent(nullptr, true);
    EXPECT_EQ(child.parent(), nullptr);
    EXPECT_TRUE(Vec3Near(c.localPosition(), worldUnderP));
}

TEST_F(Transforms, AChangeAboveReachesEveryCachedDescendant) {
    SceneObject& sibling = grand.CreateChild("sibling");
    c.SetLocalPosition({0, 0, 1});
    // Read once so every matrix on the way is cached.
    ASSERT_TRUE(Vec3Near(c.position(), {0, 0, 1}));
    const uint32_t childVersion = c.version();
    const uint32_t siblingVersion = sibling.transform().version();
    const uint32_t grandVersion = g.version();

    p.SetLocalPosition({0, 5, 0});
    EXPECT_TRUE(Vec3Near(c.position(), {0, 5, 1}));
    EXPECT_NE(c.version(), childVersion);
    EXPECT_EQ(sibling.transform().version(), siblingVersion) << "not under the change";
    EXPECT_EQ(g.version(), grandVersion) << "above the change";

    g.SetLocalRotation(AngleAxis(180.f, kVec3Up));
    EXPECT_TRUE(Vec3Near(c.position(), {0, 5, -1}));
    EXPECT_TRUE(Vec3Near(Vec3(c.localToWorldMatrix()[3]), {0, 5, -1}));
    EXPECT_NE(sibling.transform().version(), siblingVersion);

    // The world rotation and lossy scale are cached too: read them, change
    // something above, and they follow; so they do across a re-parent.
    const Quat turned = c.rotation();
    const Vec3 scaled = c.lossyScale();
    p.SetLocalRotation(p.localRotation() * AngleAxis(90.f, kVec3Forward));
    EXPECT_TRUE(SameRotation(c.rotation(), turned * AngleAxis(90.f, kVec3Forward)));
    g.SetLocalScale(g.localScale() * 2.f);
    EXPECT_TRUE(Vec3Near(c.lossyScale(), scaled * 2.f));
    c.SetParent(&sibling.transform(), false);
    EXPECT_TRUE(SameRotation(c.rotation(), g.rotation() * c.localRotation()));
    EXPECT_TRUE(Vec3Near(c.lossyScale(), g.lossyScale() * c.localScale()));
}

struct Motion {
    const char* what;
    std::function<void(Transform&)> move;
    Vec3 position;
    Vec3 forward;
};

TEST_F(Transforms, MovingAndTurningHelpers) {
    // Each starts from (1, 0, 0) turned 90 degrees about y (facing +x).
    const std::vector<Motion> cases = {
        {"translate in own axes",
         [](Transform& t) {
             t.Translate({0, 0, 2});
         },
         {3, 0, 0},
         {1, 0, 0}},
        {"translate in world axes",
         [](Transform& t) {
             t.Translate({0, 0, 2}, Space::World);
         },
         {1, 0, 2},
         {1, 0, 0}},
        {"rotate in own axes",
         [](Transform& t) {
             t.Rotate({0, 90, 0});
         },
         {1, 0, 0},
         {0, 0, -1}},
        {"rotate around the origin",
         [](Transform& t) { t.RotateAround(Vec3(0.f), kVec3Up, 90.f); },
         {0, 0, -1},
         {0, 0, -1}},
        {"look at a point",
         [](Transform& t) {
             t.LookAt({1, 0, 5});
         },
         {1, 0, 0},
         {0, 0, 1}},
        {"look at itself changes nothing",
         [](Transform& t) {
             t.LookAt({1, 0, 0});
         },
         {1, 0, 0},
         {1, 0, 0}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        c.SetParent(nullptr, false);
        c.SetLocalPosition({1, 0, 0});
        c.SetLocalRotation(AngleAxis(90.f, kVec3Up));
        ASSERT_TRUE(Vec3Near(c.forward(), {1, 0, 0}));
        k.move(c);
        EXPECT_TRUE(Vec3Near(c.position(), k.position));
        EXPECT_TRUE(Vec3Near(c.forward(), k.forward));
    }
}

}  // namespace
}  // namespace engine
