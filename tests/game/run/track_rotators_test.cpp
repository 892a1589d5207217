// The two rotators: a coin turning on and on, half a turn every `speed`
// seconds, and a portal swinging to ninety degrees and back. Each test makes
// a bare world with one-physics-step frames (SceneryScene::Frames, from
// track_scenery_fixture.h) and reads the turn about z at set times.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/run/rotate_coin.h"
#include "game/run/rotate_portal.h"
#include "track_scenery_fixture.h"

namespace {

using namespace track_scenery_fixture;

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
