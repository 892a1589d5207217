// The play scene as built: the services it stands on, the scenes it adds to
// the build list, and the one rule every template must keep: whatever the ball
// can touch carries a tag the ball's rules know, with what that tag needs.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/render_settings.h"
#include "game/core/game_data.h"
#include "game/core/sound_manager.h"
#include "game/music/game_effects.h"
#include "game/run/change_color_plane.h"
#include "game/run/drag_player.h"
#include "game/run/game_manager.h"
#include "game/run/in_game_ui.h"
#include "game/run/moving_ball_c.h"
#include "game/run/spawn_ball.h"
#include "game/run/speed_controller.h"
#include "game/scenes/game_build_list.h"
#include "game/scenes/play_scene.h"
#include "game/scenes/run_layers.h"
#include "game/scenes/run_services.h"
#include "game/scenes/run_templates.h"

namespace {

// Builds the play scene's parts in bare worlds, without the run harness, and checks how they are
// wired. The services are asked for twice with a scene change between, and must be the same
// objects both times. The chart index is registered twice and its first scene loaded to count what
// the chart put there. The last test copies the templates one by one and uses the physics layer
// table to find which colliders the ball can meet, so it depends on the layers being applied
// first.
TEST(RunServices, AreMadeOnceInTheBootsOrderAndOutliveScenes) {
    engine::World world;
    engine::LogCapture log;
    const RunServices first = EnsureRunServices(world);
    ASSERT_TRUE(first.manager && first.data && first.sound);
    // The data store's first-launch step found the run manager in service.
    EXPECT_FALSE(log.Contains("before the GameManager", engine::LogLevel::Error));
    // In a new world the music setting reads 1 once the services exist, with nothing in the test
    // having stored it.
    EXPECT_EQ(GameData::MusicData(), 1);
    // One clip for each effect, and the loop below wants each to have some length, so an effect
    // that failed to render shows up here.
    ASSERT_EQ(first.sound->listSound.size(), size_t(music::GameEffects::kCount));
    for (const auto& clip : first.sound->listSound) EXPECT_TRUE(clip && clip->length() > 0.f);
    ASSERT_TRUE(first.sound->music && first.sound->music->clip());
    EXPECT_GT(first.sound->music->clip()->length(), 30.f);
    // Compared as 8-bit colours, so float rounding in the conversion from hex cannot matter.
    EXPECT_EQ(first.manager->red, engine::ToColor32(*engine::FromHex("#FF3B5C")));

    // A scene with nothing of the run in it: if the services belonged to a scene, the second call
    // would have to make new ones.
    world.AddSceneToBuild("Other", [](engine::Scene& s) { s.CreateObject("Thing"); });
    world.LoadSceneNow("Other");
    world.Step();
    const RunServices again = EnsureRunServices(world);
    EXPECT_EQ(again.manager, first.manager);
    EXPECT_EQ(again.data, first.data);
    EXPECT_EQ(again.sound, first.sound);
    // Equal pointers alone would not reveal a spare manager left in the world, so the managers are
    // counted too.
    EXPECT_EQ(world.FindObjectsOfType<GameManager>().size(), 1u);
}

TEST(PlayScenes, TheChartIndexBecomesScenesOneTwoThree) {
    engine::World world;
    const std::vector<std::string> names = GameBuildList::RegisterPlayScenes(world);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0], "test");
    // Scenes are named from 1 while build indices start at 0, so the first chart, "test", is scene
    // "1" at index 0.
    EXPECT_EQ(world.BuildIndexOf("1"), 0);
    // Registering again adds nothing.
    GameBuildList::RegisterPlayScenes(world);
    // As many scenes as charts: this catches duplicates from the second call as well as a chart
    // that was skipped.
    EXPECT_EQ(world.sceneCountInBuild(), int(names.size()));

    ASSERT_TRUE(world.LoadSceneNow("1"));
    world.Step();
    ASSERT_TRUE(DragPlayer::instance);
    ASSERT_TRUE(InGameUI::instance);
    // Eleven groups and three moving balls.
    EXPECT_EQ(world.FindObjectsOfType<SpawnBall>(true).size(), 14u);
    EXPECT_EQ(world.FindObjectsOfType<ChangeColorPlane>(true).size(), 3u);
    // The scene tints a sky of its own, not the shared resource.
    EXPECT_NE(engine::RenderSettings::Current().skybox,
              engine::Resources::Load<engine::Material>("Sky"));
}

// Every collider of a template copy that the ball's layer meets.
std::vector<engine::Collider*> TouchableBy(const engine::SceneObject& root, int ballLayer) {
    std::vector<engine::Collider*> out;
    // Inactive children are included, so a part that starts hidden and is switched on later must
    // keep the rule as well.
    for (engine::Collider* c : root.GetComponentsInChildren<engine::Collider>(true))
        if (engine::Physics::layers().GetLayerCollision(ballLayer, c->gameObject().layer))
            out.push_back(c);
    return out;
}

TEST(RunTemplateRules, WhatTheBallCanTouchCarriesATagItsRulesKnow) {
    engine::World world;
    // No scene is loaded here, so the test sets the layer table itself. TouchableBy reads that
    // same table, and what it returns depends on it.
    RunLayers::Apply(engine::Physics::layers());
    RunTemplates& t = RunTemplates::Of(world);
    const std::set<std::string> colours = {"Red", "Blue", "Yellow"};
    const std::set<std::string> others = {"ChangeColorPlane", "StarPoint", "FinishPoint",
                                          "MissTxt",          "Coin",      "DecreaseSpeed"};
    int checked = 0;
    // The list is written by hand, so a new template is only held to the rule once it is added
    // here.
    for (const engine::TemplatePtr& tp :
         {t.ballGroup, t.MovingBall(0.f), t.MovingBall(1.f), t.coin, t.coinHolder, t.colorPlane,
          t.starPoint, t.finishPoint, t.speedPad, t.RoadPiece(20.f), t.snow, t.ship, t.swoop,
          t.portal, t.firework, t.camera, t.rig}) {
        engine::World::BuildScope build(world);
        engine::SceneObject& copy = world.Instantiate(*tp);
        for (engine::Collider* c : TouchableBy(copy, RunLayers::kPlayer)) {
            const engine::SceneObject& o = c->gameObject();
            ++checked;
            // The message gives template, object and tag, since the same check runs over many
            // copies.
            ASSERT_TRUE(colours.count(o.tag) || others.count(o.tag))
                << tp->name << "/" << o.name << " tag " << o.tag;
            // Balls, coins and speed pads need one of these two components on the very object that
            // has the collider; one on a parent would not satisfy the check.
            if (colours.count(o.tag) || o.tag == "Coin" || o.tag == "DecreaseSpeed") {
                EXPECT_TRUE(o.GetComponent<SpeedController>() || o.GetComponent<MovingBallC>())
                    << tp->name << "/" << o.name;
            }
            if (o.tag == "ChangeColorPlane") {
                EXPECT_TRUE(o.GetComponent<ChangeColorPlane>()) << tp->name;
            }
        }
    }
    // Keeps the loop from passing empty: if the layer table let the ball meet nothing, no collider
    // would be checked and the test would still succeed.
    EXPECT_GT(checked, 10);
    // Spawn points meet the spawn trigger alone; the despawner's handles the despawner alone.
    const engine::PhysicsLayers& layers = engine::Physics::layers();
    // Goes through the full row of each layer, so it demands the one wanted pair and also refuses
    // every other, the ball's layer included.
    for (int layer = 0; layer < engine::PhysicsLayers::kCount; ++layer) {
        EXPECT_EQ(layers.GetLayerCollision(RunLayers::kSpawnPoint, layer),
                  layer == RunLayers::kSpawnTrigger)
            << layer;
        EXPECT_EQ(layers.GetLayerCollision(RunLayers::kDespawnable, layer),
                  layer == RunLayers::kDespawner)
            << layer;
    }
}

}  // namespace
