// The run manager: one in service across scene loads, its first-frame
// vibration flag and its shortcuts between screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "game/core/event_dispatcher.h"
#include "game/core/game_data.h"
#include "game/run/game_manager.h"

namespace {

using Observer::Callback;
using Observer::EventDispatcher;
using Observer::EventID;

// A play-scene component that, like most of them, takes the manager as it is
// created; and notes whether its own object ever reached a first frame.
class ManagerUser : public engine::Behaviour {
  public:
    // Static, because scene loads create and destroy these components where the test holds no
    // pointer to them. The list and the count outlive any one world.
    static inline std::vector<GameManager*> seen;
    static inline int firstFrames = 0;

  protected:
    // Runs while the component is being created, so the pointer noted is the manager in service at
    // that moment, not one looked up later.
    void OnCreate() override { seen.push_back(GameManager::instance.Get()); }
    void OnFirstFrame() override { ++firstFrames; }
};

class GameManagerTest : public ::testing::Test {
  protected:
    // The statics carry over from one test to the next, so both are cleared before each test
    // builds anything.
    void SetUp() override {
        ManagerUser::seen.clear();
        ManagerUser::firstFrames = 0;
    }
    GameManager& MakeManager() {
        return world.CreateObject("GameManager").AddComponent<GameManager>();
    }
    engine::World world;
};

using GameManagerLifecycle = GameManagerTest;

// No frame is stepped here: the manager has put itself in service and moved to the persistent
// scene by the time AddComponent returns.
TEST_F(GameManagerLifecycle, StartsAtSpeedFifteenAndKeepsItselfAcrossScenes) {
    GameManager& manager = MakeManager();
    EXPECT_EQ(manager.speed, 15);
    EXPECT_EQ(GameManager::instance.Get(), &manager);
    EXPECT_EQ(&manager.gameObject().scene(), &world.persistentScene());
}

TEST_F(GameManagerLifecycle, ASceneCopyIsGoneBeforeItsFirstFrameAndTheSceneUsesTheOneInService) {
    world.AddSceneToBuild("Home", [](engine::Scene& s) {
        s.CreateObject("GameManager").AddComponent<GameManager>();
    });
    world.AddSceneToBuild("1", [](engine::Scene& s) {
        engine::SceneObject& copy = s.CreateObject("GameManager");
        // Speed 99 differs from the default 15 and from the 40 set below, so the last checks show
        // whose fields survived.
        copy.AddComponent<GameManager>().speed = 99;
        copy.AddComponent<ManagerUser>();  // rides on the copy: must never start
        s.CreateObject("Player").AddComponent<ManagerUser>();
    });
    // LoadSceneNow finishes before it returns, so the manager in service can be read at once,
    // without a step.
    ASSERT_TRUE(world.LoadSceneNow("Home"));
    GameManager* inService = GameManager::instance.Get();
    ASSERT_NE(inService, nullptr);
    inService->songNameNArtist = "Neon Road - The Band";
    inService->LevelIndex = 0;
    inService->speed = 40;

    ASSERT_TRUE(world.LoadScene("1"));
    // The first step ends with the load; the second gives the new scene's objects their first
    // frame, which the count below needs.
    world.Step();
    world.Step();

    EXPECT_EQ(GameManager::instance.Get(), inService);
    // A count of one means the copy was destroyed, not merely passed over while it stayed in the
    // scene.
    EXPECT_EQ(world.FindObjectsOfType<GameManager>(true).size(), 1u);
    // The component riding on the copy gets no hooks at all once the copy is gone.
    ASSERT_EQ(ManagerUser::seen.size(), 1u);
    for (GameManager* m : ManagerUser::seen) EXPECT_EQ(m, inService);
    EXPECT_EQ(ManagerUser::firstFrames, 1) << "only the player's component reaches its first frame";
    EXPECT_EQ(inService->speed, 40);
    EXPECT_EQ(inService->songNameNArtist, "Neon Road - The Band");
}

TEST_F(GameManagerLifecycle, VibrationFollowsTheStoredSettingOnTheFirstFrame) {
    struct Case {
        int stored;
        bool expected;
    };
    // Only a stored 1 turns vibration on; the 2 shows that other nonzero values count as off.
    for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}}) {
        // Each case gets its own world and manager, because a manager has its first frame only
        // once.
        engine::World local;
        GameManager& manager = local.CreateObject("GameManager").AddComponent<GameManager>();
        // Starts at the opposite of the expected value, so a manager that never wrote the flag
        // would fail every case.
        manager.isVibrate = !c.expected;
        // Written after creation: the manager reads it on its first frame.
        GameData::VibrateData(c.stored);
        local.Step();
        EXPECT_EQ(manager.isVibrate, c.expected) << "stored " << c.stored;
    }
}

using GameManagerShortcuts = GameManagerTest;

TEST_F(GameManagerShortcuts, ReplayAndHomeReplaceTheSceneAndKeepTheFields) {
    world.AddSceneToBuild("Boot", nullptr);
    world.AddSceneToBuild("Home", nullptr);
    world.AddSceneToBuild("1", nullptr);
    GameManager& manager = MakeManager();
    manager.bonusCoin = 12;

    // ReplayLevel takes the name of the scene to load and only asks for the load, so the old scene
    // is still active when it returns.
    manager.ReplayLevel("1");
    EXPECT_EQ(world.activeScene().name(), "Untitled") << "the load happens at the end of the frame";
    world.Step();
    EXPECT_EQ(world.activeScene().name(), "1");

    manager.LoadHomeScene();
    world.Step();
    EXPECT_EQ(world.activeScene().name(), "Home");
    // After two scene replacements the same manager is in service with its 12 bonus coins, because
    // it lives in the persistent scene.
    EXPECT_EQ(GameManager::instance.Get(), &manager);
    EXPECT_EQ(manager.bonusCoin, 12);
}

// The callback is counted right after the call, then again three frames later, to rule out a
// second, delayed run. A null callback has to be accepted too.
TEST_F(GameManagerShortcuts, ShowAdsFullRunsItsCallbackOnceBeforeReturning) {
    GameManager& manager = MakeManager();
    int calls = 0;
    manager.ShowAdsFull([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    world.RunFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_NO_THROW(manager.ShowAdsFull(nullptr));
}

// Records the order of the continue events.
class ContinueListener : public engine::Behaviour {
  public:
    std::vector<EventID> heard;
    void OnContinue() { heard.push_back(EventID::ContinueCheckPoint); }
    void OnReset() { heard.push_back(EventID::ResetPosAfterRevive); }
};

// Both events are posted before watchAdsContinue returns: the order is checked without stepping a
// frame.
TEST_F(GameManagerShortcuts, WatchAdsContinuePostsContinueThenResetAndSkipsItsCallback) {
    GameManager& manager = MakeManager();
    auto& player = world.CreateObject("Player").AddComponent<ContinueListener>();
    // Registered in the opposite order, so the order heard is the order posted.
    EventDispatcher::Instance().RegisterListener(
        EventID::ResetPosAfterRevive, Callback::Bind(&player, &ContinueListener::OnReset));
    EventDispatcher::Instance().RegisterListener(
        EventID::ContinueCheckPoint, Callback::Bind(&player, &ContinueListener::OnContinue));
    bool ran = false;

    manager.watchAdsContinue([&] { ran = true; });

    EXPECT_EQ(player.heard,
              (std::vector<EventID>{EventID::ContinueCheckPoint, EventID::ResetPosAfterRevive}));
    // The callback passed in is not run; the posted events are the only way listeners learn of the
    // continue.
    EXPECT_FALSE(ran);
}

}  // namespace
