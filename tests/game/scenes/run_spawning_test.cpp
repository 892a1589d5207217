// Whole runs of the play scene, looked at for how the level comes and goes
// around the ball: pooled groups coming back whole, the spawn trigger alone
// setting spawn points off, the sky's turn, coin bursts larger than the idle
// coins, two runs alike frame for frame, and far sections asleep until the
// trigger comes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../run_harness.h"
#include "../test_levels.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/run/camera_follow.h"
#include "game/run/coin_manager.h"
#include "game/run/color_ball_controller.h"
#include "game/run/drag_player.h"
#include "game/run/game_manager.h"
#include "game/run/in_game_ui.h"
#include "game/run/movement.h"
#include "game/run/spawn_ball.h"
#include "game/scenes/chart.h"
#include "game/scenes/run_layers.h"
#include "run_scenario_kit.h"

using Observer::EventID;

namespace {

TEST(RunScenario, AHitGroupComesBackFromThePoolShowingAllThreeBalls) {
    std::vector<ChartSpawn> groups;
    for (int i = 0; i < 20; ++i)
        groups.push_back(i % 2 == 0 ? Group(80.f + 12.f * float(i), 0.f, -3.f, 3.f)
                                    : Group(80.f + 12.f * float(i), 0.f, 3.2f, -2.8f));
    RunHarness run(Level(groups));
    Start(run);
    ASSERT_TRUE(run.RunUntil([&] { return run.BonusCoin() == 1; }, 20.f));
    ColorBallController* first = GroupOf(run, "S0");
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->rend1->enabled());

    int reusedBy = -1;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            for (int i = 1; i < 20 && reusedBy < 0; ++i)
                if (GroupOf(run, "S" + std::to_string(i)) == first) reusedBy = i;
            return reusedBy > 0;
        },
        30.f));
    EXPECT_TRUE(first->rend1->enabled());
    EXPECT_TRUE(first->rend2->enabled());
    EXPECT_TRUE(first->rend3->enabled());
    EXPECT_TRUE(first->red->activeSelf() && first->blue->activeSelf() &&
                first->yellow->activeSelf());
    const ChartSpawn& now = groups[size_t(reusedBy)];
    EXPECT_EQ(first->blue->transform().localPosition(), now.b);
    EXPECT_EQ(first->yellow->transform().localPosition(), now.c);
    EXPECT_FLOAT_EQ(first->gameObject().transform().position().z, now.z);
}

TEST(RunScenario, OnlyTheSpawnTriggerSetsASpawnPointOff) {
    // Just past the spawn trigger's start: awake, and left to the trigger.
    RunHarness run(Level({Group(72.f, 0.f, -3.f, 3.f)}));
    run.Load();
    run.Step(2);
    engine::SceneObject& point = Spawner(run, "S0")->gameObject();
    ASSERT_TRUE(point.activeInHierarchy());
    // Something else on the spawn trigger's own layer, in the spawn point.
    engine::SceneObject& probe = run.world().CreateObject("Probe");
    probe.layer = point.GetComponent<engine::Collider>() ? RunLayers::kSpawnTrigger : 0;
    probe.AddComponent<engine::Rigidbody>();
    probe.AddComponent<engine::BoxCollider>().SetSize(engine::Vec3(4.f));
    probe.transform().SetPosition(point.transform().position());
    run.Step(3);
    EXPECT_FALSE(GroupOf(run, "S0"));
    EXPECT_TRUE(point.activeSelf());
    // The ball itself cannot meet a spawn point at all.
    EXPECT_FALSE(
        engine::Physics::layers().GetLayerCollision(run.player().gameObject().layer, point.layer));

    probe.tag = "Spawn";
    // Out of the spawn point for a physics step, and in again.
    probe.transform().SetPosition(point.transform().position() + engine::Vec3(0.f, 0.f, 10.f));
    run.Step(3);
    probe.transform().SetPosition(point.transform().position());
    run.Step(3);
    EXPECT_TRUE(GroupOf(run, "S0"));
    run.RunFor(0.35f);
    EXPECT_FALSE(point.activeSelf());
}

TEST(RunScenario, TheSkyTurnsWhiteAgainEverySixtySeconds) {
    RunHarness run(Level({}));
    run.Load();
    engine::Material& sky = *engine::RenderSettings::Current().skybox;
    const engine::Color tint = engine::ToColor(run.manager().lessBlue);
    for (int minute = 1; minute <= 2; ++minute) {
        run.RunUntil([&] { return run.Now() >= 60.0 * minute - 10.0; }, 70.f);
        sky.SetColor(engine::RenderSettings::kTint, tint);
        run.RunUntil([&] { return run.Now() >= 60.0 * minute - 0.1; }, 70.f);
        EXPECT_TRUE(engine::NearlyEqual(sky.GetColor(engine::RenderSettings::kTint), tint, 1e-3f))
            << minute;
        run.RunUntil([&] { return run.Now() >= 60.0 * minute + 0.25; }, 70.f);
        EXPECT_TRUE(engine::NearlyEqual(sky.GetColor(engine::RenderSettings::kTint),
                                        engine::Color::White(), 1e-3f))
            << minute;
    }
}

TEST(RunScenario, ACoinBurstLargerThanTheIdleCoinsIsCutShort) {
    RunHarness run(Level({}));
    run.Load();
    run.Step(2);
    CoinManager& coins = *run.hud().coinManager2;
    const size_t idle = coins.coinsQueue.size();
    ASSERT_EQ(idle, 10u);
    auto flying = [&] {
        int n = 0;
        for (size_t i = 0; i < coins.gameObject().childCount(); ++i)
            n += coins.gameObject().child(i).activeSelf();
        return n;
    };
    const engine::Vec3 from = run.hud().collectedCoinPos->transform().position();
    coins.AddCoins(from, 15);
    EXPECT_EQ(flying(), 10);
    EXPECT_TRUE(coins.coinsQueue.empty());
    coins.AddCoins(from, 3);
    EXPECT_EQ(flying(), 10);
    run.RunFor(1.3f);
    EXPECT_EQ(flying(), 0);
    EXPECT_EQ(coins.coinsQueue.size(), idle);
    // They land on the coin counter.
    const engine::Vec3 icon = run.hud().gameObject().Find("CoinIcon")->transform().position();
    EXPECT_NEAR(coins.targetPosition.x, icon.x, 0.5f);
    EXPECT_NEAR(coins.targetPosition.y, icon.y, 0.5f);
}

TEST(RunScenario, TwoRunsWithTheSameSeedAndFingerAreTheSameFrameForFrame) {
    auto play = [] {
        RunHarness run(TestChart(), 99);
        run.Load();
        run.RunFor(0.5f);
        run.TapFirstTap();
        run.SetAutopilot(true);
        std::vector<uint64_t> hashes;
        for (int frame = 0; frame < 60 * 20; ++frame) {
            run.Step();
            hashes.push_back(run.StateHash());
        }
        return hashes;
    };
    const std::vector<uint64_t> first = play();
    const std::vector<uint64_t> second = play();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i], second[i]) << "frame " << i;
}

TEST(RunScenario, FarPartsOfTheLevelSleepUntilTheSpawnTriggerComes) {
    std::vector<ChartSpawn> groups;
    for (int i = 0; i < 8; ++i) groups.push_back(Group(80.f + 30.f * float(i), 0.f, -3.f, 3.f));
    RunHarness run(Level(groups));
    Start(run);
    engine::SceneObject& far = Spawner(run, "S5")->gameObject();  // at z 230
    EXPECT_FALSE(far.activeInHierarchy());
    // Awake before the spawn trigger (70 ahead of the ball) reaches it, so it
    // spawns just as if it had been there all along.
    ASSERT_TRUE(run.RunUntil([&] { return far.activeInHierarchy(); }, 30.f));
    EXPECT_LT(run.RigPosition().z + 70.f, 230.f);
    ASSERT_TRUE(run.RunUntil([&] { return GroupOf(run, "S5") != nullptr; }, 5.f));
    EXPECT_NEAR(run.RigPosition().z + 70.f, 230.f, 1.5f);
    // Asleep again once the despawner has left it behind.
    ASSERT_TRUE(run.RunUntil([&] { return run.RigPosition().z > 320.f; }, 30.f));
    EXPECT_FALSE(far.activeInHierarchy());
    EXPECT_EQ(run.BonusCoin(), 8);
}

}  // namespace
