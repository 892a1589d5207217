// Coin spawn points, on the SpawnScene fixture (track_spawn_fixture.h): they
// wait for the trigger whatever their settings and switch off half a second
// after; a lone coin stands at the point on its own, a coin holder reused
// after a hit is whole again in its new colour and speed, and both kinds
// take their template's own rotation on every spawn.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/math/quaternion.h"
#include "engine/pool/object_pool.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/store.h"
#include "game/core/stored_keys.h"
#include "game/run/ball_coin_controller.h"
#include "game/run/spawn_coin.h"
#include "game/run/speed_controller.h"
#include "track_spawn_fixture.h"

namespace {

using namespace track_spawn_fixture;

// --- SpawnCoin ----------------------------------------------------------------

TEST(TrackSpawnCoin, NeverSpawnsBeforeTheTriggerWhateverItsSettings) {
    for (bool oneCoin : {false, true}) {
        SCOPED_TRACE(::testing::Message() << "oneCoin " << oneCoin);
        SpawnScene s;
        SpawnCoin& point = s.CoinPoint({0.f, 0.f, 20.f});
        point.oneCoin = oneCoin;
        point.hasChangeSpeed = true;
        s.Advance(2.f);
        EXPECT_EQ(s.pool().LiveCount(s.coin), 0);
        EXPECT_EQ(s.pool().LiveCount(s.holder), 0);
        EXPECT_TRUE(point.gameObject().activeSelf());

        s.Enter(point);
        EXPECT_EQ(s.pool().LiveCount(oneCoin ? s.coin : s.holder), 1);
        EXPECT_EQ(s.pool().LiveCount(oneCoin ? s.holder : s.coin), 0);
        // Switched off 0.5 s after the spawn.
        s.Advance(0.44f);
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
                if (root.name == recipe->name && root.activeSelf()) copy = &root;
            }
            ASSERT_NE(copy, nullptr);
            if (life == 0) first = copy;
            if (life == 1) {
                EXPECT_EQ(copy, first.Get()) << "the second spawn reuses the copy";
            }
            const engine::Quat got = copy->transform().rotation();
            EXPECT_NEAR(std::abs(glm::dot(got, recipe->rotation)), 1.f, 1e-5f) << "life " << life;
            // Spun in play (the coin turns), then given back by the despawner.
            copy->transform().SetRotation(engine::AngleAxis(33.f, Vec3(0.f, 0.f, 1.f)));
            s.pool().GiveBack(*copy);
        }
    }
}

}  // namespace
