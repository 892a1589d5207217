// Changing the hierarchy from inside a walk of it (ForEachComponentInChildren):
// the changes that would pull entries from under the walk throw and say what to
// do instead; the deferred forms of each still work, and so do changes to
// objects the walk is not inside.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

class Marker : public Behaviour {
  public:
    std::string label;
};

// Destroys its own object at once when it is switched off.
class DestroysSelfOnDisable : public Behaviour {
  protected:
    void OnDisable() override { world().DestroyImmediate(gameObject()); }
};

// Makes a child later, by a delayed call.
class GrowsLater : public Behaviour {
  public:
    void Grow() { gameObject().CreateChild("grown"); }
};

struct HierarchyWalk : ::testing::Test {
    World world;
    SceneObject& root = world.CreateObject("Root");
    SceneObject& child = root.CreateChild("Child");
    SceneObject& other = world.CreateObject("Other");

    void SetUp() override {
        root.AddComponent<Marker>().label = "root";
        child.AddComponent<Marker>().label = "child";
    }
    // Walks Root's markers, calling `visit` with each one's label.
    std::vector<std::string> Walk(const std::function<void(const std::string&)>& visit) {
        std::vector<std::string> seen;
        root.ForEachComponentInChildren<Marker>(
            [&](Marker& m) {
                seen.push_back(m.label);
                visit(m.label);
            },
            true);
        return seen;
    }
};

struct ChangeInWalk {
    const char* what;
    // Which marker's visit makes the change.
    const char* at;
    std::function<void(HierarchyWalk&)> change;
    const char* says;
    const char* instead;
};

TEST_F(HierarchyWalk, ChangesUnderTheWalkThrowAndSayWhatToDoInstead) {
    const std::vector<ChangeInWalk> cases = {
        {"a child made on the walked object", "root",
         [](HierarchyWalk& t) { t.root.CreateChild("New"); }, "Cannot create the child 'New'",
         "defer it with CallLater"},
        {"a component added to the walked object", "root",
         [](HierarchyWalk& t) { t.root.AddComponent<Marker>(); },
         "Cannot add a component to 'Root'", "defer it with CallLater"},
        {"an object moved out of the walked children", "child",
         [](HierarchyWalk& t) { t.child.SetParent(&t.other); }, "Cannot move 'Child' under 'Other'",
         "defer it with CallLater"},
        {"an object moved into the walked children", "root",
         [](HierarchyWalk& t) { t.other.SetParent(&t.root); }, "Cannot move 'Other' under 'Root'",
         "defer it with CallLater"},
        {"a walked child destroyed at once", "root",
         [](HierarchyWalk& t) { t.world.DestroyImmediate(t.child); },
         "Cannot destroy 'Child' at once", "use the end-of-frame Destroy"},
        {"a component of the walked object destroyed at once", "root",
         [](HierarchyWalk& t) { t.world.DestroyImmediate(*t.root.GetComponent<Marker>()); },
         "Cannot destroy a component of 'Root' at once", "use the end-of-frame Destroy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string message;
        try {
            Walk([&](const std::string& label) {
                if (label == c.at) c.change(*this);
            });
        } catch (const Error& e) {
            message = e.what();
        }
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_NE(message.find(c.instead), std::string::npos) << message;
        EXPECT_NE(message.find("ForEachComponentInChildren"), std::string::npos) << message;
        // Nothing changed, and the thrown walk left no mark behind: the same
        // change outside a walk is allowed.
        EXPECT_EQ(root.childCount(), 1u);
        EXPECT_EQ(&root.child(0), &child);
        EXPECT_EQ(root.components().size(), 1u);
        EXPECT_EQ(Walk([](const std::string&) {}), (std::vector<std::string>{"root", "child"}));
    }
    root.CreateChild("After");
    other.SetParent(&root);
    EXPECT_EQ(root.childCount(), 3u);
}

TEST_F(HierarchyWalk, TheEndOfFrameDestroyAndDelayedChangesWork) {
    Ref<SceneObject> doomed = &child;
    auto& grower = root.AddComponent<GrowsLater>();
    const auto seen = Walk([&](const std::string& label) {
        if (label != "root") return;
        world.Destroy(child);
        world.Destroy(*root.GetComponent<Marker>());
        grower.CallLater(&GrowsLater::Grow, 0.f);
    });
    // The walk went on over what it was given.
    EXPECT_EQ(seen, (std::vector<std::string>{"root", "child"}));
    world.Step();
    EXPECT_FALSE(doomed);
    EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
    ASSERT_EQ(root.childCount(), 1u);
    EXPECT_EQ(root.child(0).name, "grown");
}

TEST_F(HierarchyWalk, ObjectsOutsideTheWalkMayChangeAtOnce) {
    SceneObject& loose = other.CreateChild("Loose");
    Ref<SceneObject> gone = &loose;
    Walk([&](const std::string& label) {
        if (label != "child") return;
        other.CreateChild("Made");
        other.AddComponent<Marker>();
        world.DestroyImmediate(loose);
        SceneObject& under = world.CreateObject("Under");
        under.SetParent(&other);
    });
    EXPECT_FALSE(gone);
    EXPECT_EQ(other.childCount(), 2u);
    EXPECT_NE(other.GetComponent<Marker>(), nullptr);
}

TEST_F(HierarchyWalk, ADestroyImmediateLeftWaitingByAHookWaitsForTheWalk) {
    // Switching Child off inside the walk runs its OnDisable, which destroys
    // Child at once; the activation walk defers that, and its end must not free
    // Child while Root's walk still stands in Root's list of children.
    child.AddComponent<DestroysSelfOnDisable>();
    Ref<SceneObject> doomed = &child;
    const auto seen = Walk([&](const std::string& label) {
        if (label == "root") child.SetActive(false);
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"root", "child"}));
    EXPECT_TRUE(doomed) << "freed under the walk";
    world.Step();
    EXPECT_FALSE(doomed);
    EXPECT_EQ(root.childCount(), 0u);
}

}  // namespace
}  // namespace engine
