// Finding components by type without RTTI on every call, and calling only the
// per-frame hooks a class overrides: both must answer exactly what a
// dynamic_cast and a plain virtual call would.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace engine {
namespace {

// A small family: Base <- Leaf (final), Base <- Other, and a data component
// that also carries an interface beside Component.
class Base : public Behaviour {};
class Leaf final : public Base {};
class Other : public Base {};
class Tagged {
  public:
    virtual ~Tagged() = default;
    int tag = 7;
};
class Data final : public Component, public Tagged {};
class Unused final : public Behaviour {};

struct LookupCase {
    const char* name;
    std::function<const Component*(const SceneObject&)> find;
    int expected;  // index into the object's components, -1 for none
};

class ComponentLookup : public ::testing::Test {
  protected:
    World world;
};

TEST_F(ComponentLookup, AnswersByExactTypeBaseTypeAndInterface) {
    // Two objects with different mixes: an answer cached for one type must not
    // leak into a question about another.
    SceneObject& a = world.CreateObject("a");
    Data& data = a.AddComponent<Data>();
    Other& other = a.AddComponent<Other>();
    Leaf& leaf = a.AddComponent<Leaf>();
    SceneObject& b = world.CreateObject("b");
    b.AddComponent<Data>();

    const std::vector<const Component*> onA = {&data, &other, &leaf};
    const LookupCase cases[] = {
        {"exact final type", [](const SceneObject& o) { return o.GetComponent<Leaf>(); }, 2},
        {"exact open type", [](const SceneObject& o) { return o.GetComponent<Other>(); }, 1},
        {"base finds the first derived",
         [](const SceneObject& o) { return o.GetComponent<Base>(); }, 1},
        {"any behaviour", [](const SceneObject& o) { return o.GetComponent<Behaviour>(); }, 1},
        {"any component", [](const SceneObject& o) { return o.GetComponent<Component>(); }, 0},
        {"absent type", [](const SceneObject& o) { return o.GetComponent<Unused>(); }, -1},
        {"interface beside Component",
         [](const SceneObject& o) {
             return dynamic_cast<const Component*>(o.GetComponent<Tagged>());
         },
         0},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Twice: the first answer may come from RTTI, the second from what it learnt.
        for (int pass = 0; pass < 2; ++pass)
            EXPECT_EQ(c.find(a), c.expected < 0 ? nullptr : onA[size_t(c.expected)]);
    }
    EXPECT_EQ(b.GetComponent<Base>(), nullptr) << "a Data is not a Base, whatever 'a' answered";
    EXPECT_EQ(b.GetComponent<Tagged>()->tag, 7);

    std::vector<Base*> bases;
    a.GetComponents(bases);
    EXPECT_EQ(bases, (std::vector<Base*>{&other, &leaf}));

    world.DestroyImmediate(other);
    EXPECT_EQ(a.GetComponent<Base>(), &leaf) << "a destroyed component is never found";
}

std::vector<std::string>* g_calls = nullptr;
void Called(const char* who) {
    if (g_calls) g_calls->push_back(who);
}

// Overrides in every place a class may put them.
class PublicFrame : public Behaviour {
  public:
    void OnFrame() override { Called("public.frame"); }
};
class PrivateLate final : public Behaviour {
    void OnLateFrame() override { Called("private.late"); }
};
class StepBase : public Behaviour {
  protected:
    void OnPhysicsStep() override { Called("inherited.step"); }
};
class InheritsStep final : public StepBase {};
class AllThree : public Behaviour {
  protected:
    void OnPhysicsStep() override { Called("all.step"); }
    void OnFrame() override { Called("all.frame"); }
    void OnLateFrame() override { Called("all.late"); }
};
class NoHooks final : public Behaviour {};

TEST(FrameHooks, EveryOverrideIsCalledWhereverItIsDeclaredAndInActivationOrder) {
    std::vector<std::string> calls;
    g_calls = &calls;
    {
        World world;
        SceneObject& o = world.CreateObject("o");
        o.AddComponent<NoHooks>();
        o.AddComponent<PublicFrame>();
        o.AddComponent<PrivateLate>();
        o.AddComponent<InheritsStep>();
        o.AddComponent<AllThree>();
        world.Step();  // first frames; no fixed step is due yet (1/60 s < 0.02 s)
        calls.clear();
        world.Step();  // one fixed step, then the frame and late hooks
        EXPECT_EQ(calls, (std::vector<std::string>{"inherited.step", "all.step", "public.frame",
                                                   "all.frame", "private.late", "all.late"}));

        // Deactivated, then active again: back at the end of each list it is in.
        calls.clear();
        o.GetComponent<PublicFrame>()->SetEnabled(false);
        o.GetComponent<PublicFrame>()->SetEnabled(true);
        world.Step();
        EXPECT_EQ(calls, (std::vector<std::string>{"inherited.step", "all.step", "all.frame",
                                                   "public.frame", "private.late", "all.late"}));
    }
    g_calls = nullptr;
}

}  // namespace
}  // namespace engine
