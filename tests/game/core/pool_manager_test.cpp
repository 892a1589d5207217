// The studio pool manager: pools, hand-outs, returns, and the copies that
// scenes destroy behind its back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "game/core/object_pool_extensions.h"
#include "game/core/pool_manager.h"

namespace {

using engine::LogLevel;
using engine::Ref;
using engine::SceneObject;
using VariRivove::ObjectPoolExtensions;
using VariRivove::PoolManager;
using VariRivove::StartupPool;
using VariRivove::StartupPoolMode;

// Sits on every copy of the test templates and counts its hooks.
class Panel : public engine::Behaviour {
  public:
    // Stays 0 while a copy waits in its pool and becomes 1 when the copy is first activated, which
    // is how the tests see that filling a pool runs no hooks.
    int creates = 0;
    int enables = 0;

  protected:
    void OnCreate() override { ++creates; }
    void OnEnable() override { ++enables; }
};

// Each call gives a separate template, and the pools tell templates apart: filling one for
// "PanelConfirm" leaves "PanelNotice" at zero. The build function runs on the root of every copy,
// so each one carries its own Panel.
engine::TemplatePtr MakeTemplate(std::string name) {
    auto t = std::make_shared<engine::Template>();
    t->name = std::move(name);
    t->build = [](SceneObject& root) { root.AddComponent<Panel>(); };
    return t;
}

class PoolManagerTest : public ::testing::Test {
  protected:
    // Instance() makes a manager when the world has none, so calling this counts as first use and
    // logs the warning for it.
    PoolManager& Manager() { return *PoolManager::Instance(); }
    // Made on demand so that it lands in the scene active at that moment. When that scene ends the
    // Ref empties, and the next call makes a new one.
    SceneObject& Stage() {
        if (!stage) stage = &world.CreateObject("Canvas");
        return *stage;
    }

    // Declared first and therefore destroyed last, after the log, the templates and the stage
    // reference.
    engine::World world;
    engine::LogCapture log;
    engine::TemplatePtr panel = MakeTemplate("PanelConfirm");
    engine::TemplatePtr notice = MakeTemplate("PanelNotice");
    Ref<SceneObject> stage;
};

using PoolManagerPools = PoolManagerTest;

TEST_F(PoolManagerPools, FirstUseMakesAManagerThatSurvivesScenes) {
    // Even a plain count needs the manager, so this call is the first use that creates it and logs
    // the warning.
    EXPECT_EQ(PoolManager::CountAllPooled(), 0);
    EXPECT_TRUE(
        log.Contains("[Singleton] Class VariRivove::PoolManager not found! Create empty instance",
                     LogLevel::Warning));
    EXPECT_EQ(Manager().gameObject().name, "PoolManager");
    // Scene loads leave the persistent scene alone, so the pools live on while the copies handed
    // out into a scene end with it.
    EXPECT_EQ(&Manager().gameObject().scene(), &world.persistentScene());
}

TEST_F(PoolManagerPools, CreatePoolFillsItWithInactiveCopiesUnderTheManager) {
    PoolManager::CreatePool(panel, 3);

    EXPECT_EQ(PoolManager::CountPooled(panel), 3);
    EXPECT_TRUE(panel->activeSelf) << "the template's own state is restored";
    for (const auto& copy : PoolManager::GetPooled(panel)) {
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->parent(), &Manager().gameObject());
        // The copies are made inactive, which holds their hooks back. A filled pool costs no
        // OnCreate until a copy is used.
        EXPECT_EQ(copy->GetComponent<Panel>()->creates, 0) << "no hook runs until it is handed out";
    }
}

TEST_F(PoolManagerPools, SizeZeroOnlyRegistersAndARepeatChangesNothing) {
    ObjectPoolExtensions::CreatePool(panel);  // no size: 0
    EXPECT_EQ(PoolManager::CountPooled(panel), 0);
    // Registered: its copies are now tracked.
    EXPECT_TRUE(PoolManager::IsSpawned(PoolManager::Spawn(panel)));

    PoolManager::CreatePool(notice, 2);
    // The pool already exists, so the 5 is ignored: it is neither topped up to 5 nor raised to 7.
    PoolManager::CreatePool(notice, 5);
    // A null template is passed over without adding a pool.
    PoolManager::CreatePool(nullptr, 5);
    EXPECT_EQ(PoolManager::CountPooled(notice), 2);
    // Idle copies only: two of notice and none of panel, whose single copy was handed out above.
    EXPECT_EQ(PoolManager::CountAllPooled(), 2);
}

using PoolManagerSpawn = PoolManagerTest;

TEST_F(PoolManagerSpawn, APooledCopyIsHandedOutPlacedAndActivatedThenTakenBack) {
    PoolManager::CreatePool(panel, 2);
    // Taken before the spawn, because handing the copy out removes it from the idle list.
    Ref<SceneObject> front = PoolManager::GetPooled(panel).front();
    const engine::Quat turned = engine::Quat(0.f, 0.f, 1.f, 0.f);

    SceneObject* copy = PoolManager::Spawn(panel, &Stage(), engine::Vec3(1.f, 2.f, 3.f), turned);

    ASSERT_EQ(copy, front.Get()) << "the front of the idle list goes first";
    EXPECT_EQ(copy->parent(), &Stage());
    // Position and rotation are applied relative to the new parent, so they must still hold after
    // the copy has moved under the stage.
    EXPECT_EQ(copy->transform().localPosition(), engine::Vec3(1.f, 2.f, 3.f));
    EXPECT_EQ(copy->transform().localRotation(), turned);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_EQ(copy->GetComponent<Panel>()->creates, 1);
    EXPECT_TRUE(PoolManager::IsSpawned(copy));
    // Of the two copies made, one is now out and one is idle; the two counts never include the
    // same copy.
    EXPECT_EQ(PoolManager::CountPooled(panel), 1);
    EXPECT_EQ(PoolManager::CountSpawned(panel), 1);

    PoolManager::Recycle(copy);

    // This line marks a return to a pool. The test for unpooled templates checks that it is absent
    // when Recycle destroys the copy instead.
    EXPECT_TRUE(log.Contains("Recyvle", LogLevel::Info));
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->parent(), &Manager().gameObject());
    EXPECT_FALSE(PoolManager::IsSpawned(copy));
    // Taken from the front and returned to the back, so the copies are used in turn and the one
    // just returned is the last to go out again.
    EXPECT_EQ(PoolManager::GetPooled(panel).back().Get(), copy)
        << "returned copies queue at the back";
    EXPECT_EQ(PoolManager::CountSpawned(panel), 0);
}

TEST_F(PoolManagerSpawn, AnEmptyPoolMakesANewCopyThatKeepsTheTemplatesState) {
    PoolManager::CreatePool(panel, 0);
    // A copy made on the spot takes over the template's inactive state, while one from the idle
    // list is switched on when handed out. Callers that spawn from an inactive template therefore
    // have to activate a new copy themselves.
    panel->activeSelf = false;

    SceneObject* copy = PoolManager::Spawn(panel, &Stage(), engine::Vec3(0.f, 1.f, 0.f));

    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->parent(), &Stage());
    EXPECT_TRUE(PoolManager::IsSpawned(copy));
}

TEST_F(PoolManagerSpawn, IdleCopiesDestroyedMeanwhileAreDroppedAndANewCopyMade) {
    PoolManager::CreatePool(panel, 2);
    // Destroy waits for the end of the frame, so the remaining references stay valid while the
    // loop runs.
    for (const auto& idle : PoolManager::GetPooled(panel)) world.Destroy(*idle);
    world.Step();
    // The dead entries no longer count as idle.
    EXPECT_EQ(PoolManager::CountPooled(panel), 0);

    SceneObject* copy = PoolManager::Spawn(panel, &Stage());

    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_TRUE(PoolManager::IsSpawned(copy));
    PoolManager::Recycle(copy);
    // The list is measured directly, since a count that skips dead entries could not show whether
    // they were removed. It holds just the copy returned above.
    EXPECT_EQ(PoolManager::GetPooled(panel).size(), 1u)
        << "the dead entries are gone from the list";
}

TEST_F(PoolManagerSpawn, AnUnpooledTemplateGivesPlainCopiesThatRecycleDestroys) {
    // No CreatePool came first, so the manager does not track this copy, and Recycle will have no
    // pool to put it back into.
    SceneObject* copy = PoolManager::Spawn(panel, engine::Vec3(4.f, 0.f, 0.f));
    ASSERT_NE(copy, nullptr);
    Ref<SceneObject> ref(copy);
    EXPECT_FALSE(PoolManager::IsSpawned(copy));
    EXPECT_EQ(&copy->scene(), &world.activeScene());

    PoolManager::Recycle(copy);
    // The copy is still there for the rest of this frame; code that holds a pointer loses it at
    // the next Step.
    EXPECT_TRUE(ref) << "destroyed at the end of the frame";
    world.Step();

    EXPECT_FALSE(ref);
    EXPECT_FALSE(log.Contains("Recyvle"));
    EXPECT_EQ(PoolManager::CountPooled(panel), 0);
}

TEST_F(PoolManagerSpawn, RecyclingTwiceDestroysTheCopyAndALaterSpawnDropsIt) {
    PoolManager::CreatePool(panel, 0);
    // Both are taken before either is returned, otherwise the second spawn would hand out the
    // first copy again.
    SceneObject* twice = PoolManager::Spawn(panel, &Stage());
    SceneObject* once = PoolManager::Spawn(panel, &Stage());
    Ref<SceneObject> twiceRef(twice);

    PoolManager::Recycle(twice);
    PoolManager::Recycle(twice);  // no longer handed out: destroyed at the end of the frame
    // The idle list is now "twice" and then "once". Step destroys "twice", which leaves a dead
    // entry in front of a live one.
    PoolManager::Recycle(once);
    world.Step();

    EXPECT_FALSE(twiceRef);
    // One live copy, although the list still has two entries.
    EXPECT_EQ(PoolManager::CountPooled(panel), 1);
    // The dead entry stands first in the idle list; the live copy behind it is
    // handed out rather than a new one made.
    EXPECT_EQ(PoolManager::Spawn(panel, &Stage()), once);
    EXPECT_EQ(PoolManager::CountPooled(panel), 0);
    // Both entries are used up by now, so this spawn has to make a copy.
    SceneObject* fresh = PoolManager::Spawn(panel, &Stage());
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, once);
    EXPECT_TRUE(fresh->activeInHierarchy());
}

TEST_F(PoolManagerSpawn, RecyclingNothingIsReported) {
    // The cast picks the overload that takes an object.
    PoolManager::Recycle(static_cast<SceneObject*>(nullptr));
    EXPECT_TRUE(log.Contains("NullReference key on Recycle", LogLevel::Error));
    EXPECT_EQ(PoolManager::Spawn(nullptr), nullptr);
    // One error from the Recycle above and one from Spawn without a template, which also returns
    // null.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(PoolManagerSpawn, CopiesEndingWithTheirSceneCountAsGone) {
    world.AddSceneToBuild("Home", nullptr);
    world.AddSceneToBuild("1", nullptr);
    ASSERT_TRUE(world.LoadSceneNow("Home"));
    // A pool of one serves the first spawn, and the second makes a new copy. Both are tracked
    // alike, hence the count of 2.
    PoolManager::CreatePool(panel, 1);
    PoolManager::Spawn(panel, &Stage());
    PoolManager::Spawn(panel, &Stage());
    EXPECT_EQ(PoolManager::CountSpawned(panel), 2);

    // The copies sit under the stage in "Home" and are destroyed with it, without passing through
    // Recycle.
    ASSERT_TRUE(world.LoadScene("1"));
    world.Step();
    // Drops what was logged so far, so the error count below covers only the calls after the scene
    // change.
    log.Clear();

    EXPECT_EQ(PoolManager::CountSpawned(panel), 0);
    EXPECT_TRUE(PoolManager::GetSpawned(panel).empty());
    PoolManager::RecycleAll();
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "stale registrations are dropped, not reported";
    // RecycleAll has nothing alive to return, so the pool stays empty even though two copies were
    // registered as out.
    EXPECT_EQ(PoolManager::CountPooled(panel), 0);
}

TEST_F(PoolManagerSpawn, AnIdleCopyHandedOutWithoutParentBelongsToTheActiveScene) {
    world.AddSceneToBuild("Home", nullptr);
    world.AddSceneToBuild("1", nullptr);
    ASSERT_TRUE(world.LoadSceneNow("Home"));
    PoolManager::CreatePool(panel, 1);

    Ref<SceneObject> copy(
        PoolManager::Spawn(panel, engine::Vec3(0.f), engine::Quat(1.f, 0.f, 0.f, 0.f)));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->parent(), nullptr);
    // While idle it stood under the manager in the persistent scene. Without the move to the
    // active scene it would outlive the scene it was spawned for.
    EXPECT_EQ(&copy->scene(), &world.activeScene());
    EXPECT_EQ(world.activeScene().rootCount(), 1u) << "nothing is left behind in the scene";

    ASSERT_TRUE(world.LoadScene("1"));
    world.Step();
    // The proof of that move: the copy ends with "Home".
    EXPECT_FALSE(copy);
}

using PoolManagerQueries = PoolManagerTest;

TEST_F(PoolManagerQueries, RecycleAllAndListsWorkPerTemplateOrForAll) {
    PoolManager::CreatePool(panel, 0);
    PoolManager::CreatePool(notice, 0);
    for (int i = 0; i < 2; ++i) PoolManager::Spawn(panel, &Stage());
    PoolManager::Spawn(notice, &Stage());

    // Empty at this point, because the one notice copy is out. The flag in the calls below decides
    // whether a list is extended (true) or replaced (false).
    PoolManager::ObjectList list = PoolManager::GetPooled(notice);
    std::vector<Ref<Panel>> panels;
    EXPECT_EQ(PoolManager::GetSpawned<Panel>(panel, panels, false).size(), 2u);
    // The two panels from the line before plus one notice.
    EXPECT_EQ(ObjectPoolExtensions::GetSpawned<Panel>(notice, panels, true).size(), 3u);
    // The empty list gains the one notice copy that is out.
    EXPECT_EQ(PoolManager::GetSpawned(notice, list, true).size(), 1u);

    PoolManager::RecycleAll(panel);
    EXPECT_EQ(PoolManager::CountPooled(panel), 2);
    EXPECT_EQ(PoolManager::CountSpawned(notice), 1);
    // That notice copy and the two panels just returned.
    EXPECT_EQ(PoolManager::GetPooled(panel, list, true).size(), 3u)
        << "appended to the notice copy";
    // Replaced this time, so the notice copy is gone and the two panels remain.
    EXPECT_EQ(PoolManager::GetPooled(panel, list, false).size(), 2u);

    PoolManager::RecycleAll();
    // Two panels were idle already, and the call without a template adds the notice copy.
    EXPECT_EQ(PoolManager::CountAllPooled(), 3);
    EXPECT_EQ(PoolManager::CountSpawned(notice), 0);
}

TEST_F(PoolManagerQueries, DestroyPooledEmptiesThePoolButKeepsItRegistered) {
    PoolManager::CreatePool(panel, 2);
    Ref<SceneObject> out(PoolManager::Spawn(panel, &Stage()));

    PoolManager::DestroyAll(panel);  // recycles `out` first, then destroys every idle copy
    world.Step();

    EXPECT_FALSE(out);
    EXPECT_EQ(PoolManager::CountPooled(panel), 0);
    // Only copies of a registered template are tracked, so this shows that the pool entry is still
    // there after being emptied.
    EXPECT_TRUE(PoolManager::IsSpawned(PoolManager::Spawn(panel, &Stage())));
}

TEST_F(PoolManagerQueries, TypedFormsWorkOnTheComponentOfTheCopy) {
    PoolManager::CreatePool(panel, 1);
    // Gives the Panel on the copy rather than the object, and the calls below take that component
    // in its place.
    Panel* p = ObjectPoolExtensions::Spawn<Panel>(panel, &Stage(), engine::Vec3(0.f));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(PoolManager::IsSpawned(p));

    ObjectPoolExtensions::Recycle(p);
    EXPECT_FALSE(PoolManager::IsSpawned(p));
    std::vector<Ref<Panel>> idle;
    EXPECT_EQ(ObjectPoolExtensions::GetPooled<Panel>(panel, idle).size(), 1u);
    // The very same component comes back, so the copy was returned to the pool and not rebuilt.
    EXPECT_EQ(idle.front().Get(), p);
}

class PoolManagerStartup : public PoolManagerTest {
  protected:
    // A manager placed by the designer: its fields are set before its creation
    // hook runs, as a scene build does. Empty when it destroyed itself.
    Ref<PoolManager> PlaceManager(engine::World& w, StartupPoolMode mode, engine::TemplatePtr t,
                                  int size) {
        Ref<PoolManager> placed;
        // Holds back the creation hooks until it goes out of scope. Without it the hook would run
        // inside AddComponent, before the mode and the pools are set.
        engine::World::BuildScope build(w);
        auto& manager = w.CreateObject("Pools").AddComponent<PoolManager>();
        manager.startupPoolMode = mode;
        manager.startupPools.push_back(StartupPool{size, std::move(t)});
        placed = &manager;
        return placed;  // copied before the build ends and the hooks run
    }
};

TEST_F(PoolManagerStartup, EachModeMakesThePoolsAtItsMoment) {
    // Each row gives the idle count expected after three moments. OnFirstFrame reads 0, 2, 2:
    // nothing at creation, two copies after the first Step, and no more from the manual calls.
    struct Case {
        StartupPoolMode mode;
        int afterCreate, afterFirstFrame, afterManualCall;
    };
    for (Case c :
         {Case{StartupPoolMode::OnCreate, 2, 2, 2}, Case{StartupPoolMode::OnFirstFrame, 0, 2, 2},
          Case{StartupPoolMode::CallManually, 0, 0, 2}}) {
        // A world of its own for each case, as a manager left from the case before would make the
        // newly placed one a duplicate.
        engine::World local;
        engine::TemplatePtr t = MakeTemplate("Popup");
        Ref<PoolManager> placed = PlaceManager(local, c.mode, t, 2);
        ASSERT_TRUE(placed);
        PoolManager& manager = *placed;
        const int mode = int(c.mode);

        EXPECT_EQ(PoolManager::CountPooled(t), c.afterCreate) << "mode " << mode;
        local.Step();
        EXPECT_EQ(PoolManager::CountPooled(t), c.afterFirstFrame) << "mode " << mode;
        PoolManager::CreateStartupPools(manager);
        PoolManager::CreateStartupPools(manager);  // once per manager
        EXPECT_EQ(PoolManager::CountPooled(t), c.afterManualCall) << "mode " << mode;
        EXPECT_EQ(PoolManager::Instance(), &manager);
    }
}

TEST_F(PoolManagerStartup, ASecondManagerHandsItsPoolsToTheOneInServiceAndGoes) {
    // This first use creates the manager in service, so each one placed later is the extra one.
    PoolManager& first = Manager();
    // In both of these modes a manager has made no pools at creation, so it can only pass its list
    // on.
    for (StartupPoolMode mode : {StartupPoolMode::OnFirstFrame, StartupPoolMode::CallManually}) {
        Ref<PoolManager> second = PlaceManager(world, mode, notice, 3);
        EXPECT_FALSE(second) << "mode " << int(mode);
    }
    // One entry from each of the two managers that went.
    ASSERT_EQ(first.startupPools.size(), 2u);
    EXPECT_EQ(first.startupPools[0].recipe, notice);
    EXPECT_EQ(PoolManager::CountPooled(notice), 0) << "appended, not made";

    // OnCreate asks for its pools at once, so here the manager in service has to make them and not
    // just note them down.
    Ref<PoolManager> eager = PlaceManager(world, StartupPoolMode::OnCreate, panel, 2);
    EXPECT_FALSE(eager);
    EXPECT_EQ(PoolManager::CountPooled(panel), 2) << "made at once, in the manager in service";
    EXPECT_EQ(PoolManager::GetPooled(panel).front()->parent(), &first.gameObject());
    EXPECT_EQ(PoolManager::Instance(), &first);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "only the first-use warning";
}

}  // namespace
