// Whole runs of the play scene, built from charts the way the game builds
// them and played through the harness the way a player plays: taps on the
// HUD, a finger dragged sideways, frames going by.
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

using Observer::EventID;

namespace {

constexpr float kFrame = 1.f / 60.f;

Chart TestChart() {
    std::string error;
    std::optional<Chart> c = Chart::Load("test", error);
    EXPECT_TRUE(c) << error;
    return c ? *c : Chart{};
}

using test_levels::Group;
using test_levels::Level;

// A ball spawn point by name ("S3" stands for the chart's spawn 3), asleep or awake.
SpawnBall* Spawner(RunHarness& run, const std::string& name) {
    for (SpawnBall* s : run.world().FindObjectsOfType<SpawnBall>(true))
        if (s->gameObject().name == name) return s;
    return nullptr;
}

// The group a ball spawn point put on the road last.
ColorBallController* GroupOf(RunHarness& run, const std::string& spawnPoint) {
    SpawnBall* s = Spawner(run, spawnPoint);
    return s ? s->ColorBalls.Get() : nullptr;
}

void Start(RunHarness& run) {
    run.Load();
    run.RunFor(0.5f);
    run.TapFirstTap();
}

TEST(RunScenario, TheTestLevelPlayedThroughIsWon) {
    RunHarness run(TestChart());
    run.Load();
    run.RunFor(0.5f);
    const int coinsBefore = run.StoredCoins();
    run.TapFirstTap();
    run.SetAutopilot(true);

    double finishAt = -1.0;
    float cameraYAtFinish = 0.f;
    ASSERT_TRUE(run.RunUntil(
        [&] {
            if (finishAt < 0.0 && run.manager().speed == DragPlayer::kFinishSpeed) {
                finishAt = run.Now();
                cameraYAtFinish = run.CameraPosition().y;
                EXPECT_FALSE(run.ColliderOn());
            }
            return run.Count(EventID::WinGame) > 0;
        },
        60.f))
        << "no win; failures: " << run.player().retryTime << ", ball at z " << run.RigPosition().z;
    EXPECT_EQ(run.player().retryTime, 0);
    ASSERT_GT(finishAt, 0.0);
    EXPECT_NEAR(*run.TimeOf(EventID::WinGame) - finishAt, 1.5, 2 * kFrame);
    EXPECT_GT(run.CameraPosition().y, cameraYAtFinish + 5.f);
    EXPECT_EQ(run.BonusCoin(), run.StoredCoins() - coinsBefore);
    EXPECT_GT(run.BonusCoin(), 15);
    EXPECT_EQ(run.player().starInThisLvl, 3);
    // The two moving balls of another colour were passed, unhit.
    EXPECT_EQ(run.Count(EventID::TextMiss), 2);
    run.RunFor(0.4f);
    EXPECT_TRUE(RunHarness::Shown(run.hud().winPanel.Get()));
    EXPECT_EQ(run.hud().winPanelTrf->anchoredPosition(), engine::Vec2(0.f));
    EXPECT_FALSE(RunHarness::Shown(run.hud().losePanel.Get()));
}

}  // namespace

TEST(RunScenario, AWrongColourOffersOneContinueAndTheSecondEndsTheRun) {
    RunHarness run(Level({Group(100.f, -3.f, 0.f, 3.f), Group(160.f, 3.f, 0.f, -3.f)}));
    Start(run);

    ASSERT_TRUE(run.RunUntil([&] { return run.Count(EventID::CamShaking) == 1; }, 20.f));
    const double failedAt = *run.TimeOf(EventID::CamShaking);
    ColorBallController* group = GroupOf(run, "S0");
    ASSERT_TRUE(group);
    EXPECT_FALSE(group->blue->activeSelf());
    EXPECT_FALSE(run.player().playerMeshRender->enabled());

    ASSERT_TRUE(run.RunUntil([&] { return run.Count(EventID::CountDown) == 1; }, 2.f));
    EXPECT_NEAR(*run.TimeOf(EventID::CountDown) - failedAt, 0.95, 2 * kFrame);
    EXPECT_TRUE(RunHarness::Shown(run.hud().countdownPanel.Get()));
    EXPECT_FALSE(run.manager().showRate);
    const engine::Vec3 stopped = run.RigPosition();
    run.RunFor(1.f);
    EXPECT_EQ(run.RigPosition(), stopped);

    run.TapContinue();
    const engine::Vec3 back = run.RigPosition();
    EXPECT_FLOAT_EQ(back.z, stopped.z - 12.f);
    EXPECT_FLOAT_EQ(back.x, stopped.x);
    EXPECT_FLOAT_EQ(back.y, stopped.y);
    EXPECT_FALSE(run.ColliderOn());
    EXPECT_TRUE(run.player().playerMeshRender->enabled());
    EXPECT_EQ(run.BallColor(), "Red");
    EXPECT_TRUE(RunHarness::Shown(run.hud().firstTapBtn.Get()));
    EXPECT_FALSE(RunHarness::Shown(run.hud().countdownPanel.Get()));
    // Off for a tenth of a second: five frames later still off, then on.
    run.Step(5);
    EXPECT_FALSE(run.ColliderOn());
    run.Step(2);
    EXPECT_TRUE(run.ColliderOn());
    // The rig waits for the next tap.
    run.RunFor(1.f);
    EXPECT_EQ(run.RigPosition(), back);
    EXPECT_FALSE(run.movement().moveForward);
    EXPECT_EQ(run.hud().losePanelTrf->anchoredPosition(), engine::Vec2(-1000.f, 1000.f));

    run.TapFirstTap();
    ASSERT_TRUE(run.RunUntil([&] { return run.Count(EventID::CamShaking) == 2; }, 20.f));
    const double secondAt = *run.TimeOf(EventID::CamShaking, 1);
    ASSERT_TRUE(run.RunUntil([&] { return run.Count(EventID::LoseGame) == 1; }, 2.f));
    EXPECT_NEAR(*run.TimeOf(EventID::LoseGame) - secondAt, 0.95, 2 * kFrame);
    run.RunFor(0.5f);
    EXPECT_EQ(run.Count(EventID::CountDown), 1);
    EXPECT_EQ(run.player().retryTime, 2);
    EXPECT_TRUE(run.manager().showRate);
    EXPECT_TRUE(RunHarness::Shown(run.hud().losePanel.Get()));
    EXPECT_FALSE(RunHarness::Shown(run.hud().countdownPanel.Get()));
    EXPECT_EQ(run.hud().losePanelTrf->anchoredPosition(), engine::Vec2(0.f));
}

TEST(RunScenario, AColourPlaneSwitchesWhichBallsScore) {
    RunHarness run(Level(
        {Group(90.f, 0.f, -3.f, 3.f), Group(130.f, -3.f, 0.f, 3.f), Group(160.f, 0.f, 3.f, -3.f)},
        {{110.f, ChartColour::Blue, 15, "Blue!"}}));
    Start(run);
    ASSERT_TRUE(run.RunUntil([&] { return run.RigPosition().z > 100.f; }, 20.f));
    EXPECT_EQ(run.BonusCoin(), 1);
    EXPECT_EQ(run.BallColor(), "Red");
    ASSERT_TRUE(run.RunUntil([&] { return run.RigPosition().z > 120.f; }, 5.f));
    EXPECT_EQ(run.BallColor(), "Blue");
    EXPECT_EQ(engine::ToColor32(run.player().playerMeshRender->material().color()),
              run.manager().blue);
    // The plane's text pops up.
    engine::SceneObject& anchor = *run.hud().MissTxtTrf;
    ASSERT_GT(anchor.childCount(), 0u);
    EXPECT_EQ(anchor.child(0).GetComponent<engine::Text>()->text, "Blue!");
    ASSERT_TRUE(run.RunUntil([&] { return run.RigPosition().z > 140.f; }, 5.f));
    EXPECT_EQ(run.BonusCoin(), 2);
    EXPECT_EQ(run.Count(EventID::CamShaking), 0);
    // A red ball fails a blue player.
    ASSERT_TRUE(run.RunUntil([&] { return run.Count(EventID::CamShaking) == 1; }, 5.f));
    EXPECT_EQ(run.BonusCoin(), 2);
    EXPECT_FALSE(GroupOf(run, "S2")->red->activeSelf());
}

struct StarCase {
    int stored;
    int levelIndex;
    std::vector<int> storedAfterEachStar;
    bool noMoreStars;
};

class RunStars : public ::testing::TestWithParam<StarCase> {};

TEST_P(RunStars, LightTheHudAndKeepTheBestCount) {
    const StarCase& c = GetParam();
    RunHarness run(Level({}, {}, 300.f), 7, c.levelIndex);
    const std::string key = "Star" + std::to_string(c.levelIndex);
    run.world().store().SetInt(key, c.stored);
    engine::LogCapture log;
    Start(run);
    for (size_t i = 0; i < c.storedAfterEachStar.size(); ++i) {
        const float starZ = 270.f + 10.f * float(i);
        ASSERT_TRUE(run.RunUntil([&] { return run.player().starInThisLvl == int(i) + 1; }, 40.f))
            << "star " << i;
        EXPECT_EQ(run.world().store().GetInt(key, 0), c.storedAfterEachStar[i])
            << "after star " << i;
        EXPECT_LT(run.RigPosition().z, starZ);
        // The image lights 0.6 s after the star point.
        run.RunFor(0.55f);
        EXPECT_NE(run.hud().starOff[i]->sprite, run.hud().starOn);
        run.RunFor(0.1f);
        EXPECT_EQ(run.hud().starOff[i]->sprite, run.hud().starOn);
    }
    EXPECT_EQ(log.Contains("No more star!!!", engine::LogLevel::Info), c.noMoreStars);
}

INSTANTIATE_TEST_SUITE_P(Stored, RunStars,
                         ::testing::Values(StarCase{3, 2, {3, 3}, true},
                                           StarCase{1, 2, {1, 2}, false},
                                           StarCase{0, 0, {1, 2, 3}, false}));

TEST(RunScenario, TheCountdownRunsFiveDigitsThenOffersNoThanksThenLoses) {
    RunHarness run(Level({Group(90.f, -3.f, 0.f, 3.f)}));
    Start(run);
    ASSERT_TRUE(run.RunUntil([&] { return run.Count(EventID::CountDown) == 1; }, 20.f));
    const double start = *run.TimeOf(EventID::CountDown);
    auto at = [&](double seconds) {
        run.RunUntil([&] { return run.Now() >= start + seconds - 1e-6; }, 10.f);
    };
    struct Moment {
        double time;
        const char* digit;
        bool noThanks;
        bool lost;
    };
    const Moment moments[] = {
        {0.15, "5", false, false}, {1.15, "4", false, false}, {2.15, "3", false, false},
        {2.95, "3", false, false}, {3.05, "3", true, false},  {3.15, "2", true, false},
        {4.15, "1", true, false},  {5.15, "1", true, false},  {5.25, "1", false, true},
    };
    for (const Moment& m : moments) {
        at(m.time);
        EXPECT_EQ(run.hud().countdownText->text, m.digit) << "at " << m.time << " s";
        EXPECT_EQ(RunHarness::Shown(run.hud().noThanks.Get()), m.noThanks)
            << "at " << m.time << " s";
        EXPECT_EQ(RunHarness::Shown(run.hud().losePanel.Get()), m.lost) << "at " << m.time << " s";
        EXPECT_EQ(RunHarness::Shown(run.hud().countdownPanel.Get()), !m.lost)
            << "at " << m.time << " s";
    }
}

TEST(RunScenario, NoThanksShowsTheLosePanelAtOnce) {
    RunHarness run(Level({Group(90.f, -3.f, 0.f, 3.f)}));
    Start(run);
    ASSERT_TRUE(run.RunUntil([&] { return run.Count(EventID::CountDown) == 1; }, 20.f));
    run.RunFor(3.4f);
    run.TapNoThanks();
    EXPECT_TRUE(RunHarness::Shown(run.hud().losePanel.Get()));
    EXPECT_FALSE(RunHarness::Shown(run.hud().countdownPanel.Get()));
}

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
