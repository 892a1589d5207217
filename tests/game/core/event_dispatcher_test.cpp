// The scene's event bus: chains, duplicates, removal, scene changes and
// changes made while a post is running.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "game/core/event_dispatcher.h"
#include "game/core/event_dispatcher_extension.h"

namespace {

using Observer::Callback;
using Observer::EventDispatcher;
using Observer::EventDispatcherExtension;
using Observer::EventID;
using Observer::Payload;

// Writes "<label>" into a shared journal each time one of its handlers runs.
class Listener : public engine::Behaviour {
  public:
    std::string label;
    // Borrowed from the fixture. While it is null the handlers still run but leave no record.
    std::vector<std::string>* journal = nullptr;
    // Optional work done inside the handler, to change the bus mid-post.
    std::function<void()> during;

    // The journal entry comes before the hook, so a hook that posts again or throws finds this run
    // already recorded. The orders expected in the nested and throwing tests rest on this.
    void OnEvent(Payload) {
        if (journal) journal->push_back(label);
        if (during) during();
    }
    // Takes no payload, so the listener offers both handler forms that Bind accepts. The suffix
    // tells the two apart in the journal.
    void OnOther() {
        if (journal) journal->push_back(label + ".other");
    }
    // Makes a new Callback at each call. Removal still finds the earlier registration, because
    // callbacks are equal when object and method are the same.
    Callback Handler() { return Callback::Bind(this, &Listener::OnEvent); }
    Callback Other() { return Callback::Bind(this, &Listener::OnOther); }
};

// Registers for UpdateCoin as it is created, the way the play scene's
// components do.
class CreatedListener : public Listener {
  protected:
    // It does not matter whether label and journal are set before or after this, as the handler
    // reads them only when a post runs.
    void OnCreate() override {
        EventDispatcherExtension::RegisterListener(*this, EventID::UpdateCoin, Handler());
    }
};

class EventBus : public ::testing::Test {
  protected:
    // The label also names the scene object. Nothing is registered here; each test does that
    // itself, in the order it wants to check.
    Listener& MakeListener(std::string label) {
        auto& l = world.CreateObject(label).AddComponent<Listener>();
        l.label = std::move(label);
        l.journal = &journal;
        return l;
    }
    // Makes the dispatcher when the world has none, so a test that expects no instance must ask
    // HasInstance before using this.
    EventDispatcher& Bus() { return EventDispatcher::Instance(); }
    // Hands over the journal and leaves it empty, so each check sees just the runs since the
    // previous one.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }

    engine::World world;
    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

TEST_F(EventBus, PostingWithoutListenersIsSilentAndMakesTheBus) {
    engine::LogCapture log;
    ASSERT_FALSE(EventDispatcher::HasInstance());
    auto& poster = world.CreateObject("hud").AddComponent<Listener>();

    EventDispatcherExtension::PostEvent(poster, EventID::TextMiss);

    EXPECT_TRUE(EventDispatcher::HasInstance());
    // The dispatcher sits on an ordinary object of the active scene, found by this fixed name.
    engine::SceneObject* holder = world.activeScene().Find("Singleton - EventDispatcher");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetComponent<EventDispatcher>(), &Bus());
    // Posting an event without listeners creates the bus but leaves no entry for the event.
    EXPECT_FALSE(Bus().HasEntry(EventID::TextMiss));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(EventBus, HasInstanceNeverMakesTheBus) {
    EXPECT_FALSE(EventDispatcher::HasInstance());
    EXPECT_FALSE(EventDispatcher::HasInstance());
    // No root object means that no holder was made on the quiet either.
    EXPECT_EQ(world.activeScene().rootCount(), 0u);
}

TEST_F(EventBus, DoubleRegistrationRunsTwiceAndOneRemovalLeavesOne) {
    Listener& hud = MakeListener("hud");
    Bus().RegisterListener(EventID::UpdateCoin, hud.Handler());
    // Duplicates are not filtered: each registration is a link of its own, so a component that
    // registers twice has to remove itself twice.
    Bus().RegisterListener(EventID::UpdateCoin, hud.Handler());

    Bus().PostEvent(EventID::UpdateCoin);
    EXPECT_EQ(Take(), (Journal{"hud", "hud"}));

    Bus().RemoveListener(EventID::UpdateCoin, hud.Handler());
    Bus().PostEvent(EventID::UpdateCoin);
    EXPECT_EQ(Take(), (Journal{"hud"}));
}

TEST_F(EventBus, RemovalTakesOutTheLastEqualRegistration) {
    Listener& a = MakeListener("a");
    Listener& b = MakeListener("b");
    Bus().RegisterListener(EventID::WinGame, a.Handler());
    Bus().RegisterListener(EventID::WinGame, b.Handler());
    Bus().RegisterListener(EventID::WinGame, a.Handler());

    // The chain is a, b, a at this point and loses its final link.
    Bus().RemoveListener(EventID::WinGame, a.Handler());
    Bus().PostEvent(EventID::WinGame);

    // Removing the first "a" would have left b before a.
    EXPECT_EQ(Take(), (Journal{"a", "b"}));
}

TEST_F(EventBus, CallbacksAreEqualOnlyForTheSameHandlerOnTheSameObject) {
    Listener& a = MakeListener("a");
    Listener& b = MakeListener("b");
    Bus().RegisterListener(EventID::LoseGame, a.Handler());
    // Another method of the same object makes a separate registration, which can be removed
    // without touching the first.
    Bus().RegisterListener(EventID::LoseGame, a.Other());

    // Neither this removal nor the next finds a match; both pass without an error and leave the
    // chain as it was.
    Bus().RemoveListener(EventID::LoseGame, b.Handler());   // same handler, other object
    Bus().RemoveListener(EventID::CountDown, a.Handler());  // event never registered
    Bus().PostEvent(EventID::LoseGame);
    EXPECT_EQ(Take(), (Journal{"a", "a.other"}));

    Bus().RemoveListener(EventID::LoseGame, a.Other());
    Bus().PostEvent(EventID::LoseGame);
    EXPECT_EQ(Take(), (Journal{"a"}));
}

TEST_F(EventBus, AnEmptiedChainKeepsItsEntryUntilTheNextPost) {
    Listener& hud = MakeListener("hud");
    Bus().RegisterListener(EventID::CountDown, hud.Handler());
    Bus().RemoveListener(EventID::CountDown, hud.Handler());

    // The entry and its registrations are separate things. The entry stays with a count of 0 until
    // a post meets the empty chain and drops it.
    EXPECT_TRUE(Bus().HasEntry(EventID::CountDown));
    EXPECT_EQ(Bus().CountListeners(EventID::CountDown), 0);

    Bus().PostEvent(EventID::CountDown);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(Bus().HasEntry(EventID::CountDown));

    // The event works again as new.
    Bus().RegisterListener(EventID::CountDown, hud.Handler());
    Bus().PostEvent(EventID::CountDown);
    EXPECT_EQ(Take(), (Journal{"hud"}));
}

TEST_F(EventBus, ANullCallbackAddsTheEntryButNoRegistration) {
    Bus().RegisterListener(EventID::DisableStartUI, Callback());
    EXPECT_TRUE(Bus().HasEntry(EventID::DisableStartUI));
    EXPECT_EQ(Bus().CountListeners(EventID::DisableStartUI), 0);

    Listener& hud = MakeListener("hud");
    Bus().RegisterListener(EventID::DisableStartUI, hud.Handler());
    // Added to a chain that already has a link, a null callback neither replaces it nor adds a
    // run.
    Bus().RegisterListener(EventID::DisableStartUI, Callback());
    Bus().PostEvent(EventID::DisableStartUI);
    EXPECT_EQ(Take(), (Journal{"hud"}));
}

TEST_F(EventBus, ASecondDispatcherDestroysItsOwnObject) {
    // Being first, this dispatcher becomes the instance, and later calls find it instead of making
    // one.
    auto& first = world.CreateObject("busA").AddComponent<EventDispatcher>();
    engine::SceneObject& other = world.CreateObject("busB");
    auto& bystander = other.AddComponent<Listener>();
    other.AddComponent<EventDispatcher>();
    // A Ref reads as false once its object is gone, so it can be checked after the step, when a
    // plain reference would dangle.
    engine::Ref<engine::SceneObject> second(other);
    engine::Ref<Listener> bystanderRef(bystander);

    EXPECT_EQ(&EventDispatcher::Instance(), &first);
    Listener& hud = MakeListener("hud");
    EventDispatcherExtension::RegisterListener(hud, EventID::WinGame, hud.Handler());
    // Gives the removal of the second dispatcher a frame to happen. The listener registered before
    // it, so the post afterwards also shows that the first bus kept its chains.
    world.Step();

    EXPECT_FALSE(second) << "the whole object of the second dispatcher goes";
    EXPECT_FALSE(bystanderRef);
    EventDispatcherExtension::PostEvent(hud, EventID::WinGame);
    EXPECT_EQ(Take(), (Journal{"hud"}));
    EXPECT_EQ(&EventDispatcher::Instance(), &first);
}

TEST_F(EventBus, APostInANewSceneReachesNoCallbackOfTheOldOne) {
    engine::Ref<Listener> kept;
    world.AddSceneToBuild("1", [&](engine::Scene& s) {
        auto& l = s.CreateObject("old").AddComponent<CreatedListener>();
        l.label = "old";
        l.journal = &journal;
        kept = &l;
    });
    world.AddSceneToBuild("2", [&](engine::Scene& s) {
        auto& l = s.CreateObject("new").AddComponent<CreatedListener>();
        l.label = "new";
        l.journal = &journal;
    });
    ASSERT_TRUE(world.LoadSceneNow("1"));
    // The old listener outlives its scene, so only the bus can keep it from
    // hearing the next scene's posts.
    world.KeepAcrossScenes(kept->gameObject());
    EventDispatcher::Instance().PostEvent(EventID::UpdateCoin);
    EXPECT_EQ(Take(), (Journal{"old"}));
    // Taken before the load so that it can show afterwards that this bus went with its scene and
    // was not merely emptied.
    engine::Ref<EventDispatcher> oldBus(&EventDispatcher::Instance());

    // The change of scene is asked for here and carried out in the step that follows.
    ASSERT_TRUE(world.LoadScene("2"));
    world.Step();

    // The kept listener is still alive, so its silence below cannot come from the skipping of
    // destroyed components.
    ASSERT_TRUE(kept);
    EXPECT_FALSE(oldBus);
    EventDispatcher::Instance().PostEvent(EventID::UpdateCoin);
    EXPECT_EQ(Take(), (Journal{"new"}));
}

TEST_F(EventBus, ADestroyedBusIsReplacedByAnEmptyOne) {
    Listener& hud = MakeListener("hud");
    Bus().RegisterListener(EventID::TextMiss, hud.Handler());
    world.DestroyImmediate(Bus().gameObject());
    EXPECT_FALSE(EventDispatcher::HasInstance());

    // This call makes a new dispatcher. The registration went with the old one and is not carried
    // over, so a surviving listener would have to register again.
    EXPECT_FALSE(Bus().HasEntry(EventID::TextMiss));
    Bus().PostEvent(EventID::TextMiss);
    EXPECT_TRUE(Take().empty());
}

TEST_F(EventBus, ChangesMadeDuringAPostTakeEffectFromTheNextPost) {
    Listener& self = MakeListener("self");
    Listener& late = MakeListener("late");
    Listener& after = MakeListener("after");
    Bus().RegisterListener(EventID::OnStartGame, self.Handler());
    Bus().RegisterListener(EventID::OnStartGame, after.Handler());
    // Removes the running link and one still to come, and adds a new one. The post under way keeps
    // the chain it started with, so "after" still runs and "late" does not; the next post finds
    // "late" alone.
    self.during = [&] {
        Bus().RemoveListener(EventID::OnStartGame, self.Handler());
        Bus().RemoveListener(EventID::OnStartGame, after.Handler());
        Bus().RegisterListener(EventID::OnStartGame, late.Handler());
        self.during = nullptr;
    };

    Bus().PostEvent(EventID::OnStartGame);
    EXPECT_EQ(Take(), (Journal{"self", "after"}));
    Bus().PostEvent(EventID::OnStartGame);
    EXPECT_EQ(Take(), (Journal{"late"}));
}

TEST_F(EventBus, ClearingDuringAPostLetsThatPostFinish) {
    Listener& a = MakeListener("a");
    Listener& b = MakeListener("b");
    Bus().RegisterListener(EventID::CamShaking, a.Handler());
    Bus().RegisterListener(EventID::CamShaking, b.Handler());
    // Clears the bus from the first of two handlers. The second still runs, because the post holds
    // on to its chain, and the following post finds nothing.
    a.during = [&] { Bus().ClearAllListener(); };

    Bus().PostEvent(EventID::CamShaking);
    EXPECT_EQ(Take(), (Journal{"a", "b"}));
    Bus().PostEvent(EventID::CamShaking);
    EXPECT_TRUE(Take().empty());
}

TEST_F(EventBus, NestedPostsRunInsideTheOuterOne) {
    Listener& player = MakeListener("coin");
    Listener& hud = MakeListener("miss");
    Listener& tail = MakeListener("coin.tail");
    Bus().RegisterListener(EventID::UpdateCoin, player.Handler());
    Bus().RegisterListener(EventID::UpdateCoin, tail.Handler());
    Bus().RegisterListener(EventID::TextMiss, hud.Handler());
    // Limits the nesting: without it the handler would post its own event again and again without
    // end.
    int depth = 0;
    player.during = [&] {
        Bus().PostEvent(EventID::TextMiss);
        // The same event again, one level deeper: the whole chain runs nested.
        if (++depth == 1) Bus().PostEvent(EventID::UpdateCoin);
    };

    // The outer "coin" posts a miss and then its own event. The inner "coin" posts another miss,
    // but depth is now 2 and it goes no deeper. The inner chain then finishes with its tail before
    // the outer chain reaches its own, which puts the two tails at the end.
    Bus().PostEvent(EventID::UpdateCoin);
    EXPECT_EQ(Take(), (Journal{"coin", "miss", "coin", "miss", "coin.tail", "coin.tail"}));
}

TEST_F(EventBus, ACallbackOfADestroyedComponentIsSkipped) {
    Listener& gone = MakeListener("gone");
    Listener& stays = MakeListener("stays");
    Bus().RegisterListener(EventID::ResetPosAfterRevive, gone.Handler());
    Bus().RegisterListener(EventID::ResetPosAfterRevive, stays.Handler());
    // The component is destroyed without being removed from the bus first. A post passes over its
    // callback and goes on to the next link.
    world.DestroyImmediate(gone.gameObject());

    Bus().PostEvent(EventID::ResetPosAfterRevive);
    EXPECT_EQ(Take(), (Journal{"stays"}));
}

TEST_F(EventBus, ACallbackThatThrowsStopsTheRestOfThatPostOnly) {
    Listener& a = MakeListener("a");
    Listener& b = MakeListener("b");
    Bus().RegisterListener(EventID::ContinueCheckPoint, a.Handler());
    Bus().RegisterListener(EventID::ContinueCheckPoint, b.Handler());
    a.during = [&] {
        // Cleared before the throw, so the same handler runs through in the second post.
        a.during = nullptr;
        throw engine::Error("checkpoint missing");
    };

    // The error travels out to whoever posted, and the links after the throwing one are not
    // reached.
    EXPECT_THROW(Bus().PostEvent(EventID::ContinueCheckPoint), engine::Error);
    EXPECT_EQ(Take(), (Journal{"a"}));
    // Both registrations outlast the error, so the whole chain runs this time.
    Bus().PostEvent(EventID::ContinueCheckPoint);
    EXPECT_EQ(Take(), (Journal{"a", "b"}));
}

}  // namespace
