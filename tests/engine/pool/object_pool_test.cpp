// The scene-object pool as the road's spawners and despawner use it: copies come
// back placed and active, returns can be delayed (and go stale), copies die with
// their parents and scenes while idle ones survive, capacities recycle.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/pool/object_pool.h"

namespace engine {
namespace {

::testing::AssertionResult Near(Vec3 a, Vec3 b) {
    // This measures the straight distance between the points, not each axis on its own, so small
    // errors on several axes add up towards the limit.
    if (glm::length(a - b) < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

// Counts the hooks a copy receives, and where it stood when it was enabled.
class Hooks : public Behaviour {
  public:
    // The counts belong to the copy and run on through its reuses, so after two takes of one copy
    // creates is 1 and enables is 2.
    int creates = 0, enables = 0, disables = 0;
    Vec3 enabledAt{0.f};
    SceneObject* enabledUnder = nullptr;

  protected:
    void OnCreate() override { ++creates; }
    void OnEnable() override {
        ++enables;
        // World position, read while the hook runs: a copy switched on before it was placed would
        // record its old spot here, even if it ended up in the right one.
        enabledAt = transform().position();
        enabledUnder = gameObject().parent();
    }
    void OnDisable() override { ++disables; }
};

// A firework-like copy that sends itself back to the pool after half a second.
class ReturnsItself : public Behaviour {
  protected:
    // The request comes from inside the hook, while Take is still handing the copy out, so the
    // pool must already know the copy as its own by then.
    void OnEnable() override { ObjectPool::Current().GiveBack(gameObject(), 0.5f); }
};

// Each call makes a separate template, even under the same name. Tests that need one shared set of
// copies must pass the same pointer, such as the fixture's coin.
TemplatePtr MakeCoin(std::string name = "Coin") {
    auto t = std::make_shared<Template>();
    t->name = std::move(name);
    t->build = [](SceneObject& root) {
        root.AddComponent<Hooks>();
        root.CreateChild("Mesh");
        root.CreateChild("Trigger").CreateChild("Glow");
    };
    return t;
}

// The component is dereferenced unchecked, so pass only objects built from a MakeCoin template.
Hooks& HooksOf(SceneObject& o) {
    return *o.GetComponent<Hooks>();
}

class PoolTest : public ::testing::Test {
  protected:
    World world;
    // Initialised from world, so it has to be declared after it.
    ObjectPool& pool = world.Service<ObjectPool>();
    TemplatePtr coin = MakeCoin();
    const Quat kNoRotation{1.f, 0.f, 0.f, 0.f};
};

TEST_F(PoolTest, GivenBackCopyIsTheOneTakenNextActiveAndPlaced) {
    SceneObject& road = world.CreateObject("Road");
    SceneObject& first = pool.Take(coin, {1, 2, 3}, kNoRotation);
    pool.GiveBack(first);
    EXPECT_FALSE(first.activeSelf());
    ASSERT_NE(pool.root(), nullptr);
    // An idle copy hangs two levels below the pool's root, with one object in between.
    EXPECT_EQ(first.parent()->parent(), pool.root());
    EXPECT_EQ(pool.IdleCount(coin), 1);
    EXPECT_EQ(pool.LiveCount(coin), 0);

    SceneObject& again = pool.Take(coin, {4, 5, 6}, Euler({0, 30, 0}), &road);
    EXPECT_EQ(&again, &first);
    EXPECT_TRUE(again.activeInHierarchy());
    EXPECT_EQ(again.parent(), &road);
    EXPECT_TRUE(Near(again.transform().localPosition(), {4, 5, 6}));
    EXPECT_TRUE(Near(again.transform().localEulerAngles(), {0, 30, 0}));
    EXPECT_EQ(pool.IdleCount(coin), 0);
    EXPECT_EQ(pool.LiveCount(coin), 1);
    // Built once, enabled for each use.
    EXPECT_EQ(HooksOf(again).creates, 1);
    EXPECT_EQ(HooksOf(again).enables, 2);
    EXPECT_EQ(HooksOf(again).disables, 1);

    // Giving back twice is harmless; another template never gets this copy, even
    // one with the same name.
    pool.GiveBack(again);
    // Were the copy listed twice, the idle count would be 2 and two later takes could hand the
    // same object to two holders.
    pool.GiveBack(again);
    EXPECT_EQ(pool.IdleCount(coin), 1);
    auto twin = MakeCoin();
    // One coin is idle at this point, so a pool that matched templates by name would return it
    // here instead of building a new copy.
    EXPECT_NE(&pool.Take(twin, {}, kNoRotation), &first);
    EXPECT_EQ(pool.IdleCount(coin), 1);
}

TEST_F(PoolTest, PositionAndRotationAreLocalToTheParentAndSetBeforeEnable) {
    SceneObject& road = world.CreateObject("Road");
    road.transform().SetPosition({10, 0, 0});
    // A quarter turn about y carries the road's local +z onto world +x. Local (0, 0, 5) becomes
    // (5, 0, 0), plus the road's 10 gives (15, 0, 0), and the two yaws of 90 add up to 180.
    road.transform().SetRotation(Euler({0, 90, 0}));
    for (const char* use : {"new copy", "reused copy"}) {
        SCOPED_TRACE(use);
        SceneObject& o = pool.Take(coin, {0, 0, 5}, Euler({0, 90, 0}), &road);
        EXPECT_TRUE(Near(o.transform().position(), {15, 0, 0}));
        EXPECT_TRUE(Near(o.transform().eulerAngles(), {0, 180, 0}));
        EXPECT_TRUE(Near(HooksOf(o).enabledAt, {15, 0, 0}));
        EXPECT_EQ(HooksOf(o).enabledUnder, &road);
        // Leaves the copy idle, so the second pass takes the same one back and checks placement on
        // reuse.
        pool.GiveBack(o);
    }
    // One copy is idle here from the loop above, so the first pass reuses it for o and has to
    // build other.
    for (const char* use : {"reused copy", "new copy"}) {
        SCOPED_TRACE(std::string(use) + " without a parent");
        SceneObject& o = pool.Take(coin, {0, 0, 5}, Euler({0, 90, 0}));
        SceneObject& other = pool.Take(coin, {0, 0, 5}, Euler({0, 90, 0}));
        for (SceneObject* copy : {&o, &other}) {
            EXPECT_TRUE(Near(copy->transform().position(), {0, 0, 5}));
            EXPECT_TRUE(Near(copy->transform().eulerAngles(), {0, 90, 0}));
            // A root of the scene being played, not of the kept-across-scenes one.
            EXPECT_EQ(copy->parent(), nullptr);
            EXPECT_EQ(&copy->scene(), &world.activeScene());
        }
        pool.GiveBack(o);
        pool.GiveBack(other);
    }
}

TEST_F(PoolTest, ACopyGivingItselfBackOnItsFirstUseIsStillPooled) {
    auto firework = std::make_shared<Template>();
    firework->name = "Firework";
    firework->build = [](SceneObject& root) { root.AddComponent<ReturnsItself>(); };
    LogCapture log;
    // A Ref turns false once its object is destroyed, so the test can ask afterwards whether the
    // copy survived; a plain reference could not tell.
    Ref<SceneObject> first = &pool.Take(firework, {}, kNoRotation);
    world.RunFor(0.6f);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pool.IdleCount(firework), 1);
    // A copy the pool did not yet recognise during its first OnEnable would have been reported as
    // not taken from the pool.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(&pool.Take(firework, {}, kNoRotation), first.Get());
    // Taking the copy again ran OnEnable again, which asked for another return in 0.5 s; 0.6 s is
    // enough for that one too.
    world.RunFor(0.6f);
    EXPECT_EQ(pool.IdleCount(firework), 1);
}

// --- delayed give-back -------------------------------------------------------------------

struct DelayedCase {
    // Becomes the last part of the test's name, where gtest accepts letters, digits and
    // underscores but no spaces.
    const char* name;
    // What happens to the copy before its delayed give-back is due.
    void (*meanwhile)(World&, ObjectPool&, const TemplatePtr&, SceneObject&);
    bool stillLive;  // live and active after the delay
    // Expected pool counts once the delay has passed. Both are 0 when the copy was destroyed,
    // since it is then neither waiting nor in use.
    int idle, live;
};

class PoolDelayed : public PoolTest, public ::testing::WithParamInterface<DelayedCase> {};

TEST_P(PoolDelayed, GiveBackAfterADelay) {
    const DelayedCase& c = GetParam();
    Ref<SceneObject> copy = &pool.Take(coin, {}, kNoRotation);
    pool.GiveBack(*copy, 0.5f);
    world.RunFrames(29);  // 0.483 s
    EXPECT_TRUE(copy && copy->activeSelf()) << "given back early";
    c.meanwhile(world, pool, coin, *copy);
    // 29 + 31 frames make a full second, so the delayed return has come due well before the checks
    // below.
    world.RunFrames(31);  // past 0.5 s
    EXPECT_EQ(copy && copy->activeSelf(), c.stillLive);
    EXPECT_EQ(pool.IdleCount(coin), c.idle);
    EXPECT_EQ(pool.LiveCount(coin), c.live);
}

INSTANTIATE_TEST_SUITE_P(
    PoolDelayed, PoolDelayed,
    ::testing::Values(
        DelayedCase{"NothingMeanwhile",
                    [](World&, ObjectPool&, const TemplatePtr&, SceneObject&) {}, false, 1, 0},
        DelayedCase{
            "GivenBackMeanwhile",
            [](World&, ObjectPool& p, const TemplatePtr&, SceneObject& o) { p.GiveBack(o); }, false,
            1, 0},
        // Someone else holds it now: the stale give-back must not take it away.
        DelayedCase{"GivenBackAndTakenAgain",
                    [](World&, ObjectPool& p, const TemplatePtr& t, SceneObject& o) {
                        p.GiveBack(o);
                        // The copy just given back is the one idle coin, so the same object comes
                        // out again while the first return is still pending. The pool has to tell
                        // the two uses apart, as the object alone does not.
                        EXPECT_EQ(&p.Take(t, {}, Quat(1, 0, 0, 0)), &o);
                    },
                    true, 0, 1},
        DelayedCase{"Destroyed",
                    [](World& w, ObjectPool&, const TemplatePtr&, SceneObject& o) { w.Destroy(o); },
                    false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PoolTest, DelayIsInScaledTime) {
    Time::SetTimeScale(0.5f);
    SceneObject& copy = pool.Take(coin, {}, kNoRotation);
    pool.GiveBack(copy, 0.5f);
    // At half speed a frame adds 1/120 s, so 59 frames give 0.492 s and the sixtieth reaches 0.5
    // s. In unscaled time the copy would have gone back after about 30 frames.
    world.RunFrames(59);  // 0.49 s of scaled time
    EXPECT_TRUE(copy.activeSelf());
    world.RunFrames(1);
    EXPECT_FALSE(copy.activeSelf());
}

// --- copies destroyed behind the pool's back -----------------------------------------------

TEST_F(PoolTest, CopiesDestroyedWithTheirParentAreDroppedAndCountsStayRight) {
    SceneObject& chunk = world.CreateObject("RoadChunk");
    pool.Take(coin, {}, kNoRotation, &chunk);
    SceneObject& spare = pool.Take(coin, {}, kNoRotation, &chunk);
    // Giving it back moves the spare out from under the chunk, which is why it outlives the chunk
    // while the first copy does not.
    pool.GiveBack(spare);
    world.Destroy(chunk);
    // Destroy takes effect at the end of the frame, so the counts are read after a step.
    world.Step();
    EXPECT_EQ(pool.LiveCount(coin), 0);
    EXPECT_EQ(pool.IdleCount(coin), 1);

    EXPECT_EQ(&pool.Take(coin, {}, kNoRotation), &spare);
    SceneObject& fresh = pool.Take(coin, {}, kNoRotation);
    EXPECT_EQ(HooksOf(fresh).creates, 1);
    // A single enable shows that this copy was newly built and not recycled from an earlier use.
    EXPECT_EQ(HooksOf(fresh).enables, 1);
    EXPECT_EQ(pool.LiveCount(coin), 2);
    EXPECT_EQ(pool.IdleCount(coin), 0);
}

TEST_F(PoolTest, IdleCopiesDestroyedWithThePoolRootAreDroppedOnTheNextTake) {
    pool.Prewarm(coin, 3);
    // The three idle copies go with the root they hang under, without the pool being told, so the
    // next take must get past dead entries and build a new copy.
    world.DestroyImmediate(*pool.root());
    Ref<SceneObject> fresh = &pool.Take(coin, {}, kNoRotation);
    EXPECT_TRUE(fresh && fresh->activeInHierarchy());
    EXPECT_EQ(pool.IdleCount(coin), 0);
    EXPECT_EQ(pool.LiveCount(coin), 1);
    pool.GiveBack(*fresh);
    ASSERT_NE(pool.root(), nullptr);  // made again
    EXPECT_EQ(fresh->parent()->parent(), pool.root());
    EXPECT_EQ(pool.IdleCount(coin), 1);
}

TEST_F(PoolTest, IdleCopiesSurviveASceneLoadAndLiveOnesEndWithTheirScene) {
    world.AddSceneToBuild("Level", [](Scene& s) { s.CreateObject("Track"); });
    world.AddSceneToBuild("Next", nullptr);
    ASSERT_TRUE(world.LoadSceneNow("Level"));
    SceneObject* track = world.activeScene().Find("Track");

    SceneObject& loose = pool.Take(coin, {}, kNoRotation);
    pool.GiveBack(loose);
    // This copy has been under the pool's root, which outlasts scenes. Unless Take moves it back
    // into the active scene, it would wrongly survive the load below.
    Ref<SceneObject> looseAgain = &pool.Take(coin, {}, kNoRotation);  // reused, no parent
    Ref<SceneObject> onTrack = &pool.Take(coin, {}, kNoRotation, track);
    Ref<SceneObject> idle = &pool.Take(coin, {}, kNoRotation, track);
    // Its parent was the track, so it survives only because giving back takes it out of the level.
    pool.GiveBack(*idle);

    world.LoadScene("Next");
    world.Step();
    EXPECT_EQ(world.activeScene().name(), "Next");
    EXPECT_FALSE(looseAgain);
    EXPECT_FALSE(onTrack);
    ASSERT_TRUE(idle);
    EXPECT_FALSE(idle->activeSelf());
    EXPECT_EQ(pool.IdleCount(coin), 1);
    EXPECT_EQ(pool.LiveCount(coin), 0);
    EXPECT_EQ(&pool.Take(coin, {}, kNoRotation), idle.Get());
}

// --- capacity, prewarming, errors -------------------------------------------------------------

TEST_F(PoolTest, CapacityRecyclesTheOldestLiveCopy) {
    pool.SetCapacity(coin, 2);
    SceneObject& a = pool.Take(coin, {1, 0, 0}, kNoRotation);
    SceneObject& b = pool.Take(coin, {2, 0, 0}, kNoRotation);
    // Nothing is idle and both places are taken, so the oldest copy, a, is given back and handed
    // out again at the new position.
    SceneObject& c = pool.Take(coin, {3, 0, 0}, kNoRotation);
    EXPECT_EQ(&c, &a);
    EXPECT_TRUE(Near(c.transform().position(), {3, 0, 0}));
    EXPECT_EQ(HooksOf(c).disables, 1);  // it was given back on the way
    EXPECT_EQ(HooksOf(c).enables, 2);
    EXPECT_EQ(pool.LiveCount(coin), 2);
    // Being recycled made a the youngest, so the order is now b, then a.
    EXPECT_EQ(&pool.Take(coin, {4, 0, 0}, kNoRotation), &b);  // now b is the oldest

    // A live copy destroyed frees its place under the cap.
    world.DestroyImmediate(a);
    // Only b is live after the destruction, one below the cap of 2, so a new copy is built and b
    // is left alone.
    SceneObject& d = pool.Take(coin, {5, 0, 0}, kNoRotation);
    EXPECT_NE(&d, &b);
    EXPECT_TRUE(b.activeSelf());
    EXPECT_EQ(pool.LiveCount(coin), 2);
    EXPECT_EQ(pool.IdleCount(coin), 0);
}

TEST_F(PoolTest, PrewarmedCopiesWaitInactiveAndRunTheirHooksWhenFirstTaken) {
    pool.Prewarm(coin, 3);
    EXPECT_EQ(pool.IdleCount(coin), 3);
    EXPECT_TRUE(coin->activeSelf);  // the template is left as it was
    // The number is how many should be waiting, not how many to add: with 3 idle, asking for 2
    // builds none.
    pool.Prewarm(coin, 2);          // already enough waiting
    EXPECT_EQ(pool.IdleCount(coin), 3);

    SceneObject& o = pool.Take(coin, {}, kNoRotation);
    EXPECT_EQ(HooksOf(o).creates, 1);
    EXPECT_EQ(HooksOf(o).enables, 1);
    // Zero disables and a single enable show that prewarming did not switch the copy on and off
    // again while building it.
    EXPECT_EQ(HooksOf(o).disables, 0);
    EXPECT_EQ(pool.IdleCount(coin), 2);
    EXPECT_EQ(pool.LiveCount(coin), 1);
}

TEST_F(PoolTest, ATemplateThatStartsInactiveIsStillHandedOutActive) {
    coin->activeSelf = false;
    SceneObject& o = pool.Take(coin, {}, kNoRotation);
    // The copy starts out with the template's inactive flag, so Take has to switch it on itself,
    // and must do so without changing the template.
    EXPECT_TRUE(o.activeInHierarchy());
    EXPECT_EQ(HooksOf(o).creates, 1);
    EXPECT_EQ(HooksOf(o).enables, 1);
    EXPECT_FALSE(coin->activeSelf);
}

TEST_F(PoolTest, GivingBackAnObjectNotFromThePoolDestroysItWithAWarning) {
    LogCapture log;
    // Built from the pool's own template but by the world directly: what counts is having come
    // from Take, not the template.
    Ref<SceneObject> stranger = &world.Instantiate(*coin);
    stranger->name = "StrayCoin";
    pool.GiveBack(*stranger);
    EXPECT_TRUE(log.Contains("'StrayCoin' was not taken from the pool", LogLevel::Warning));
    EXPECT_TRUE(stranger);  // at the end of the frame, not under the caller's feet
    world.Step();
    EXPECT_FALSE(stranger);

    Ref<SceneObject> later = &world.CreateObject("LateStranger");
    pool.GiveBack(*later, 0.25f);
    // The delay holds for strangers too: at 0.2 s the object is still there, and by 0.3 s the 0.25
    // s have passed and it is gone.
    world.RunFor(0.2f);
    EXPECT_TRUE(later);
    world.RunFor(0.1f);
    EXPECT_FALSE(later);
    EXPECT_TRUE(log.Contains("'LateStranger' was not taken from the pool", LogLevel::Warning));
    EXPECT_EQ(pool.IdleCount(coin), 0);
}

TEST_F(PoolTest, EmptyTemplateIsRefused) {
    LogCapture log;
    // Take returns a reference and so has no empty result to give; it throws, while Prewarm logs
    // an error and carries on.
    EXPECT_THROW(pool.Take(nullptr, {}, kNoRotation), Error);
    pool.Prewarm(nullptr, 3);
    EXPECT_TRUE(log.Contains("empty TemplatePtr", LogLevel::Error));
    // Both calls are refused before the pool creates its root object.
    EXPECT_EQ(pool.root(), nullptr);
}

}  // namespace
}  // namespace engine
