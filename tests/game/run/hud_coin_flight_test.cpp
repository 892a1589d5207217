// Coin flights to the coin counter: a fixed set of coins taking turns, bursts
// cut to the idle coins, flights on real time, and coins coming home in the
// order they land.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/vec.h"
#include "engine/tween/ease.h"
#include "game/run/coin_manager.h"

namespace {

// Compares axis by axis, so a failure tells which coordinate is off. The tight default suits coins
// at rest; a check on a moving coin passes a wider tolerance.
void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// From kFrom to kCounter a coin goes 240 left and 900 up, so both axes show its progress while z
// stays at 0.
constexpr engine::Vec3 kCounter{300.f, 1800.f, 0.f};
constexpr engine::Vec3 kFrom{540.f, 900.f, 0.f};

// A counter and a coin manager in a world of their own. The build scope is open until the
// constructor ends, which holds back the manager's creation hook: the fields set after
// AddComponent are in place when it makes its coins and notes the target's position.
struct CoinScene {
    explicit CoinScene(int maxCoins = 3, float minDuration = 0.5f, float maxDuration = 0.9f,
                       float spread = 40.f, bool withPrefab = true) {
        engine::World::BuildScope build(world);
        counter = &world.CreateObject("CoinCounter");
        counter->transform().SetPosition(kCounter);
        engine::SceneObject& holder = world.CreateObject("CoinManager");
        // The holder stands away from the origin, so a coin found at zero has been placed there
        // and has not just taken its parent's position.
        holder.transform().SetPosition({100.f, 100.f, 0.f});
        manager = &holder.AddComponent<CoinManager>();
        // The template's function adds nothing, since the flights only need a transform and the
        // active flag. Without the prefab the field stays unset, for the test of the error
        // message.
        if (withPrefab)
            manager->animatedCoinPrefab = std::make_shared<engine::Template>(
                engine::Template{"AnimatedCoin", [](engine::SceneObject&) {}});
        manager->target = counter;
        manager->maxCoins = maxCoins;
        manager->minAnimDuration = minDuration;
        manager->maxAnimDuration = maxDuration;
        manager->easeType = engine::Ease::Linear;
        manager->spread = spread;
    }

    // The coins are the children of the manager's object, flying or hidden, in the order they were
    // made. It reads through the manager, so it can't be called once the manager is destroyed.
    std::vector<engine::SceneObject*> Coins() const {
        std::vector<engine::SceneObject*> out;
        for (size_t i = 0; i < manager->gameObject().childCount(); ++i)
            out.push_back(&manager->gameObject().child(i));
        return out;
    }
    // A coin is active only while it flies, so counting active children counts flights.
    int Flying() const {
        int n = 0;
        for (engine::SceneObject* c : Coins()) n += c->activeSelf() ? 1 : 0;
        return n;
    }
    // Idle coins, next to take off at the front; landed coins join at the back. Plain pointers let
    // the result be compared with Coins().
    std::vector<engine::SceneObject*> Queue() const {
        std::vector<engine::SceneObject*> out;
        for (const auto& c : manager->coinsQueue) out.push_back(c.Get());
        return out;
    }

    // The world owns the objects behind the pointers below, which are good only while it lives and
    // the object has not been destroyed.
    engine::World world;
    engine::SceneObject* counter;
    CoinManager* manager;
};

TEST(CoinFlightSetUp, MakesItsCoinsOnceHiddenAtTheOriginAndQueuedInOrder) {
    // Four coins instead of the default three, so the count must come from maxCoins.
    CoinScene s(4);
    const auto coins = s.Coins();
    ASSERT_EQ(coins.size(), 4u);
    EXPECT_EQ(s.Queue(), coins);
    for (engine::SceneObject* c : coins) {
        EXPECT_FALSE(c->activeSelf());
        ExpectNear(c->transform().position(), engine::Vec3(0.f));
    }
    ExpectNear(s.manager->targetPosition, kCounter);
}

TEST(CoinFlight, FliesFromTheStartWithASidewaysSpreadAndLandsHiddenOnTheCounter) {
    CoinScene s(3);
    s.world.Step();
    s.manager->AddCoins(kFrom, 2);
    EXPECT_EQ(s.Flying(), 2);
    EXPECT_EQ(s.manager->coinsQueue.size(), 1u);
    for (engine::SceneObject* c : s.Coins()) {
        // The idle third coin is still at the origin and would fail the spread check.
        if (!c->activeSelf()) continue;
        const engine::Vec3 p = c->transform().position();
        // The spread moves the start sideways only, by at most 40 either way, so x lies between
        // 500 and 580 while y and z match kFrom exactly.
        EXPECT_LE(std::abs(p.x - kFrom.x), 40.f);
        EXPECT_EQ(p.y, kFrom.y);
        EXPECT_EQ(p.z, kFrom.z);
    }
    // Flights last 0.5 to 0.9 seconds: at 0.45 neither can have landed, and at 0.95 both must
    // have.
    s.world.RunFor(0.45f);
    EXPECT_EQ(s.Flying(), 2);
    s.world.RunFor(0.5f);
    EXPECT_EQ(s.Flying(), 0);
    EXPECT_EQ(s.manager->coinsQueue.size(), 3u);
    for (engine::SceneObject* c : s.Coins()) {
        if (c == s.Queue().front()) continue;  // the one that never flew
        ExpectNear(c->transform().position(), kCounter);
    }
    // No coin was made for the flights.
    EXPECT_EQ(s.Coins().size(), 3u);
}

// What goes away mid-flight: a destroyed coin drops out of the rotation while
// the others still come home, and a manager removed from its object takes no
// coin back (the flight ends without touching it).
TEST(CoinFlight, WhatIsDestroyedMidFlightIsLeftAlone) {
    // Three coins with two in the air leave one idle. With one flying coin destroyed, the other
    // lands and joins it, which gives the 2 expected.
    struct Case {
        const char* name;
        bool destroyCoin;
        size_t idleAfter;
    };
    const Case cases[] = {
        {"a flying coin destroyed", true, 2u},
        {"the manager destroyed", false, 1u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoinScene s(3);
        s.world.Step();
        s.manager->AddCoins(kFrom, 2);
        std::vector<engine::SceneObject*> flying;
        for (engine::SceneObject* coin : s.Coins())
            if (coin->activeSelf()) flying.push_back(coin);
        ASSERT_EQ(flying.size(), 2u);
        // The reference turns false when the manager is destroyed, where the plain pointer in the
        // scene would dangle.
        engine::Ref<CoinManager> manager(s.manager);
        if (c.destroyCoin)
            s.world.Destroy(*flying[0]);
        else
            s.world.Destroy(*s.manager);
        s.world.RunFor(1.f);
        if (c.destroyCoin) {
            ASSERT_TRUE(manager);
            EXPECT_EQ(manager->coinsQueue.size(), c.idleAfter);
            EXPECT_EQ(s.Queue().back(), flying[1]) << "the surviving coin landed";
            EXPECT_FALSE(flying[1]->activeSelf());
        } else {
            EXPECT_FALSE(manager);
            // Destroying the manager removes the component, not its object, so the coins still
            // exist and stay visible. They are read through the pointers gathered earlier, as
            // Coins() needs the manager.
            EXPECT_TRUE(flying[0]->activeSelf() && flying[1]->activeSelf())
                << "no manager hid them on landing";
        }
    }
}

TEST(CoinFlight, ABurstBeyondTheIdleCoinsIsCutShortNotDeferred) {
    struct Case {
        const char* what;
        int busyBefore;
        int asked;
        int expectedFlying;
    };
    // With two of three coins busy and three asked, only one is idle, so one more takes off and
    // three fly. Zero and negative amounts launch nothing.
    for (const Case& c : {Case{"more than idle", 0, 5, 3}, Case{"some already flying", 2, 3, 3},
                          Case{"all already flying", 3, 4, 3}, Case{"none asked", 0, 0, 0},
                          Case{"a negative amount", 0, -2, 0}}) {
        SCOPED_TRACE(c.what);
        // Equal shortest and longest times make every flight last exactly 0.5 seconds, so 0.55 is
        // just past all landings.
        CoinScene s(3, 0.5f, 0.5f);
        s.world.Step();
        if (c.busyBefore > 0) s.manager->AddCoins(kFrom, c.busyBefore);
        s.manager->AddCoins(kFrom, c.asked);
        EXPECT_EQ(s.Flying(), c.expectedFlying);
        // Once they land nothing else takes off.
        s.world.RunFor(0.55f);
        EXPECT_EQ(s.Flying(), 0);
        // A deferred coin would have left when the first ones landed; the extra second gives it
        // time to show up or to return.
        s.world.RunFor(1.f);
        EXPECT_EQ(s.Flying(), 0);
        EXPECT_EQ(s.manager->coinsQueue.size(), 3u);
        EXPECT_EQ(s.Coins().size(), 3u);
    }
}

TEST(CoinFlight, CoinsComeBackInTheOrderTheyLand) {
    CoinScene s(3, 0.9f, 0.9f);
    s.world.Step();
    const auto coins = s.Coins();
    s.manager->AddCoins(kFrom, 1);  // coins[0], slow
    // A flight takes its duration at launch, so this changes only the next coin and the first
    // keeps its 0.9 seconds.
    s.manager->minAnimDuration = s.manager->maxAnimDuration = 0.5f;
    s.manager->AddCoins(kFrom, 1);  // coins[1], quick
    s.world.RunFor(1.f);
    // After both launches only coins[2] is queued; coins[1] joins at 0.5 seconds and coins[0] at
    // 0.9, giving 2, 1, 0.
    EXPECT_EQ(s.Queue(), (std::vector<engine::SceneObject*>{coins[2], coins[1], coins[0]}));
}

TEST(CoinFlight, FliesToWhereTheTargetWasWhenTheManagerWasMade) {
    // No spread and a fixed duration make the path one straight line that is half done at 0.25
    // seconds.
    CoinScene s(1, 0.5f, 0.5f, 0.f);
    s.world.Step();
    s.counter->transform().SetPosition({0.f, 0.f, 0.f});
    engine::SceneObject* coin = s.Coins()[0];
    s.manager->AddCoins(kFrom, 1);
    s.world.RunFor(0.25f);
    // Half-way along the line to the counter, nowhere near the target's new place.
    const engine::Vec3 mid = coin->transform().position();
    // Half-way to the old counter is about (420, 1350). A coin heading for the target's new place
    // at zero would have y below 900, so y is the telling check.
    EXPECT_GT(mid.y, kFrom.y);
    EXPECT_LT(mid.x, kFrom.x);
    s.world.RunFor(0.3f);
    ExpectNear(coin->transform().position(), kCounter);
}

TEST(CoinFlight, FollowsTheDesignersEasingOnRealTimeWhateverTheTimeScale) {
    struct Case {
        engine::Ease ease;
        float timeScale;
        float progressAtHalfTime;
    };
    // InQuad at half time gives 0.5 squared, or 0.25 of the way. On scaled time a scale of 0.25
    // would give 0.125 and a scale of 0 no progress; both must still reach 0.5.
    for (const Case& c :
         {Case{engine::Ease::Linear, 1.f, 0.5f}, Case{engine::Ease::InQuad, 1.f, 0.25f},
          Case{engine::Ease::Linear, 0.f, 0.5f}, Case{engine::Ease::Linear, 0.25f, 0.5f}}) {
        SCOPED_TRACE(::testing::Message()
                     << engine::EaseName(c.ease) << ", time scale " << c.timeScale);
        CoinScene s(1, 1.f, 1.f, 0.f);
        s.manager->easeType = c.ease;
        s.world.Step();
        engine::Time::SetTimeScale(c.timeScale);
        engine::SceneObject* coin = s.Coins()[0];
        s.manager->AddCoins(kFrom, 1);
        s.world.RunFor(0.5f);
        // The tolerance allows for frames not ending exactly at half time: on the linear flight,
        // 20 units is about 0.02 seconds of travel.
        ExpectNear(coin->transform().position(), kFrom + (kCounter - kFrom) * c.progressAtHalfTime,
                   20.f);
        s.world.RunFor(0.55f);
        EXPECT_FALSE(coin->activeSelf());
        EXPECT_EQ(s.manager->coinsQueue.size(), 1u);
    }
}

TEST(CoinFlightSetUp, WithoutACoinTemplateItSaysSoAndPaysNothingOut) {
    // Opened before the scene, so that it also catches an error logged while the scene is being
    // built.
    engine::LogCapture log;
    CoinScene s(3, 0.5f, 0.9f, 40.f, /*withPrefab=*/false);
    s.world.Step();
    // Asking for coins that were never made must do nothing, and the frames after it must run
    // without trouble.
    s.manager->AddCoins(kFrom, 3);
    s.world.RunFor(1.f);
    EXPECT_TRUE(s.Coins().empty());
    EXPECT_TRUE(log.Contains("CoinManager: field 'animatedCoinPrefab' is not set",
                             engine::LogLevel::Error));
}

}  // namespace
