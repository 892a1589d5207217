// The tween service: generic tweens, completion, time, delays, killing and
// blendable colours. Targets that die, changes to the list while it is walked
// and stale handles are in tween_lifetime_test.cpp.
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

using TweenGeneric = TweenFixture;

// The tweens have no target and write to locals through references, so they must finish before the
// test returns; the two half seconds see to that. Halfway, each component is the mean of its start
// and end: f is (1 + 3) / 2 = 2, and the colour's alpha goes from 1 to 0 and reads 0.5.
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
    // Tweens that reach their end leave the service by themselves, without a kill.
    EXPECT_EQ(tweens().activeCount(), 0);
}

// --- completion -----------------------------------------------------------------------------

using TweenCompletion = TweenFixture;

// One row of the completion table, for a tween of x from 0 to 8 with loops of 0.5 s. endsAt is in
// seconds from the start of the row, so three restarts end at 1.5.
struct CompletionCase {
    const char* name;
    int loops;
    LoopType type;
    float endsAt;  // < 0: never
    float expectedAtEnd;
};

// Two yoyo loops end at 2 * 0.5 = 1 s with x back at 0, while three restarts end at 8. Running 5 s
// goes well past each finite end, so a callback that fired again would show in the count.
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
        // The world's clock keeps running from one row to the next, so the time of the call is
        // measured from here.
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
            // The endless tween holds references to x and calls, which end with this pass of the
            // loop, so it must be killed before moving on.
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
    // With scaled time stopped, Run still steps frames of real length, so only the unscaled tweens
    // should advance.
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
    // Half of the one second tween has passed, giving 4 * 0.5 = 2. For x the first 0.25 s went on
    // the delay and the other 0.25 s is half of its 0.5 s duration, giving 0.5.
    EXPECT_NEAR(transform.localPosition().x, 2.f, 1e-5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(other.transform().localPosition(), kVec3Zero);
    Run(0.5f);
    EXPECT_FALSE(real.IsActive());
    // A full real second has gone by, yet the scaled tween has not used any of its time and is
    // neither finished nor dropped.
    EXPECT_TRUE(scaled.IsActive());
    world.time().timeScale = 2.f;
    Run(0.5f);  // 1 s of scaled time
    EXPECT_FALSE(scaled.IsActive());
    EXPECT_TRUE(Vec3Near(other.transform().localPosition(), {4.f, 0.f, 0.f}));
}

// A transform shortcut and a generic tween get the same delay, to show that both read their start
// late. Halfway from 4 to 10 is 7; a start kept from creation, at 0, would give 5 instead.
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
    // The delay has just run out on this frame, so the value is still the one set from outside and
    // no movement has been added.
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

// One row of the kill table. setUp changes the tween before its first frame, which matters for the
// delay because a started tween ignores SetDelay; kill is then applied half a second in.
struct KillCase {
    const char* name;
    std::function<void(const Tween&)> setUp;
    std::function<void(const Tween&)> kill;
    float expectedX;
    int expectedCalls;
};

// The tween goes from 0 to 10 in one second, so a plain kill at 0.5 s leaves x at 5. Completing
// goes to where all loops would end: 0 for two yoyo loops and 3 * 10 = 30 for three increments. An
// endless tween has no such end, so it takes that of the current loop, 10.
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
        // Earlier rows leave x anywhere from 0 to 30, and the reset must come before the tween is
        // made so that it starts from 0.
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
        // Running past the tween's natural end shows that it neither writes x nor calls back
        // later.
        Run(2.f);
        EXPECT_FLOAT_EQ(transform.localPosition().x, c.expectedX);
        EXPECT_EQ(calls, c.expectedCalls);
        t.Kill(true);  // a second kill of a dead tween does nothing
        EXPECT_EQ(calls, c.expectedCalls);
    }
}

// Tweens made through the transform are found under the scene object, which is why killing it
// counts two. The lamp is a target of its own although it sits on that object, so its fade
// survives the first kill.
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
    // Passing true completes the fade, so the lamp reaches its end level and its callback is the
    // only one of the three to run.
    EXPECT_EQ(Tweens::Kill(&lamp, true), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(lamp.level, 1.f);
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
    EXPECT_TRUE(other.IsActive());
    const Vec3 stopped = transform.localPosition();
    Run(1.f);
    // The comparison is exact because a killed tween must not write the position at all, not even
    // a value close to it.
    EXPECT_EQ(transform.localPosition(), stopped);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(Vec3Near(bystander.transform().localPosition(), {1.f, 0.f, 0.f}));
}

// --- blendable colours
// ------------------------------------------------------------------------------

using TweenBlend = TweenFixture;

// Each tween adds its own change from the colour it started at instead of writing an absolute
// colour. At 0.25 s the first is a quarter done and the second half done, so white becomes (0.85,
// 0.75, 0.9, 1).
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
    // Both loop counts are even, so each tween takes back everything it added and the sum is zero.
    // They end at 4 * 0.3 = 1.2 s and 2 * 0.7 = 1.4 s, inside the 2 s run, and many turns fall
    // between frames, where a badly split change would leave a remainder.
    Tweens::ToBlendable(&lamp, "_Color", get, set, Color::Black(), 0.3f)
        .SetLoops(4, LoopType::Yoyo);
    Tweens::ToBlendable(&lamp, "_Color", get, set, Color::Red(), 0.7f).SetLoops(2, LoopType::Yoyo);
    Run(2.f);
    EXPECT_TRUE(ColorNear(lamp.color, before));
}

// The colours match those of the blendable test, but plain tweens write absolute values. Both
// write in every frame and the one made later writes last, so its end stands alone instead of the
// sum (0.7, 0.3, 0.6, 1).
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
    // This tween keeps the default OutQuad ease, so after half its time it has added 0.75 * 0.5 =
    // 0.375 of red. Completing it must add only the missing 0.125; adding the full change again
    // would give 0.875.
    const Tween a = Tweens::ToBlendable(&lamp, "_Color", get, set, Color{0.5f, 0.f, 0.f, 1.f}, 1.f);
    Tweens::ToBlendable(&lamp, "_Color", get, set, Color{0.f, 0.f, 0.5f, 1.f}, 1.f)
        .SetEase(Ease::Linear);
    Run(0.5f);
    a.Complete();
    // The other tween is linear and half done, so blue is at 0.25. Completing the first must leave
    // that share alone, and the second then goes on to its full 0.5.
    EXPECT_TRUE(ColorNear(lamp.color, {0.5f, 0.f, 0.25f, 1.f}));
    Run(0.5f);
    EXPECT_TRUE(ColorNear(lamp.color, {0.5f, 0.f, 0.5f, 1.f}));
}

}  // namespace
}  // namespace engine
