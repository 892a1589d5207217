// Scene loads: replacement at the end of the frame, survivors, background
// loads and their progress, unknown names.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"

namespace engine {
namespace {

struct Marker : Behaviour {
    int* destroyed = nullptr;
    void OnDestroy() override {
        if (destroyed) ++*destroyed;
    }
};

struct Scenes : ::testing::Test {
    // Registration order gives the build index: Boot is 0 and Home is 1, which the tests below
    // rely on when they load by number.
    void SetUp() override {
        world.AddSceneToBuild("Boot", [](Scene& s) { s.CreateObject("boot-thing"); });
        world.AddSceneToBuild("Home", [](Scene& s) { s.CreateObject("home-thing"); });
        world.LoadSceneNow("Boot");
    }
    int destroyed = 0;  // outlives the world: survivors die with it
    World world;
};

TEST_F(Scenes, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
    auto& keeper = world.CreateObject("keeper");
    keeper.AddComponent<Marker>().destroyed = &destroyed;
    world.KeepAcrossScenes(keeper);
    auto& local = world.CreateObject("local");
    local.AddComponent<Marker>().destroyed = &destroyed;
    Ref<SceneObject> localRef(local), keeperRef(keeper);

    ASSERT_TRUE(SceneManager::LoadScene("Home"));
    EXPECT_EQ(world.activeScene().name(), "Boot");  // nothing changes before the frame ends
    world.Step();
    EXPECT_EQ(world.activeScene().name(), "Home");
    EXPECT_EQ(world.activeScene().buildIndex(), 1);
    EXPECT_NE(world.activeScene().Find("home-thing"), nullptr);
    EXPECT_FALSE(localRef);
    EXPECT_TRUE(keeperRef);
    // The one is local's marker; a lost keeper would make it 2.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(world.FindObjectsOfType<Marker>().size(), 1u);
}

TEST_F(Scenes, BackgroundLoadReportsProgressUpToPointNineThenFinishesOneFrameLater) {
    auto load = SceneManager::LoadSceneAsync(1);
    ASSERT_TRUE(load);
    std::vector<float> seen;
    // Progress is read before each step, so seen ends with the last value before the switch. The
    // cap of 20 turns a load that never finishes into a failed check instead of an endless loop.
    while (!load->isDone() && seen.size() < 20) {
        seen.push_back(load->progress());
        world.Step();
    }
    ASSERT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.f);
    EXPECT_EQ(world.activeScene().name(), "Home");
    ASSERT_GE(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen.front(), 0.f);
    EXPECT_NEAR(seen.back(), 0.9f, 1e-5f);  // one frame at 0.9 before the switch
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    // Progress never reaches 1 while the load is unfinished, so a caller can tell the waiting
    // stage at 0.9 from the end.
    for (float p : seen) EXPECT_LE(p, 0.9f + 1e-5f);
}

TEST_F(Scenes, UnknownSceneLogsAnErrorAndChangesNothing) {
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    // Two scenes are registered, so 7 is past the last index.
    EXPECT_FALSE(SceneManager::LoadScene(7));
    // A load queued by mistake would take effect at the end of this frame, so the scene name is
    // checked after it.
    world.Step();
    EXPECT_EQ(world.activeScene().name(), "Boot");
    EXPECT_TRUE(log.Contains("Nowhere", LogLevel::Error));
}

}  // namespace
}  // namespace engine
