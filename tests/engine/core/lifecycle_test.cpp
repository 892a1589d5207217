// The order in which the engine calls a behaviour's hooks, and what
// activation, destruction and scene loads do to it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine {
namespace {

// Recorders reach the journal through this pointer, which needs no field to be set before the
// first hook. While it is null, Note writes nothing.
std::vector<std::string>* g_journal = nullptr;

// Writes "<name>.<hook>" for every hook it receives.
class Recorder : public Behaviour {
  public:
    // Read when a hook runs, not when the component is added, so it has to be set before the first
    // hook for the entry to carry it.
    std::string label;
    void Note(const char* hook) {
        if (g_journal) g_journal->push_back(label + "." + hook);
    }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnFirstFrame() override { Note("first"); }
    void OnFrame() override {
        if (noteFrames) Note("frame");
    }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnQuit() override { Note("quit"); }
    bool noteFrames = false;
};

class Lifecycle : public ::testing::Test {
  protected:
    void SetUp() override { g_journal = &journal; }
    // Runs before the fixture's members are destroyed, so the hooks that world fires as it goes
    // are not recorded.
    void TearDown() override { g_journal = nullptr; }
    Recorder& Add(SceneObject& o, std::string label, bool frames = false) {
        auto& r = o.AddComponent<Recorder>();
        r.label = std::move(label);
        r.noteFrames = frames;
        return r;
    }
    // Hands over the entries and leaves the journal empty, so each check sees just the hooks since
    // the previous Take.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
    std::vector<std::string> journal;
    World world;
};

using Journal = std::vector<std::string>;

TEST_F(Lifecycle, SceneLoadRunsEveryCreationHookBeforeAnyFirstFrame) {
    world.AddSceneToBuild("Level", [this](Scene& s) {
        auto& a = s.CreateObject("a");
        // Fields set after AddComponent are seen by OnCreate inside a build.
        Add(a, "pending").label = "a";
        auto& child = a.CreateChild("a1");
        Add(child, "a1");
        auto& b = s.CreateObject("b");
        Add(b, "b");
        auto& sleeping = s.CreateObject("sleeping");
        Add(sleeping, "z");
        sleeping.SetActive(false);
    });
    ASSERT_TRUE(world.LoadSceneNow("Level"));
    // Create and enable come as a pair for each object, parent before child, and not as one pass
    // of creates followed by one of enables. The inactive z is missing.
    EXPECT_EQ(Take(),
              (Journal{"a.create", "a.enable", "a1.create", "a1.enable", "b.create", "b.enable"}));
    world.Step();
    EXPECT_EQ(Take(), (Journal{"a.first", "a1.first", "b.first"}));
    // The inactive object gets its creation hook at its first activation.
    world.activeScene().Find("sleeping")->SetActive(true);
    EXPECT_EQ(Take(), (Journal{"z.create", "z.enable"}));
    world.Step();
    EXPECT_EQ(Take(), (Journal{"z.first"}));
}

TEST_F(Lifecycle, ActivationCascadesThroughChildren) {
    auto& parent = world.CreateObject("p");
    Add(parent, "p");
    auto& child = parent.CreateChild("c");
    Add(child, "c");
    auto& offChild = parent.CreateChild("off");
    // Switched off before it gets its Recorder, so neither the parent's sleep nor its waking
    // reaches the behaviour.
    offChild.SetActive(false);
    Add(offChild, "off");
    Take();
    parent.SetActive(false);
    EXPECT_EQ(Take(), (Journal{"p.disable", "c.disable"}));
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    parent.SetActive(true);
    // A child that is inactive itself stays asleep.
    EXPECT_EQ(Take(), (Journal{"p.enable", "c.enable"}));
    // A disabled behaviour on an active object: creation yes, enable no.
    auto& quiet = world.CreateObject("q");
    {
        // The scope holds the hooks back until it closes, so SetEnabled takes effect first.
        // Without it OnEnable would run inside AddComponent.
        World::BuildScope scope(world);
        Add(quiet, "q").SetEnabled(false);
    }
    EXPECT_EQ(Take(), (Journal{"q.create"}));
}

TEST_F(Lifecycle, DestroyWaitsForTheEndOfTheFrameAndRunsOnDestroyOnce) {
    auto& parent = world.CreateObject("p");
    auto& pr = Add(parent, "p");
    auto& child = parent.CreateChild("c");
    Add(child, "c");
    Ref<Recorder> parentRef(pr);
    Ref<SceneObject> childRef(child);
    world.Step();
    Take();
    world.Destroy(parent);
    world.Destroy(parent);  // twice: still one OnDestroy
    EXPECT_TRUE(parentRef);
    world.Step();
    // The parent's hooks finish before the child's begin.
    EXPECT_EQ(Take(), (Journal{"p.disable", "p.destroy", "c.disable", "c.destroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
}

TEST_F(Lifecycle, DestroyImmediateEmptiesRefsAtOnceAlsoThroughABaseRef) {
    auto& o = world.CreateObject("o");
    auto& r = Add(o, "o");
    Ref<Recorder> typed(r);
    Ref<Behaviour> base = typed;
    Ref<Component> component(r);
    Ref<SceneObject> object(o);
    world.DestroyImmediate(o);
    EXPECT_FALSE(typed);
    EXPECT_FALSE(base);
    EXPECT_FALSE(component);
    EXPECT_FALSE(object);
    EXPECT_EQ(typed, base);  // identity survives the object
    EXPECT_EQ(world.activeScene().rootCount(), 0u);
}

TEST_F(Lifecycle, ObjectsMadeDuringAFrameStartOnTheNextFrame) {
    struct Spawner : Behaviour {
        bool done = false;
        void OnFrame() override {
            if (done) return;
            done = true;
            // Keeps OnCreate waiting until label is set. The scope closes as OnFrame returns, so
            // create and enable are recorded in the spawning frame, and the first frame hooks in
            // the next.
            World::BuildScope build(world());
            auto& o = world().CreateObject("late");
            auto& r = o.AddComponent<Recorder>();
            r.label = "late";
            r.noteFrames = true;
        }
    };
    world.CreateObject("s").AddComponent<Spawner>();
    world.Step();
    EXPECT_EQ(Take(), (Journal{"late.create", "late.enable"}));
    world.Step();
    EXPECT_EQ(Take(), (Journal{"late.first", "late.frame"}));
}

TEST_F(Lifecycle, QuitRunsBeforeDestroy) {
    {
        // A world of its own, destroyed at the inner brace while the journal is still connected;
        // the fixture's world dies too late to be recorded.
        World local;
        Add(local.CreateObject("o"), "o");
        Take();
    }
    EXPECT_EQ(Take(), (Journal{"o.quit", "o.disable", "o.destroy"}));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A behaviour that removes its own object while it is being created, the way
// a duplicate of a single service does.
struct SelfRemover : Behaviour {
    void OnCreate() override { world().DestroyImmediate(gameObject()); }
};

TEST_F(Lifecycle, AnObjectDestroyedDuringItsCreationGivesNoFurtherHooks) {
    world.AddSceneToBuild("Dup", [this](Scene& s) {
        auto& o = s.CreateObject("dup");
        // Added before the Recorder, so its OnCreate removes the object while the Recorder still
        // waits for its own.
        o.AddComponent<SelfRemover>();
        Add(o, "after");
    });
    world.LoadSceneNow("Dup");
    world.Step();
    // Not even a destroy is recorded: a behaviour that never got OnCreate gets no OnDestroy
    // either.
    EXPECT_EQ(Take(), Journal{});
    EXPECT_EQ(world.activeScene().Find("dup"), nullptr);
}

TEST_F(Lifecycle, MoveToActiveSceneEndsTheObjectWithThatScene) {
    world.AddSceneToBuild("A", nullptr);
    auto& o = world.CreateObject("kept");
    Ref<SceneObject> ref(o);
    world.KeepAcrossScenes(o);
    world.LoadSceneNow("A");
    ASSERT_TRUE(ref);
    world.MoveToActiveScene(o);
    // Loading A a second time replaces the active scene, and the object, no longer a survivor,
    // goes with it. The first load left it alive because of KeepAcrossScenes.
    world.LoadSceneNow("A");
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace engine
