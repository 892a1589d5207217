// Fast bodies are tested along the segment they travelled; placements are not.
#include <gtest/gtest.h>

#include "contact_test_kit.h"

namespace engine {
namespace {

using testkit::ContactScene;
using testkit::Journal;
using testkit::Mover;

// A ball of radius 0.5 rolling at 96 units/s covers 1.92 units a step. The
// targets stand halfway between two of its step positions (z = 9.6 and 11.52),
// 0.96 from each: too far for a plain overlap at either end.
TEST(PhysicsSweep, FastBallNeverPassesThroughSmallTargets) {
    constexpr float kSpeed = 96.f;
    constexpr float kTargetZ = 1.92f * 5.f + 0.96f;
    struct Case {
        const char* what;
        bool box;
        float teleportDistance;
        bool contact;
    };
    const Case cases[] = {
        {"small ball, swept", false, PhysicsWorld::kDefaultTeleportDistance, true},
        {"thin plank, swept", true, PhysicsWorld::kDefaultTeleportDistance, true},
        // The same run with every step counted as a placement: the geometry really
        // does slip between two steps.
        {"small ball, not swept", false, 1.f, false},
        {"thin plank, not swept", true, 1.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContactScene s;
        s.physics().SetTeleportDistance(c.teleportDistance);
        auto& player = s.Ball("player", {0, 0, 0}, 0.5f, true);
        player.AddComponent<Mover>().velocity = {0, 0, kSpeed};
        if (c.box)
            s.Box("target", {0, 0, kTargetZ}, {3, 1, 0.1f});
        else
            s.Ball("target", {0, 0, kTargetZ}, 0.3f);
        s.Steps(12);
        ASSERT_GT(player.transform().position().z, kTargetZ + 5.f);
        EXPECT_EQ(s.Take(), c.contact ? (Journal{"player<target", "target<player"}) : Journal{});
    }
}

// A target that moves fast across a still body's path is swept too (the motion
// that counts is the one between the two).
TEST(PhysicsSweep, BothMotionsCount) {
    ContactScene s;
    auto& player = s.Ball("player", {0, 0, 0}, 0.5f, true);
    player.AddComponent<Mover>().velocity = {0, 0, 50.f};
    // Crossing the road sideways at 200 units/s: 4 units a step.
    auto& crosser = s.Ball("crosser", {-4.f * 6.f - 2.f, 0, 50.f * 0.02f * 7.f}, 0.3f);
    crosser.AddComponent<Mover>().velocity = {200.f, 0, 0};
    s.Steps(12);
    EXPECT_EQ(s.Take(), (Journal{"player<crosser", "crosser<player"}));
}

// Placements: the ball jumps across a target at z = 5 in one step.
TEST(PhysicsSweep, PlacedCollidersDoNotSweep) {
    enum class How { Move, ResetThenMove, Deactivated, ColliderOff };
    struct Case {
        const char* what;
        How how;
        float to;
        float teleportDistance;
        bool contact;
    };
    const Case cases[] = {
        {"moved 10 units: swept", How::Move, 10.f, PhysicsWorld::kDefaultTeleportDistance, true},
        {"moved 10 after ResetSweep", How::ResetThenMove, 10.f,
         PhysicsWorld::kDefaultTeleportDistance, false},
        {"moved 60, past the teleport distance", How::Move, 60.f,
         PhysicsWorld::kDefaultTeleportDistance, false},
        {"moved 60 with a longer teleport distance", How::Move, 60.f, 100.f, true},
        // A pooled object given back and taken again elsewhere, even within one frame.
        {"deactivated, moved, activated", How::Deactivated, 10.f,
         PhysicsWorld::kDefaultTeleportDistance, false},
        // The continue: the ball's collider is off while the rig goes back 12 units.
        {"collider off while moved back", How::ColliderOff, -12.f,
         PhysicsWorld::kDefaultTeleportDistance, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContactScene s;
        s.physics().SetTeleportDistance(c.teleportDistance);
        const float from = c.to < 0.f ? 8.f : 0.f;
        const float targetZ = c.to < 0.f ? 2.f : 5.f;
        auto& player = s.Ball("player", {0, 0, from}, 0.5f, true);
        s.Ball("target", {0, 0, targetZ}, 0.3f);
        s.Steps(2);
        ASSERT_EQ(s.Take(), Journal{});
        auto& collider = *player.GetComponent<SphereCollider>();
        const Vec3 to{0, 0, from + c.to};
        switch (c.how) {
            case How::Move:
                player.transform().SetPosition(to);
                break;
            case How::ResetThenMove:
                collider.ResetSweep();
                player.transform().SetPosition(to);
                break;
            case How::Deactivated:
                player.SetActive(false);
                player.transform().SetPosition(to);
                player.SetActive(true);
                break;
            case How::ColliderOff:
                collider.SetEnabled(false);
                player.transform().SetPosition(to);
                s.Steps(5);
                collider.SetEnabled(true);
                break;
        }
        s.Steps(3);
        EXPECT_EQ(s.Take(), c.contact ? (Journal{"player<target", "target<player"}) : Journal{});
    }
}

}  // namespace
}  // namespace engine
