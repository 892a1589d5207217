// The studio's singleton bases: who stays, who goes, and what each lookup
// finds or makes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "game/core/singleton.h"
#include "game/core/singleton_bind_alive.h"
#include "game/core/singleton_free.h"
#include "game/core/singleton_resources_alive.h"
#include "game/core/type_name.h"

namespace singleton_test {

// Each service counts the OnAwake calls it received.
class FreeService : public VariRivove::SingletonFree<FreeService> {
  public:
    // Static, so it counts across objects and worlds and must be reset before each test.
    static inline int awakes = 0;
    // Reads the slot as it is. Instance() would look for a service or make one, which hides an
    // empty slot.
    static engine::Ref<FreeService> Current() { return instance; }

  protected:
    void OnAwake() override {
        // The base's own step comes first, then the count. An object turned away as a duplicate
        // never gets here.
        SingletonFree::OnAwake();
        ++awakes;
    }
};

class BoundAdapter : public VariRivove::SingletonBindAlive<BoundAdapter> {
  public:
    static inline int awakes = 0;

  protected:
    void OnAwake() override {
        SingletonBindAlive::OnAwake();
        ++awakes;
    }
};

class LoadedService : public VariRivove::SingletonResourcesAlive<LoadedService> {
  public:
    static inline int awakes = 0;

  protected:
    void OnAwake() override {
        SingletonResourcesAlive::OnAwake();
        ++awakes;
    }
};

class Settings : public VariRivove::Singleton<Settings> {
  public:
    // SetUp does not reset this one. The plain singleton lives as long as the process, so the
    // count of 1 holds only while a single test uses Settings.
    static inline int initializeCalls = 0;
    void Initialize() override {
        ++initializeCalls;
        // An override has to pass the call on, or the base's own part of the set-up is skipped.
        Singleton::Initialize();
    }
};

}  // namespace singleton_test

namespace {

using engine::LogLevel;
using namespace singleton_test;

class SingletonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The counters outlive the fixture, and a leftover from an earlier test would throw off
        // the exact counts below.
        FreeService::awakes = 0;
        BoundAdapter::awakes = 0;
        LoadedService::awakes = 0;
    }
    template <class T>
    T& Place(const std::string& name) {
        // For a duplicate service the object is already destroyed when AddComponent returns. The
        // reference must then not be used, so tests that place copies ignore it.
        return world.CreateObject(name).AddComponent<T>();
    }
    engine::World world;
    engine::LogCapture log;
};

using SingletonMono = SingletonTest;

TEST_F(SingletonMono, ASecondObjectDestroysItselfWithAWarningAndNeverAwakes) {
    FreeService& first = Place<FreeService>("first");
    engine::SceneObject& second = world.CreateObject("second");
    // Taken before the component is added, since adding it destroys the object and the plain
    // reference could no longer be asked.
    engine::Ref<engine::SceneObject> secondRef(second);
    second.AddComponent<FreeService>();

    EXPECT_FALSE(secondRef) << "gone at once, not at the end of the frame";
    EXPECT_EQ(FreeService::awakes, 1);
    EXPECT_TRUE(log.Contains(
        "[MonoSingleton] Class singleton_test::FreeService is initialized multiple times",
        LogLevel::Warning));
    EXPECT_EQ(FreeService::Instance(), &first);
}

TEST_F(SingletonMono, EveryLaterCopyGoesTooNotJustTheSecond) {
    FreeService& first = Place<FreeService>("first");
    // Each copy meets the first service and must leave the slot as it found it. If a leaving copy
    // cleared the slot, the one after it would be taken in.
    for (int i = 0; i < 3; ++i) Place<FreeService>("copy");

    EXPECT_EQ(world.FindObjectsOfType<FreeService>(true).size(), 1u);
    EXPECT_EQ(FreeService::awakes, 1);
    EXPECT_EQ(FreeService::Current().Get(), &first);
    // One warning for each of the three copies.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

TEST_F(SingletonMono, DestroyingTheServiceEmptiesTheSlotForTheNextOne) {
    FreeService& first = Place<FreeService>("first");
    // Takes effect within the call, so no Step is needed before the slot is checked.
    world.DestroyImmediate(first.gameObject());
    EXPECT_FALSE(FreeService::Current());

    FreeService& next = Place<FreeService>("next");
    EXPECT_EQ(FreeService::Current().Get(), &next);
    // One for each service: the second filled an empty slot, so it was not treated as a duplicate.
    EXPECT_EQ(FreeService::awakes, 2);
}

using SingletonFree = SingletonTest;

TEST_F(SingletonFree, InstanceMakesOneObjectNamedAfterTheClassOnce) {
    FreeService* made = FreeService::Instance();

    ASSERT_NE(made, nullptr);
    // The object gets the short class name, while the log line below uses the full one with its
    // namespace.
    EXPECT_EQ(made->gameObject().name, "FreeService");
    EXPECT_EQ(FreeService::awakes, 1);
    EXPECT_TRUE(log.Contains(
        "[Singleton] Class singleton_test::FreeService not found! Create empty instance",
        LogLevel::Warning));
    EXPECT_EQ(FreeService::Instance(), made);
    // Still the warning from the first call; the second one found the service.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(world.FindObjectsOfType<FreeService>(true).size(), 1u);
}

// A scene builder that reaches a service: the engine holds creation hooks until
// the build ends, but the service handed back must already be set up.
TEST_F(SingletonFree, InstanceDuringASceneBuildHandsBackAServiceThatHasAwoken) {
    // Starts at -1 so that a builder that never ran differs from one that saw a service not yet
    // awake, which would give 0.
    int awakesSeenByTheBuilder = -1;
    world.AddSceneToBuild("Home", [&](engine::Scene& s) {
        s.CreateObject("Player");
        FreeService* service = FreeService::Instance();
        // A failed assert leaves only the lambda, not the test, so the checks after the load still
        // run.
        ASSERT_NE(service, nullptr);
        awakesSeenByTheBuilder = FreeService::awakes;
        EXPECT_EQ(FreeService::Instance(), service) << "a second call finds the same one";
    });
    ASSERT_TRUE(world.LoadSceneNow("Home"));
    EXPECT_EQ(awakesSeenByTheBuilder, 1);
    EXPECT_EQ(FreeService::awakes, 1) << "the build's end does not wake it again";
    EXPECT_EQ(world.FindObjectsOfType<FreeService>(true).size(), 1u);
    // One more frame, in case a held-back hook would run later than the end of the build.
    world.Step();
    EXPECT_EQ(FreeService::awakes, 1);
}

TEST_F(SingletonFree, InstanceFindsTheSceneObjectWithoutMakingOne) {
    world.AddSceneToBuild(
        "Home", [](engine::Scene& s) { s.CreateObject("Services").AddComponent<FreeService>(); });
    ASSERT_TRUE(world.LoadSceneNow("Home"));

    FreeService* found = FreeService::Instance();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->gameObject().name, "Services");
    // Making a service logs a warning, so none here shows that it was found in the scene.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(SingletonFree, ANonSurvivingServiceEndsWithItsSceneAndIsMadeAgain) {
    world.AddSceneToBuild("Home", nullptr);
    world.AddSceneToBuild("1", nullptr);
    ASSERT_TRUE(world.LoadSceneNow("Home"));
    // Made while "Home" is active and not moved to the persistent scene, so it goes with "Home" at
    // the load below.
    engine::Ref<FreeService> first(FreeService::Instance());

    ASSERT_TRUE(world.LoadScene("1"));
    world.Step();

    EXPECT_FALSE(first);
    FreeService* again = FreeService::Instance();
    ASSERT_NE(again, nullptr);
    // The new service again belongs to the active scene and will end with it in turn.
    EXPECT_EQ(&again->gameObject().scene(), &world.activeScene());
    EXPECT_EQ(FreeService::awakes, 2);
}

using SingletonBind = SingletonTest;

TEST_F(SingletonBind, AMissingAdapterIsReportedAndLeavesInstanceEmpty) {
    EXPECT_EQ(BoundAdapter::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(
        "[Singleton] Class singleton_test::BoundAdapter must be added to scene before run!",
        LogLevel::Error));
    EXPECT_TRUE(world.FindObjectsOfType<BoundAdapter>(true).empty())
        << "nothing is made on the fly";
}

TEST_F(SingletonBind, AnInactiveAdapterIsNotFound) {
    engine::SceneObject& holder = world.CreateObject("Ads");
    // Switched off before the adapter is added, so the adapter's hook does not run and it never
    // enters the slot.
    holder.SetActive(false);
    holder.AddComponent<BoundAdapter>();

    EXPECT_EQ(BoundAdapter::Instance(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(SingletonBind, TheAliveAdapterOutlivesSceneLoadsAndTheSceneCopyGoes) {
    world.AddSceneToBuild(
        "Home", [](engine::Scene& s) { s.CreateObject("Ads").AddComponent<BoundAdapter>(); });
    ASSERT_TRUE(world.LoadSceneNow("Home"));
    BoundAdapter* first = BoundAdapter::Instance();
    ASSERT_NE(first, nullptr);

    // Each load builds another "Ads" object that finds the first adapter in service and goes,
    // which makes the two warnings counted below, one per load.
    for (int load = 0; load < 2; ++load) {
        ASSERT_TRUE(world.LoadScene("Home"));
        world.Step();
    }

    EXPECT_EQ(BoundAdapter::Instance(), first);
    // The adapter moved here out of "Home", which is why the loads did not destroy it.
    EXPECT_EQ(&first->gameObject().scene(), &world.persistentScene());
    EXPECT_EQ(world.FindObjectsOfType<BoundAdapter>(true).size(), 1u);
    EXPECT_EQ(BoundAdapter::awakes, 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

class SingletonResources : public SingletonTest {
  protected:
    void SetUp() override {
        SingletonTest::SetUp();
        // Registered templates are kept outside the world, so one left by another test would make
        // the missing-template check find something.
        engine::Resources::Clear();
    }
};

TEST_F(SingletonResources, InstanceIsMadeFromTheTemplateAtTheClassPath) {
    // The path is built from the short class name, once as folder and once as template name.
    // Renaming the class therefore moves the place its template must be registered.
    EXPECT_EQ(LoadedService::ResourcePath(), "Singletons/LoadedService/LoadedService");
    auto recipe = std::make_shared<engine::Template>();
    recipe->name = "LoadedService";
    recipe->build = [](engine::SceneObject& root) { root.AddComponent<LoadedService>(); };
    engine::Resources::RegisterTemplate("Singletons/LoadedService/LoadedService", recipe);

    LoadedService* made = LoadedService::Instance();

    ASSERT_NE(made, nullptr);
    EXPECT_EQ(LoadedService::Instance(), made);
    EXPECT_EQ(LoadedService::awakes, 1);
    EXPECT_EQ(&made->gameObject().scene(), &world.persistentScene());
}

TEST_F(SingletonResources, AMissingOrWrongTemplateIsReportedAndLeavesInstanceEmpty) {
    const std::string expected =
        "[singleton_test::LoadedService] Wrong resources path: "
        "Singletons/LoadedService/LoadedService!";
    EXPECT_EQ(LoadedService::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(expected, LogLevel::Error));

    // Both failures log the same text, so without this the second check would pass on the first
    // one's line.
    log.Clear();
    // Has a name but no build function, so copies of it lack the component. A template that is
    // found but does not carry the service counts as a wrong path.
    auto empty = std::make_shared<engine::Template>();
    empty->name = "LoadedService";
    engine::Resources::RegisterTemplate("Singletons/LoadedService/LoadedService", empty);
    EXPECT_EQ(LoadedService::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(expected, LogLevel::Error));
}

TEST(SingletonPlain, IsMadeOnceAndInitialisedOnce) {
    Settings& first = Settings::Instance();
    Settings& again = Settings::Instance();

    EXPECT_EQ(&first, &again);
    // The second Instance() call must not run Initialize again.
    EXPECT_EQ(Settings::initializeCalls, 1);
    EXPECT_TRUE(first.IsInitialized());
}

TEST(SingletonTypeName, ShortNamesDropNamespacesButNotTemplateArguments) {
    struct Case {
        const char* full;
        const char* shortName;
    };
    // The cut is made at the last "::" outside the angle brackets. Taking the last one in the
    // whole text would turn "a::Box<b::Item, c::d::Key>" into "Key>".
    for (Case c :
         {Case{"VariRivove::PoolManager", "PoolManager"}, Case{"GameManager", "GameManager"},
          Case{"VariRivove::Ads::AdmodAdvertisement", "AdmodAdvertisement"},
          Case{"(anonymous namespace)::Probe", "Probe"},
          Case{"a::Box<b::Item, c::d::Key>", "Box<b::Item, c::d::Key>"}})
        EXPECT_EQ(VariRivove::TypeName::ShortOf(c.full), c.shortName) << c.full;
    EXPECT_EQ(VariRivove::TypeName::Full<singleton_test::FreeService>(),
              "singleton_test::FreeService");
}

}  // namespace
