// The tween service: generic tweens, completion, time, delays, killing, targets
// that die, blendable colours, callbacks that change the tween list while it is
// being walked, and handles that outlive their tween.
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
using test::TweenFixture;
using test::Vec3Near;

// Something with tweenable fields, to be a tween's target.
class Lamp : public Behaviour {
  public:
    float level = 0.f;
    Color color = Color::White();
    int writes = 0;
};

Tween Fade(Lamp& lamp, float end, float duration) {
    return Tweens::To(
        &lamp, [&lamp] { return lamp.level; },
        [&lamp](float v) {
            lamp.level = v;
            ++lamp.writes;
        },
        end, duration);
}

using TweenGeneric = TweenFixture;

TEST_F(TweenGeneric, MovesEveryValueTypeFromItsCurrentValue) {
    float f = 1.f;
    Vec2 v2{0.f, 4.f};
    Vec3 v3{1.f, 1.f, 1.f};
    Color c = Color::Black();
    Tweens::To(
        nullptr, [&] { return f; }, [&](float v) { f = v; }, 3.f, 1.f)
        .SetEase(Ease::Linear);
    Tweens::To(
        nullptr, [&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2{2.f, 0.f}, 1.f)
        .SetEase(Ease::Linear);
    Tweens::To(
        nullptr, [&] { return v3; }, [&](Vec3 v) { v3 = v; }, Vec3{3.f, -1.f, 1.f}, 1.f)
        .SetEase(Ease::Linear);
    Tweens::To(
        nullptr, [&] { return c; }, [&](Color v) { c = v; }, Color{1.f, 0.5f, 0.f, 0.f}, 1.f)
        .SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_FLOAT_EQ(f, 2.f);
    EXPECT_FLOAT_EQ(v2.x, 1.f);
    EXPECT_FLOAT_EQ(v2.y, 2.f);
    EXPECT_TRUE(Vec3Near(v3, {2.f, 0.f, 1.f}));
    EXPECT_TRUE(ColorNear(c, {0.5f, 0.25f, 0.f, 0.5f}));
    Run(0.5f);
    EXPECT_FLOAT_EQ(f, 3.f);
    EXPECT_TRUE(ColorNear(c, {1.f, 0.5f, 0.f, 0.f}));
    EXPECT_EQ(tweens().activeCount(), 0);
}

// --- completion -----------------------------------------------------------------------------

using TweenCompletion = TweenFixture;

struct CompletionCase {
    const char* name;
    int loops;
    LoopType type;
    float endsAt;  // < 0: never
    float expectedAtEnd;
};

TEST_F(TweenCompletion, CallbackRunsOnceWhenTheLastLoopEndsAndNeverForEndlessLoops) {
    const CompletionCase cases[] = {
        {"once", 1, LoopType::Restart, 0.5f, 8.f},
        {"three restarts", 3, LoopType::Restart, 1.5f, 8.f},
        {"yoyo there and back", 2, LoopType::Yoyo, 1.f, 0.f},
        {"endless", -1, LoopType::Yoyo, -1.f, 0.f},
    };
    for (const CompletionCase& c : cases) {
        SCOPED_TRACE(c.name);
        float x = 0.f;
        int calls = 0;
        double calledAt = -1.0;
        float valueAtCall = -1.f;
        const double start = world.time().time;
        Tweens::To(
            nullptr, [&] { return x; }, [&](float v) { x = v; }, 8.f, 0.5f)
            .SetLoops(c.loops, c.type)
            .OnComplete([&] {
                ++calls;
                calledAt = world.time().time - start;
                valueAtCall = x;
            });
        Run(5.f);
        if (c.endsAt < 0.f) {
            EXPECT_EQ(calls, 0);
            Tweens::KillAll();
            continue;
        }
        EXPECT_EQ(calls, 1);
        EXPECT_NEAR(calledAt, c.endsAt, 1e-6);
        EXPECT_FLOAT_EQ(valueAtCall, c.expectedAtEnd);  // the end value is in place first
    }
}

// --- time ---------------------------------------------------------------------------------------

using TweenTime = TweenFixture;

TEST_F(TweenTime, UnscaledTweensIgnoreATimeScaleOfZero) {
    auto& other = world.CreateObject("other");
    world.time().timeScale = 0.f;
    const Tween real =
        DoLocalMove(transform, {4.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear).SetUnscaled();
    const Tween scaled = DoLocalMove(other.transform(), {4.f, 0.f, 0.f}, 1.f);
    // The delay of an unscaled tween runs on real time too.
    float x = 0.f;
    Tweens::To(
        nullptr, [&] { return x; }, [&](float v) { x = v; }, 1.f, 0.5f)
        .SetEase(Ease::Linear)
        .SetUnscaled()
        .SetDelay(0.25f);
    Run(0.5f);
    EXPECT_NEAR(transform.localPosition().x, 2.f, 1e-5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(other.transform().localPosition(), kVec3Zero);
    Run(0.5f);
    EXPECT_FALSE(real.IsActive());
    EXPECT_TRUE(scaled.IsActive());
    world.time().timeScale = 2.f;
    Run(0.5f);  // 1 s of scaled time
    EXPECT_FALSE(scaled.IsActive());
    EXPECT_TRUE(Vec3Near(other.transform().localPosition(), {4.f, 0.f, 0.f}));
}

TEST_F(TweenTime, DelayWaitsAndReadsTheStartWhenItEnds) {
    const Tween move =
        DoLocalMove(transform, {10.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear).SetDelay(0.5f);
    float x = 0.f;
    Tweens::To(
        nullptr, [&] { return x; }, [&](float v) { x = v; }, 10.f, 1.f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f);
    Run(0.25f);
    // Someone else moves things while the tweens wait; they start from there.
    transform.SetLocalPosition({4.f, 0.f, 0.f});
    x = 4.f;
    Run(0.25f);
    EXPECT_FLOAT_EQ(transform.localPosition().x, 4.f);
    EXPECT_FLOAT_EQ(x, 4.f);
    EXPECT_TRUE(move.IsActive());
    Run(0.5f);
    EXPECT_NEAR(transform.localPosition().x, 7.f, 1e-5f);
    EXPECT_NEAR(x, 7.f, 1e-5f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(transform.localPosition().x, 10.f);
    EXPECT_FALSE(move.IsActive());
}

// --- killing ------------------------------------------------------------------------------------

using TweenKill = TweenFixture;

struct KillCase {
    const char* name;
    std::function<void(const Tween&)> setUp;
    std::function<void(const Tween&)> kill;
    float expectedX;
    int expectedCalls;
};

TEST_F(TweenKill, KillStopsWhereItIsKillWithCompleteJumpsToTheEnd) {
    const auto nothing = [](const Tween&) {};
    const KillCase cases[] = {
        {"kill", nothing, [](const Tween& t) { t.Kill(); }, 5.f, 0},
        {"kill and complete", nothing, [](const Tween& t) { t.Kill(true); }, 10.f, 1},
        {"complete", nothing, [](const Tween& t) { t.Complete(); }, 10.f, 1},
        {"complete a yoyo that ends where it began",
         [](const Tween& t) { t.SetLoops(2, LoopType::Yoyo); },
         [](const Tween& t) { t.Complete(); }, 0.f, 1},
        {"complete three increments", [](const Tween& t) { t.SetLoops(3, LoopType::Incremental); },
         [](const Tween& t) { t.Complete(); }, 30.f, 1},
        {"complete an endless one: the end of this loop",
         [](const Tween& t) { t.SetLoops(-1, LoopType::Incremental); },
         [](const Tween& t) { t.Complete(); }, 10.f, 1},
        {"complete while still waiting", [](const Tween& t) { t.SetDelay(5.f); },
         [](const Tween& t) { t.Complete(); }, 10.f, 1},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.name);
        transform.SetLocalPosition(kVec3Zero);
        int calls = 0;
        const Tween t =
            DoLocalMove(transform, {10.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear).OnComplete([&] {
                ++calls;
            });
        c.setUp(t);
        Run(0.5f);
        c.kill(t);
        EXPECT_FALSE(t.IsActive());
        EXPECT_FLOAT_EQ(transform.localPosition().x, c.expectedX);
        Run(2.f);
        EXPECT_FLOAT_EQ(transform.localPosition().x, c.expectedX);
        EXPECT_EQ(calls, c.expectedCalls);
        t.Kill(true);  // a second kill of a dead tween does nothing
        EXPECT_EQ(calls, c.expectedCalls);
    }
}

TEST_F(TweenKill, KillOfATargetStopsAllItsTweensAndOnlyThose) {
    auto& lamp = object.AddComponent<Lamp>();
    auto& bystander = world.CreateObject("bystander");
    int calls = 0;
    DoLocalMove(transform, {10.f, 0.f, 0.f}, 1.f).OnComplete([&] { ++calls; });
    DoScale(transform, {2.f, 2.f, 2.f}, 1.f).OnComplete([&] { ++calls; });
    Fade(lamp, 1.f, 1.f).OnComplete([&] { ++calls; });  // the lamp, not its object
    const Tween other = DoLocalMove(bystander.transform(), {1.f, 0.f, 0.f}, 1.f);
    Run(0.25f);

    EXPECT_EQ(Tweens::Kill(&object), 2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tweens::Kill(&lamp, true), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(lamp.level, 1.f);
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
    EXPECT_TRUE(other.IsActive());
    const Vec3 stopped = transform.localPosition();
    Run(1.f);
    EXPECT_EQ(transform.localPosition(), stopped);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Vec3Near(bystander.transform().localPosition(), {1.f, 0.f, 0.f}));
}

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

// --- blendable colours
// ------------------------------------------------------------------------------

using TweenBlend = TweenFixture;

TEST_F(TweenBlend, BlendableTweensOnOnePropertyAddTheirChanges) {
    auto& lamp = object.AddComponent<Lamp>();
    const auto get = [&lamp] { return lamp.color; };
    const auto set = [&lamp](Color c) { lamp.color = c; };
    const Color white = Color::White();
    const Color reddish{1.f, 0.6f, 0.6f, 1.f};  // change (0, -0.4, -0.4, 0)
    const Color bluish{0.7f, 0.7f, 1.f, 1.f};   // change (-0.3, -0.3, 0, 0)
    Tweens::ToBlendable(&lamp, "_Color", get, set, reddish, 1.f).SetEase(Ease::Linear);
    Tweens::ToBlendable(&lamp, "_Color", get, set, bluish, 0.5f).SetEase(Ease::Linear);
    Run(0.25f);
    EXPECT_TRUE(ColorNear(lamp.color, white + (reddish - white) * 0.25f + (bluish - white) * 0.5f));
    Run(0.75f);
    EXPECT_TRUE(ColorNear(lamp.color, white + (reddish - white) + (bluish - white)));
    EXPECT_TRUE(ColorNear(lamp.color, {0.7f, 0.3f, 0.6f, 1.f}));

    // There and back again leaves no drift behind.
    const Color before = lamp.color;
    Tweens::ToBlendable(&lamp, "_Color", get, set, Color::Black(), 0.3f)
        .SetLoops(4, LoopType::Yoyo);
    Tweens::ToBlendable(&lamp, "_Color", get, set, Color::Red(), 0.7f).SetLoops(2, LoopType::Yoyo);
    Run(2.f);
    EXPECT_TRUE(ColorNear(lamp.color, before));
}

TEST_F(TweenBlend, PlainColourTweensOverwriteEachOther) {
    auto& lamp = object.AddComponent<Lamp>();
    const auto get = [&lamp] { return lamp.color; };
    const auto set = [&lamp](Color c) { lamp.color = c; };
    Tweens::To(&lamp, get, set, Color{1.f, 0.6f, 0.6f, 1.f}, 1.f);
    Tweens::To(&lamp, get, set, Color{0.7f, 0.7f, 1.f, 1.f}, 1.f);
    Run(1.f);
    EXPECT_TRUE(ColorNear(lamp.color, {0.7f, 0.7f, 1.f, 1.f}));
}

TEST_F(TweenBlend, CompletingABlendableAddsWhatIsLeftOfItsChange) {
    auto& lamp = object.AddComponent<Lamp>();
    lamp.color = Color::Black();
    const auto get = [&lamp] { return lamp.color; };
    const auto set = [&lamp](Color c) { lamp.color = c; };
    const Tween a = Tweens::ToBlendable(&lamp, "_Color", get, set, Color{0.5f, 0.f, 0.f, 1.f}, 1.f);
    Tweens::ToBlendable(&lamp, "_Color", get, set, Color{0.f, 0.f, 0.5f, 1.f}, 1.f)
        .SetEase(Ease::Linear);
    Run(0.5f);
    a.Complete();
    EXPECT_TRUE(ColorNear(lamp.color, {0.5f, 0.f, 0.25f, 1.f}));
    Run(0.5f);
    EXPECT_TRUE(ColorNear(lamp.color, {0.5f, 0.f, 0.5f, 1.f}));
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
