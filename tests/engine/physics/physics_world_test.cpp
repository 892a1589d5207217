// The contact rules, through the world's own frame loop (1/60 s frames, physics
// every 0.02 s).
#include <gtest/gtest.h>

#include <functional>

#include "contact_test_kit.h"

namespace engine {
namespace {

using testkit::ContactLog;
using testkit::ContactScene;
using testkit::Journal;

class PhysicsContacts : public ::testing::Test, public ContactScene {};

TEST_F(PhysicsContacts, BeginOncePerOverlap) {
    auto& player = Ball("player", {0, 0, 0}, 0.5f, true);
    auto& target = Ball("target", {0, 0, 0.6f}, 0.3f);
    Steps(1);
    EXPECT_EQ(Take(), (Journal{"player<target", "target<player"}));
    // Staying together for many steps (and many frames) is one contact.
    Steps(40);
    EXPECT_EQ(Take(), Journal{});
    // Apart for a step, then together again: a second contact.
    target.transform().SetPosition({0, 0, 5});
    Steps(2);
    EXPECT_EQ(Take(), Journal{});
    player.transform().SetPosition({0, 0, 4.6f});
    Steps(1);
    EXPECT_EQ(Take(), (Journal{"player<target", "target<player"}));
    Steps(5);
    EXPECT_EQ(Take(), Journal{});
}

TEST_F(PhysicsContacts, BothSidesHearItOnlyThroughActiveEnabledBehaviours) {
    auto& player = Ball("player", {0, 0, 0}, 0.5f, true);
    auto& target = Ball("target", {0, 0, 0.5f}, 0.5f);
    auto& off = player.AddComponent<ContactLog>();
    off.label = "player:disabled";
    off.journal = &journal;
    off.SetEnabled(false);
    auto& second = target.AddComponent<ContactLog>();
    second.label = "target:second";
    second.journal = &journal;
    Steps(1);
    EXPECT_EQ(Take(), (Journal{"player<target", "target<player", "target:second<player"}));
}

TEST_F(PhysicsContacts, PairsGoInRegistrationOrderEarlierColliderFirst) {
    Ball("b", {0, 0, 0.2f}, 0.3f);
    Ball("a", {0, 0, -0.2f}, 0.3f);
    Ball("c", {0.2f, 0, 0}, 0.3f);
    Ball("player", {0, 0, 0}, 0.5f, true);
    Steps(1);
    EXPECT_EQ(Take(),
              (Journal{"b<player", "player<b", "a<player", "player<a", "c<player", "player<c"}));
}

TEST_F(PhysicsContacts, NeedARigidBodyOnOneSide) {
    auto& a = Ball("a", {0, 0, 0}, 0.5f);
    Ball("b", {0, 0, 0.5f}, 0.5f);
    Steps(3);
    EXPECT_EQ(Take(), Journal{}) << "two bare trigger volumes never meet";

    // A body on a's parent makes a part of it; the pair begins now.
    auto& rig = world.CreateObject("rig");
    a.SetParent(&rig);
    auto& body = rig.AddComponent<Rigidbody>();
    Steps(1);
    EXPECT_EQ(Take(), (Journal{"a<b", "b<a"}));

    // Another collider of the same body touches a but never contacts it.
    auto& c = Ball("c", {0, 0, -0.6f}, 0.5f);
    c.SetParent(&rig);
    Steps(2);
    EXPECT_EQ(Take(), Journal{});

    // A disabled body is no body: the pair ends, and begins again with it.
    body.SetEnabled(false);
    Steps(2);
    EXPECT_EQ(Take(), Journal{});
    body.SetEnabled(true);
    Steps(1);
    EXPECT_EQ(Take(), (Journal{"a<b", "b<a"}));
}

TEST(PhysicsLayerMatrix, KeepsLayersApart) {
    struct Case {
        int playerLayer;
        int targetLayer;
        bool meet;
    };
    for (Case c : {Case{8, 9, false}, Case{9, 8, false}, Case{8, 8, true}, Case{8, 10, true},
                   Case{0, 0, true}, Case{5, 5, false}}) {
        SCOPED_TRACE(testing::Message() << c.playerLayer << " against " << c.targetLayer);
        ContactScene s;
        s.physics().layers().SetLayerCollision(8, 9, false);
        s.physics().layers().SetLayerCollision(5, 5, false);
        s.Ball("player", {0, 0, 0}, 0.5f, true).layer = c.playerLayer;
        s.Ball("target", {0, 0, 0.5f}, 0.5f).layer = c.targetLayer;
        s.Steps(2);
        EXPECT_EQ(s.Take().size(), c.meet ? 2u : 0u);
    }
}

// Turning a collider off and on, or its object, makes it new: an overlap it is
// still in begins again.
TEST(PhysicsReenable, OverlappingColliderBeginsAgain) {
    enum class Toggle { PlayerCollider, TargetCollider, PlayerObject, TargetParent };
    struct Case {
        const char* what;
        Toggle toggle;
        bool sameFrame;  // off and on between two physics steps
    };
    const Case cases[] = {
        {"player's collider, across a step", Toggle::PlayerCollider, false},
        {"player's collider, within a frame", Toggle::PlayerCollider, true},
        {"target's collider, within a frame", Toggle::TargetCollider, true},
        {"player's object, across a step", Toggle::PlayerObject, false},
        {"player's object, within a frame", Toggle::PlayerObject, true},
        {"target's parent, within a frame", Toggle::TargetParent, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContactScene s;
        auto& player = s.Ball("player", {0, 0, 0}, 0.5f, true);
        auto& holder = s.world.CreateObject("holder");
        auto& target = s.Ball("target", {0, 0, 0.5f}, 0.5f);
        target.SetParent(&holder);
        s.Steps(1);
        ASSERT_EQ(s.Take().size(), 2u);
        auto set = [&](bool on) {
            switch (c.toggle) {
                case Toggle::PlayerCollider:
                    player.GetComponent<SphereCollider>()->SetEnabled(on);
                    break;
                case Toggle::TargetCollider:
                    target.GetComponent<SphereCollider>()->SetEnabled(on);
                    break;
                case Toggle::PlayerObject:
                    player.SetActive(on);
                    break;
                case Toggle::TargetParent:
                    holder.SetActive(on);
                    break;
            }
        };
        set(false);
        if (!c.sameFrame) {
            s.Steps(2);
            EXPECT_EQ(s.Take(), Journal{});
        }
        set(true);
        s.Steps(1);
        // Registered again, the toggled collider is now the later one of the pair.
        const bool playerIsNew =
            c.toggle == Toggle::PlayerCollider || c.toggle == Toggle::PlayerObject;
        EXPECT_EQ(s.Take(), playerIsNew ? (Journal{"target<player", "player<target"})
                                        : (Journal{"player<target", "target<player"}));
        s.Steps(3);
        EXPECT_EQ(s.Take(), Journal{});
    }
}

TEST_F(PhysicsContacts, InactiveObjectsGiveNone) {
    Ball("player", {0, 0, 0}, 0.5f, true);
    auto& hidden = Ball("hidden", {0, 0, 0.5f}, 0.3f);
    hidden.SetActive(false);
    auto& parent = world.CreateObject("parent");
    parent.SetActive(false);
    auto& child = Ball("child", {0, 0, -0.5f}, 0.3f);
    child.SetParent(&parent);
    Steps(5);
    EXPECT_EQ(Take(), Journal{});
    parent.SetActive(true);
    Steps(1);
    EXPECT_EQ(Take(), (Journal{"player<child", "child<player"}));
}

// What the hooks of one step may do to the contacts still to come in that step.
TEST(PhysicsContactHooks, SeeTheWorldAsEarlierHooksLeftIt) {
    // Destroys its own object from its contact hook.
    class SelfDestroyer : public Behaviour {
      protected:
        void OnContact(Collider&) override { world().DestroyImmediate(gameObject()); }
    };
    enum class Act {
        DestroyOther,
        DestroyLaterAndDisableAnother,
        DeactivateLater,
        MoveLater,
        DestroySelf
    };
    struct Case {
        const char* what;
        Act act;
        Journal expected;
    };
    const Case cases[] = {
        {"destroys the object it touched",
         Act::DestroyOther,
         {"player<t1", "player<t2", "t2<player", "player<t3", "t3<player"}},
        {"destroys one later target, disables another's collider",
         Act::DestroyLaterAndDisableAnother,
         {"player<t1", "t1<player"}},
        {"deactivates a later target",
         Act::DeactivateLater,
         {"player<t1", "t1<player", "player<t3", "t3<player"}},
        {"moves a later target away: this step's contact stands",
         Act::MoveLater,
         {"player<t1", "t1<player", "player<t2", "t2<player", "player<t3", "t3<player"}},
        {"destroys its own object", Act::DestroySelf, {"player<t1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContactScene s;
        auto& player = s.Ball("player", {0, 0, 0}, 0.5f, true);
        auto& t1 = s.Ball("t1", {0, 0, 0.5f}, 0.3f);
        auto& t2 = s.Ball("t2", {0.5f, 0, 0}, 0.3f);
        auto& t3 = s.Ball("t3", {-0.5f, 0, 0}, 0.3f);
        Ref<SceneObject> t1Ref(t1), t2Ref(t2), t3Ref(t3);
        bool first = true;
        auto& log = *player.GetComponent<ContactLog>();
        if (c.act == Act::DestroySelf) {
            player.AddComponent<SelfDestroyer>();
        } else {
            log.then = [&](Collider& other) {
                if (!std::exchange(first, false)) return;
                switch (c.act) {
                    case Act::DestroyOther:
                        s.world.DestroyImmediate(other.gameObject());
                        break;
                    case Act::DestroyLaterAndDisableAnother:
                        s.world.DestroyImmediate(t2);
                        t3.GetComponent<SphereCollider>()->SetEnabled(false);
                        break;
                    case Act::DeactivateLater:
                        t2.SetActive(false);
                        break;
                    case Act::MoveLater:
                        t2.transform().SetPosition({0, 0, 50});
                        break;
                    case Act::DestroySelf:
                        break;
                }
            };
        }
        s.Steps(1);
        EXPECT_EQ(s.Take(), c.expected);
        // The step after: only what is still there and was not in contact begins.
        s.Steps(2);
        const Journal after = s.Take();
        if (c.act == Act::DestroyLaterAndDisableAnother) {
            EXPECT_EQ(after, Journal{}) << "t3 stays off";
            t3Ref->GetComponent<SphereCollider>()->SetEnabled(true);
            s.Steps(1);
            EXPECT_EQ(s.Take(), (Journal{"player<t3", "t3<player"}));
        } else {
            EXPECT_EQ(after, Journal{});
        }
        EXPECT_EQ(bool(t1Ref), c.act != Act::DestroyOther);
        EXPECT_EQ(bool(t2Ref), c.act != Act::DestroyLaterAndDisableAnother);
    }
}

// Turns its object a quarter turn about y every physics step (a spinning coin).
class Spinner : public Behaviour {
  protected:
    void OnPhysicsStep() override { transform().Rotate({0.f, 90.f, 0.f}); }
};

// A collider that only turns about its object's origin: a sphere centred there
// stays where it was placed, and is still met when a body comes to it; one off
// the centre, and a box, swing with the turns and meet what they swing onto.
TEST(PhysicsSpinningColliders, ShapesFollowTheTurnsThatMoveThem) {
    struct Case {
        const char* what;
        std::function<SceneObject&(ContactScene&)> make;
        Vec3 standingBody;
        Vec3 bodyVelocity;
        size_t contacts;
    };
    const Case cases[] = {
        {"a centred sphere, met by a body rolling to it",
         [](ContactScene& s) -> SceneObject& {
             return s.Ball("coin", {0, 0, 0}, 0.5f);
         },
         {3, 0, 0},
         {-10, 0, 0},
         1},
        {"a centred sphere the body never reaches",
         [](ContactScene& s) -> SceneObject& {
             return s.Ball("coin", {0, 0, 0}, 0.5f);
         },
         {3, 0, 0},
         {0, 0, 0},
         0},
        {"a sphere off the centre, swinging onto a standing body",
         [](ContactScene& s) -> SceneObject& {
             SceneObject& o = s.Ball("arm", {0, 0, 0}, 0.4f);
             o.GetComponent<SphereCollider>()->SetCenter({2, 0, 0});
             return o;
         },
         {0, 0, -2},
         {0, 0, 0},
         1},
        {"a long box, swinging onto a standing body",
         [](ContactScene& s) -> SceneObject& {
             return s.Box("bar", {0, 0, 0}, {5, 0.5f, 0.5f});
         },
         {0, 0, -2},
         {0, 0, 0},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContactScene s;
        SceneObject& spun = c.make(s);
        SceneObject& body = s.Ball("body", c.standingBody, 0.4f, true);
        body.AddComponent<testkit::Mover>().velocity = c.bodyVelocity;
        // Placed unturned first, apart from the body; then the turns start. A
        // quarter turn swings the arm and the bar onto the body; the rolling
        // body gets to the coin well within the steps after.
        s.Steps(1);
        ASSERT_TRUE(s.journal.empty());
        spun.AddComponent<Spinner>();
        s.Steps(2);
        if (c.bodyVelocity != Vec3(0.f)) s.Steps(40);
        EXPECT_EQ(s.journal.size() / 2, c.contacts) << "both sides hear each contact";
    }
}

TEST_F(PhysicsContacts, WorldAndSceneTeardownWithCollidersIsClean) {
    world.AddSceneToBuild("Level", [this](Scene& scene) {
        auto& rig = scene.CreateObject("rig");
        rig.AddComponent<Rigidbody>();
        auto& ball = rig.CreateChild("ball");
        ball.AddComponent<SphereCollider>().SetRadius(0.5f);
        ball.AddComponent<ContactLog>().journal = &journal;
        auto& t = scene.CreateObject("t");
        t.transform().SetPosition({0, 0, 0.5f});
        t.AddComponent<SphereCollider>();
    });
    ASSERT_TRUE(world.LoadSceneNow("Level"));
    Steps(1);
    EXPECT_EQ(Take(), Journal{"ball<t"});
    EXPECT_EQ(physics().colliderCount(), 2u);
    // Loading again drops every registration of the old scene, then makes new ones.
    world.LoadScene("Level");
    world.Step();
    EXPECT_EQ(physics().colliderCount(), 2u);
    Steps(1);
    EXPECT_EQ(Take(), Journal{"ball<t"});
}

}  // namespace
}  // namespace engine
