// The tween service's lifetimes: targets that die (their tweens end without
// callbacks), callbacks that make, kill or destroy while the tween list is
// walked, and handles that outlive their tween or their world.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../math/math_test_util.h"
#include "engine/core/log.h"
#include "tween_test_fixture.h"

namespace engine {
namespace {

using test::ColorNear;
using test::Fade;
using test::Lamp;
using test::TweenFixture;
using test::Vec3Near;

// --- targets that die ----------------------------------------------------------------------------

using TweenTarget = TweenFixture;

TEST_F(TweenTarget, DestroyingTheTargetKillsItsTweensWithoutCallbacks) {
    auto& lampObject = world.CreateObject("lamp");
    auto& lamp = lampObject.AddComponent<Lamp>();
    int calls = 0;
    const Tween fade = Fade(lamp, 1.f, 1.f).OnComplete([&] { ++calls; });
    const Tween move = DoMove(transform, {0.f, 5.f, 0.f}, 1.f).OnComplete([&] { ++calls; });
    const Tween spin = DoLocalRotate(transform, {0.f, 0.f, 90.f}, 1.f).OnComplete([&] { ++calls; });
    Run(0.25f);
    const int writes = lamp.writes;
    EXPECT_GT(writes, 0);

    world.Destroy(lampObject);  // at the end of this frame
    world.Step(test::kTweenFrame);
    EXPECT_FALSE(fade.IsActive());
    DestroyImmediate(object);  // at once, between two frames
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(spin.IsActive());
    EXPECT_EQ(tweens().activeCount(), 0);
    Run(2.f);
    EXPECT_EQ(calls, 0);
    move.Complete();  // no end value to write: nothing happens
    EXPECT_EQ(calls, 0);
}

// Starts farewell tweens on itself as it goes: its object is still standing
// during OnDestroy, and freed a moment later.
class Farewell : public Behaviour {
  public:
    int* started = nullptr;
    float level = 1.f;
    void OnDestroy() override {
        const Tween shrink = DoScale(transform(), kVec3Zero, 1.f);
        const Tween fade = Tweens::To(
            this, [this] { return level; }, [this](float v) { level = v; }, 0.f, 1.f);
        *started = int(shrink.IsActive()) + int(fade.IsActive());
    }
};

TEST_F(TweenTarget, TweensMadeByADyingObjectOnItselfDieWithIt) {
    int started = 0;
    auto& goner = world.CreateObject("goner");
    goner.AddComponent<Farewell>().started = &started;
    world.Step(test::kTweenFrame);
    world.Destroy(goner);
    world.Step(test::kTweenFrame);
    EXPECT_EQ(started, 2);
    // The object is freed: its tweens must neither run nor touch it.
    EXPECT_EQ(tweens().activeCount(), 0);
    Run(0.5f);
    EXPECT_EQ(tweens().activeCount(), 0);
}

// --- changes to the tween list while it is walked
// ---------------------------------------------------

using TweenWalk = TweenFixture;

TEST_F(TweenWalk, CallbacksMayMakeAndKillTweensWhileTheListIsWalked) {
    float b = 0.f, c = 0.f, d = 0.f;
    int bCalls = 0, cCalls = 0, dCalls = 0;
    Tween tb, tc, td;
    const auto value = [](float& v) {
        return std::pair{std::function<float()>([&v] { return v; }),
                         std::function<void(float)>([&v](float x) { v = x; })};
    };
    // A ends on the same frame as B, which comes after it in the list.
    DoLocalMove(transform, {1.f, 0.f, 0.f}, 0.5f).OnComplete([&] {
        tb.Kill();
        td.Kill(true);
        auto [get, set] = value(c);
        tc = Tweens::To(nullptr, get, set, 1.f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
            ++cCalls;
        });
    });
    {
        auto [get, set] = value(b);
        tb = Tweens::To(nullptr, get, set, 1.f, 0.5f).OnComplete([&] { ++bCalls; });
    }
    {
        auto [get, set] = value(d);
        td = Tweens::To(nullptr, get, set, 3.f, 1.f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
            ++dCalls;
        });
    }
    Run(0.5f);
    EXPECT_EQ(bCalls, 0);
    EXPECT_LT(b, 1.f);  // killed before its last step
    EXPECT_EQ(dCalls, 1);
    EXPECT_FLOAT_EQ(d, 3.f);
    EXPECT_TRUE(tc.IsActive());
    EXPECT_FLOAT_EQ(c, 0.f);  // joins after the walk: first moves next frame
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    world.Step(0.25f);
    EXPECT_EQ(cCalls, 1);
    EXPECT_EQ(tweens().activeCount(), 0);
}

TEST_F(TweenWalk, CallbackDestroyingALaterTweensTargetAtOnceIsSafe) {
    auto& victim = world.CreateObject("victim");
    int victimCalls = 0;
    DoLocalMove(transform, {1.f, 0.f, 0.f}, 0.5f).OnComplete([&] { DestroyImmediate(victim); });
    DoLocalMove(victim.transform(), {1.f, 0.f, 0.f}, 0.5f).OnComplete([&] { ++victimCalls; });
    DoScale(victim.transform(), {2.f, 2.f, 2.f}, 3.f);
    Run(1.f);
    EXPECT_EQ(victimCalls, 0);
    EXPECT_EQ(tweens().activeCount(), 0);
}

TEST_F(TweenWalk, ChainingFromOnCompleteAndKillingFromASetter) {
    // Out and back by chaining: the second tween starts where the first ended.
    DoLocalMove(transform, {4.f, 0.f, 0.f}, 0.5f).OnComplete([this] {
        DoLocalMove(transform, {0.f, 0.f, 0.f}, 0.5f).SetEase(Ease::Linear);
    });
    // A setter that kills its own tween mid-update; its captures must survive.
    std::string owner = "a string long enough to live on the heap, not in the small buffer";
    std::string seen;
    Tween self;
    int selfCalls = 0;
    float v = 0.f;
    self = Tweens::To(
               nullptr, [&v] { return v; },
               [&, owner](float x) {
                   v = x;
                   if (x > 0.5f) {
                       self.Kill();
                       seen = owner;  // captured state is still alive after the kill
                   }
               },
               1.f, 1.f)
               .OnComplete([&] { ++selfCalls; });
    Run(0.75f);
    EXPECT_TRUE(Vec3Near(transform.localPosition(), {2.f, 0.f, 0.f}));
    EXPECT_EQ(seen, owner);
    EXPECT_FALSE(self.IsActive());
    Run(1.f);
    EXPECT_TRUE(Vec3Near(transform.localPosition(), kVec3Zero));
    EXPECT_EQ(selfCalls, 0);
}

// --- handles
// ------------------------------------------------------------------------------------------

using TweenHandle = TweenFixture;

TEST_F(TweenHandle, AStaleHandleDoesNotReachTheNextTweenInItsSlot) {
    const Tween first = DoLocalMove(transform, {1.f, 0.f, 0.f}, 0.25f);
    Run(0.5f);
    EXPECT_FALSE(first.IsActive());
    const Tween second = DoLocalMove(transform, {5.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear);
    EXPECT_FALSE(first == second);
    first.Kill();
    first.SetLoops(-1);
    EXPECT_TRUE(second.IsActive());
    Run(1.f);
    EXPECT_FALSE(second.IsActive());
    EXPECT_FLOAT_EQ(transform.localPosition().x, 5.f);

    const Tween none;
    EXPECT_FALSE(none.IsActive());
    none.SetEase(Ease::InBack).Kill(true);  // harmless
}

TEST_F(TweenHandle, AHandleOutlivingItsWorldReadsInactive) {
    Tween kept;
    {
        World other;
        auto& o = other.CreateObject("short-lived");
        kept = DoMove(o.transform(), {1.f, 0.f, 0.f}, 1.f);
        other.Step();
        EXPECT_TRUE(kept.IsActive());
    }
    EXPECT_FALSE(kept.IsActive());
    kept.Kill(true);
    // The fixture's world is current again and unaffected.
    EXPECT_TRUE(DoMove(transform, {1.f, 0.f, 0.f}, 1.f).IsActive());
}

TEST_F(TweenHandle, BadArgumentsAreLoggedAndLoseNothing) {
    LogCapture log;
    const Tween instant = DoLocalMove(transform, {3.f, 0.f, 0.f}, -1.f);
    EXPECT_TRUE(log.Contains("duration must be 0 or more", LogLevel::Warning));
    world.Step(test::kTweenFrame);
    EXPECT_FLOAT_EQ(transform.localPosition().x, 3.f);
    EXPECT_FALSE(instant.IsActive());

    const Tween none = Tweens::To(
        nullptr, std::function<float()>{}, [](float) {}, 1.f, 1.f);
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(log.Contains("needs both a getter and a setter", LogLevel::Error));

    const Tween moving = DoLocalMove(transform, {0.f, 0.f, 0.f}, 1.f);
    world.Step(test::kTweenFrame);
    moving.SetDelay(1.f);
    EXPECT_TRUE(log.Contains("has no effect on a tween that has started", LogLevel::Warning));
    Run(1.f);
    EXPECT_FALSE(moving.IsActive());  // kept playing as if nothing was asked
}

}  // namespace
}  // namespace engine
