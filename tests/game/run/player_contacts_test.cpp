// The ball's contact rules: each tag judged by the first rule it matches,
// scoring hits, speed markers, colour planes, star points, and touched objects
// that lack the component their tag promises. Each test builds the small play
// scene of player_scene.h, touches the ball with objects through the physics
// step, and checks what the player would see.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/store/store.h"
#include "game/core/stored_keys.h"
#include "player_scene.h"

namespace {

using namespace player_scene;

// What one contact did, seen from outside.
struct Outcome {
    // Change in the stored balance across the contact, so the balance a scene starts with does not
    // matter. The loop below also expects this number of UpdateCoin events and this value of
    // bonusCoin.
    int coinsGained;
    // Read from retryTime being exactly 1, which a fresh scene reaches only by counting this
    // contact as a failure.
    bool failed;
    int speed;
    std::string ballColor;
    // Kept apart from touchedActive because the two kinds of hiding differ: a scored ball or coin
    // loses only its renderer and stays active, while an object that ends the attempt is
    // deactivated with its renderer still on.
    bool touchedRendererOn;
    bool touchedActive;
    int textMiss;
};

// Runs a table of single contacts, each in its own scene, so the order of the cases is free and no
// coin, speed or colour leaks from one to the next. The expected speed is 15 wherever the matched
// rule leaves the speed alone; a different number there means the rule set it, as with the plane's
// 30, the finish's 120 and the pad's 9.
TEST(PlayerContacts, EachTagIsJudgedByTheFirstRuleItMatches) {
    using Colour = ChangeColorPlane::Colour;
    struct Case {
        const char* name;
        std::string playerColor;
        // Builds the touched object inside the scene it is given, because that scene does not
        // exist yet when the table is filled. The lambdas spell out the reference return type so
        // that the loop inspects the scene's own object after the contact and not a copy.
        std::function<SceneObject&(PlayerScene&)> make;
        Outcome expected;
    };
    // Designated initialisers must follow the declaration order of Case and Outcome, so a new
    // field has to be added at the same place in the struct and in the entries that set it.
    const Case cases[] = {
        {.name = "own colour scores",
         .playerColor = "Red",
         .make = [](PlayerScene& s) -> SceneObject& { return s.Ball("Red"); },
         .expected = {.coinsGained = 1,
                      .failed = false,
                      .speed = 15,
                      .ballColor = "Red",
                      .touchedRendererOn = false,
                      .touchedActive = true,
                      .textMiss = 0}},
        {.name = "own colour while blue",
         .playerColor = "Blue",
         .make = [](PlayerScene& s) -> SceneObject& { return s.Ball("Blue"); },
         .expected = {.coinsGained = 1,
                      .failed = false,
                      .speed = 15,
                      .ballColor = "Blue",
                      .touchedRendererOn = false,
                      .touchedActive = true,
                      .textMiss = 0}},
        {.name = "another colour fails",
         .playerColor = "Red",
         .make = [](PlayerScene& s) -> SceneObject& { return s.Ball("Blue"); },
         .expected = {.coinsGained = 0,
                      .failed = true,
                      .speed = 15,
                      .ballColor = "Red",
                      .touchedRendererOn = true,
                      .touchedActive = false,
                      .textMiss = 0}},
        {.name = "tags are case-sensitive",
         .playerColor = "Red",
         .make = [](PlayerScene& s) -> SceneObject& { return s.Ball("red"); },
         .expected = {.coinsGained = 0,
                      .failed = true,
                      .speed = 15,
                      .ballColor = "Red",
                      .touchedRendererOn = true,
                      .touchedActive = false,
                      .textMiss = 0}},
        {.name = "no stored colour: every ball fails",
         .playerColor = "",
         .make = [](PlayerScene& s) -> SceneObject& { return s.Ball("Red"); },
         .expected = {.coinsGained = 0,
                      .failed = true,
                      .speed = 15,
                      .ballColor = "",
                      .touchedRendererOn = true,
                      .touchedActive = false,
                      .textMiss = 0}},
        {.name = "colour plane",
         .playerColor = "Red",
         .make = [](PlayerScene& s) -> SceneObject& {
             // The plane's speed and colour both differ from the scene's 15 and Red, so the
             // expected 30 and Yellow can only come from the contact.
             return s.Plane(Colour::Yellow, 30, "Faster!");
         },
         .expected = {.coinsGained = 0,
                      .failed = false,
                      .speed = 30,
                      .ballColor = "Yellow",
                      .touchedRendererOn = true,
                      .touchedActive = true,
                      .textMiss = 0}},
        {.name = "star point",
         .playerColor = "Red",
         .make = [](PlayerScene& s) -> SceneObject& { return s.AtBall("StarPoint"); },
         .expected = {.coinsGained = 0,
                      .failed = false,
                      .speed = 15,
                      .ballColor = "Red",
                      .touchedRendererOn = true,
                      .touchedActive = true,
                      .textMiss = 0}},
        {.name = "finish point",
         .playerColor = "Red",
         .make = [](PlayerScene& s) -> SceneObject& { return s.AtBall("FinishPoint"); },
         .expected = {.coinsGained = 0,
                      .failed = false,
                      .speed = 120,
                      .ballColor = "Red",
                      .touchedRendererOn = true,
                      .touchedActive = true,
                      .textMiss = 0}},
        {.name = "miss detector posts TextMiss only",
         .playerColor = "Red",
         .make = [](PlayerScene& s) -> SceneObject& { return s.AtBall("MissTxt"); },
         .expected = {.coinsGained = 0,
                      .failed = false,
                      .speed = 15,
                      .ballColor = "Red",
                      .touchedRendererOn = true,
                      .touchedActive = true,
                      .textMiss = 1}},
        {.name = "coin",
         .playerColor = "Red",
         .make = [](PlayerScene& s) -> SceneObject& { return s.Coin(); },
         .expected = {.coinsGained = 1,
                      .failed = false,
                      .speed = 15,
                      .ballColor = "Red",
                      .touchedRendererOn = false,
                      .touchedActive = true,
                      .textMiss = 0}},
        {.name = "speed-down pad",
         .playerColor = "Red",
         .make = [](PlayerScene& s) -> SceneObject& { return s.Ball("DecreaseSpeed", false, 9); },
         .expected = {.coinsGained = 0,
                      .failed = false,
                      .speed = 9,
                      .ballColor = "Red",
                      .touchedRendererOn = true,
                      .touchedActive = true,
                      .textMiss = 0}},
        {.name = "any other tag fails",
         .playerColor = "Red",
         .make = [](PlayerScene& s) -> SceneObject& { return s.AtBall("Untagged"); },
         .expected = {.coinsGained = 0,
                      .failed = true,
                      .speed = 15,
                      .ballColor = "Red",
                      .touchedRendererOn = true,
                      .touchedActive = false,
                      .textMiss = 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene lives for one iteration only. The object made below belongs to it, so the
        // reference must not be used past the end of the loop body.
        PlayerScene s(c.playerColor);
        // Read after the scene is built and before the contact, so that anything the set-up does
        // to the balance stays out of the difference.
        const int coins = GameData::CoinData();
        SceneObject& touched = c.make(s);
        s.Touch();
        // Positional initialisation: the values must stay in the order of Outcome's fields.
        // Several neighbours are int or bool, so swapped entries could still compile and compare
        // the wrong things.
        const Outcome got{GameData::CoinData() - coins,
                          s.player->retryTime == 1,
                          s.manager->speed,
                          s.player->BallColor,
                          s.RendererOn(touched),
                          touched.activeSelf(),
                          s.events->Count(EventID::TextMiss)};
        // The fields are compared one at a time so that a failure names the field that differs,
        // and SCOPED_TRACE adds the name of the case.
        EXPECT_EQ(got.coinsGained, c.expected.coinsGained);
        EXPECT_EQ(got.failed, c.expected.failed);
        EXPECT_EQ(got.speed, c.expected.speed);
        EXPECT_EQ(got.ballColor, c.expected.ballColor);
        EXPECT_EQ(got.touchedRendererOn, c.expected.touchedRendererOn);
        EXPECT_EQ(got.touchedActive, c.expected.touchedActive);
        EXPECT_EQ(got.textMiss, c.expected.textMiss);
        // These three tie the contact to its side effects. A gained coin means one UpdateCoin
        // event and one coin in the run's tally, a failure means one camera shake, and a contact
        // that does neither must leave all three at zero.
        EXPECT_EQ(s.events->Count(EventID::UpdateCoin), c.expected.coinsGained);
        EXPECT_EQ(s.events->Count(EventID::CamShaking), c.expected.failed ? 1 : 0);
        EXPECT_EQ(s.manager->bonusCoin, c.expected.coinsGained);
    }
}

// Follows one scoring contact through its outputs: the stored balance, the run's tally, the HUD,
// the ball's visibility and the two particle effects.
TEST(PlayerContacts, AScoringHitPaysACoinLightsItsEffectsAndLeavesTheBallsTrigger) {
    PlayerScene s;
    s.manager->bonusCoin = 0;
    // With an argument CoinData sets the balance, without one it reads it. Starting from 10
    // separates the balance from the run's tally: after the hit the first is 11 and the second is
    // 1, and the HUD must show the 1.
    GameData::CoinData(10);
    SceneObject& red = s.Ball("Red");
    s.Touch();
    const Vec3 at = s.BallPos();

    EXPECT_EQ(GameData::CoinData(), 11);
    EXPECT_EQ(s.manager->bonusCoin, 1);
    EXPECT_EQ(s.events->Count(EventID::UpdateCoin), 1);
    EXPECT_EQ(s.hud->scoreCurrent->text, "1") << "the HUD's score shows the run's coins";

    // Only the renderer goes off. The object and its collider stay on, so the same ball can be met
    // again after a continue sets the rig back, which the continue tests rely on.
    EXPECT_TRUE(red.activeSelf());
    EXPECT_FALSE(s.RendererOn(red));
    EXPECT_TRUE(red.GetComponent<engine::SphereCollider>()->enabled());

    EXPECT_TRUE(s.player->hit2->gameObject().activeSelf());
    EXPECT_TRUE(s.player->hit2->isPlaying());
    // The first effect stands one unit ahead of the ball along z, while the second sits exactly on
    // the ball and is its child. The position is read after the contact, so both are compared with
    // where the ball is now.
    EXPECT_EQ(s.player->hit2->transform().position(), at + Vec3(0.f, 0.f, 1.f));
    EXPECT_TRUE(s.player->particalCollide->isPlaying());
    EXPECT_EQ(s.player->particalCollide->main.startColor, engine::ToColor(kBallRed));
    EXPECT_TRUE(s.particalGO->activeSelf());
    EXPECT_EQ(s.particalGO->parent(), s.ball) << "the hit effect travels with the ball";
    EXPECT_EQ(s.particalGO->transform().position(), at);
    EXPECT_EQ(s.player->retryTime, 0);
}

// Runs the same roll twice, with and without the hit, so that the missing text in the first run is
// shown to come from the hit and not from a detector that was never reached.
TEST(PlayerContacts, AHitMovingBallHidesItsMissDetectorSoNoMissTextFollows) {
    for (bool hitTheBall : {true, false}) {
        SCOPED_TRACE(hitTheBall ? "ball hit first" : "ball missed");
        PlayerScene s;
        // Three units ahead keeps the detector clear of the contact at the ball's own position. At
        // speed 15 the rig covers about 12 units a second, so the one-second roll below passes it
        // after roughly a quarter of a second.
        SceneObject& missCol = s.Place("MissTxt", s.BallPos() + Vec3(0.f, 0.f, 3.f));
        if (hitTheBall) {
            SceneObject& moving = s.AtBall("Red");
            // MissCol links the ball to its detector. The scoring hit deactivates the object it
            // points to, so the detector has to be placed first and live as long as the ball.
            moving.AddComponent<MovingBallC>().MissCol = &missCol;
            s.Touch();
            EXPECT_FALSE(missCol.activeSelf());
            EXPECT_EQ(s.manager->bonusCoin, 1) << "a moving ball needs no speed marker";
        }
        EventDispatcher::Instance().PostEvent(EventID::OnStartGame);
        s.RunFor(1.0);  // the ball rolls through where the detector stands
        EXPECT_EQ(s.events->Count(EventID::TextMiss), hitTheBall ? 0 : 1);
        EXPECT_EQ(s.player->retryTime, 0);
    }
}

// Pins the edge of the rule: 65 leaves the streaks off and 66 turns them on, so the comparison is
// strictly greater. The speed itself is applied and the coin is paid on either side of the limit.
TEST(PlayerContacts, ASpeedMarkerOnAScoringBallShowsStreaksOnlyAbove65) {
    struct Case {
        int speed;
        bool streaks;
    };
    for (const Case& c : {Case{65, false}, Case{66, true}, Case{30, false}}) {
        SCOPED_TRACE(c.speed);
        PlayerScene s;
        s.Ball("Red", true, c.speed);
        s.Touch();
        EXPECT_EQ(s.manager->speed, c.speed);
        EXPECT_EQ(s.player->fastP->gameObject().activeSelf(), c.streaks);
        EXPECT_EQ(s.manager->bonusCoin, 1);
    }
}

// A balance at the largest 32-bit value stays there: a wrapped sum would save a
// large negative balance.
TEST(PlayerContacts, AScoringHitAtTheLargestBalanceKeepsItAndStillCountsForTheRun) {
    // The balance starts at the maximum, so adding the coin's 1 has no room. The expected result
    // is the unchanged maximum, while the run's tally is counted separately and still goes from 0
    // to 1.
    PlayerScene s;
    s.manager->bonusCoin = 0;
    GameData::CoinData(std::numeric_limits<int>::max());
    s.Ball("Red");
    s.Touch();
    EXPECT_EQ(GameData::CoinData(), std::numeric_limits<int>::max());
    // Reads the store directly as well as through GameData, so that a balance that looks right in
    // the getter but is saved differently would be noticed.
    EXPECT_EQ(s.world.store().GetInt(stored_keys::kCoin), std::numeric_limits<int>::max());
    EXPECT_EQ(s.manager->bonusCoin, 1);
}

// The limit is strict here too: 71 brings the clip and the text, 70 brings neither. The rest of
// the coin's behaviour, from the speed and the star effect to the hidden renderer and the payout,
// must be the same for both.
TEST(PlayerContacts, ACoinWithASpeedAbove70PlaysTheFastClipAndPopsCool) {
    struct Case {
        int speed;
        bool cool;
    };
    for (const Case& c : {Case{71, true}, Case{70, false}}) {
        SCOPED_TRACE(c.speed);
        PlayerScene s;
        s.OnlyEffect(EffectClip::FastCoin);
        // One-shot sounds are counted as a difference because the counter belongs to the scene's
        // effects player and may already have moved during set-up.
        const int shotsBefore = s.effects->oneShotCount();
        SceneObject& coin = s.Coin(true, c.speed);
        s.Touch();
        EXPECT_EQ(s.effects->oneShotCount() - shotsBefore, c.cool ? 1 : 0);
        const std::vector<std::string> popped = s.PoppedTexts();
        // The whole list is compared, so a second popup, or a popup at 70, fails the test as
        // surely as a missing one.
        EXPECT_EQ(popped, c.cool ? std::vector<std::string>{"Cool!"} : std::vector<std::string>{});
        EXPECT_EQ(s.manager->speed, c.speed);
        EXPECT_TRUE(s.player->fastP->gameObject().activeSelf()) << "a coin's streaks stay shown";
        EXPECT_TRUE(s.player->starPS->isPlaying());
        EXPECT_EQ(s.player->starPS->transform().position(), s.BallPos() + Vec3(0.f, 0.f, 1.f));
        EXPECT_FALSE(s.RendererOn(coin));
        EXPECT_EQ(s.manager->bonusCoin, 1);
    }
}

TEST(PlayerContacts, ASpeedDownPadSetsItsSpeedAndHidesTheStreaks) {
    PlayerScene s;
    s.Coin(true, 90);
    s.Touch();
    // The streaks must really be showing before the pad is touched; otherwise finding them hidden
    // afterwards would prove nothing. An ASSERT stops the test here if the coin did not light
    // them.
    ASSERT_TRUE(s.player->fastP->gameObject().activeSelf());
    s.Ball("DecreaseSpeed", false, 20);
    s.Touch();
    EXPECT_EQ(s.manager->speed, 20);
    EXPECT_FALSE(s.player->fastP->gameObject().activeSelf());
}

// A plane changes what the player is as well as how it looks. The first half checks the colour on
// the ball, its particles and its trail straight after the contact; the second half proves the new
// colour in play, with a blue ball scoring and a red one failing.
TEST(PlayerContacts, AColourPlaneRepaintsThePlayerSoTheNextBallOfTheNewColourScores) {
    PlayerScene s;
    s.manager->isVibrate = true;
    s.RunFor(0.3);  // the set-up's blend to white is over
    s.Plane(ChangeColorPlane::Colour::Blue, 35, "Speed Up!");
    s.Touch();

    EXPECT_EQ(s.player->BallColor, "Blue");
    EXPECT_EQ(s.manager->speed, 35);
    EXPECT_EQ(s.PoppedTexts(), std::vector<std::string>{"Speed Up!"});
    // Exactly one vibration of 80 is expected. Vibration was switched on at the top of this test,
    // since a scene that leaves it alone records none.
    EXPECT_EQ(s.world.Service<engine::Device>().vibrations(), std::vector<int>{80});
    const Color k = engine::ToColor(kBallBlue);
    EXPECT_EQ(s.ballRenderer->material().color(), k);
    EXPECT_EQ(s.player->hit2->main.startColor, k);
    EXPECT_EQ(s.player->particleDie->main.startColor, k);
    for (const auto& ps : s.player->listDieP) EXPECT_EQ(ps->main.startColor, k);
    EXPECT_EQ(s.player->particalCollide->main.startColor, k);
    EXPECT_TRUE(s.player->particalCollide->isPlaying());
    // Gradients cannot be read as one colour, so they are sampled at their middle, 0.5, where the
    // trail's blue must show.
    EXPECT_EQ(s.trail->colorGradient.Evaluate(0.5f), kTrailBlue);
    EXPECT_EQ(s.player->PlasmaParticle->colorOverLifetime.color.Evaluate(0.5f), kTrailBlue);
    EXPECT_EQ(s.player->trailColor.Evaluate(0.5f), kTrailBlue);

    // The ball and the particles change at once, but the sky blends over time, so the tint is
    // checked only after a wait and with a small tolerance.
    s.RunFor(0.4);
    EXPECT_TRUE(engine::NearlyEqual(s.sky().GetColor("_Tint"), engine::ToColor(kSkyBlue), 2e-3f));

    s.Ball("Blue");
    s.Touch();
    EXPECT_EQ(s.manager->bonusCoin, 1);
    EXPECT_EQ(s.player->retryTime, 0);
    s.Ball("Red");
    s.Touch();
    EXPECT_EQ(s.player->retryTime, 1) << "the old colour now fails";
}

TEST(PlayerContacts, APlaneTintsTheSkyInItsColour) {
    using Colour = ChangeColorPlane::Colour;
    struct Case {
        Colour colour;
        Color32 sky;
    };
    for (const Case& c : {Case{Colour::Red, kSkyRed}, Case{Colour::Yellow, kSkyYellow},
                          Case{Colour::Blue, kSkyBlue}}) {
        SCOPED_TRACE(int(c.colour));
        // The player starts blue, so the red and yellow planes bring a real change of colour and
        // the blue plane covers touching the colour the player already has.
        PlayerScene s("Blue");
        s.RunFor(0.3);  // the set-up's blend to white is over
        s.Plane(c.colour, 20, "");
        s.Touch();
        s.RunFor(0.35);
        EXPECT_TRUE(engine::NearlyEqual(s.sky().GetColor("_Tint"), engine::ToColor(c.sky), 2e-3f));
        EXPECT_TRUE(s.world.Service<engine::Device>().vibrations().empty()) << "vibration is off";
    }
}

// A value that matches no known colour must not leave the player half painted: the speed of 44 is
// applied and the hit effect plays, but the ball keeps both its Red tag and its red material.
TEST(PlayerContacts, APlaneOfAnUnknownColourSetsOnlyItsSpeed) {
    PlayerScene s;
    s.Plane(static_cast<ChangeColorPlane::Colour>(7), 44, "??");
    s.Touch();
    EXPECT_EQ(s.manager->speed, 44);
    EXPECT_EQ(s.player->BallColor, "Red");
    EXPECT_EQ(s.ballRenderer->material().color(), engine::ToColor(kBallRed));
    EXPECT_TRUE(s.player->particalCollide->isPlaying());
}

// The stored count ends as the larger of the old count and the stars reached: 3 and 1 give 3, 1
// and 2 give 2. The message appears only if the stored count is strictly larger at a star point.
// With 1 stored and 2 reached, the first point finds 1 against 1 and stays silent, and the second
// raises the store to 2.
TEST(PlayerContacts, StarPointsLightTheHudsStarsAndKeepTheSongsBestCount) {
    struct Case {
        int stored;      // the song's stored star count before the run
        int starPoints;  // reached in this run
        int storedAfter;
        bool noMoreStar;  // the first star point found a better stored count
    };
    for (const Case& c :
         {Case{.stored = 3, .starPoints = 1, .storedAfter = 3, .noMoreStar = true},
          Case{.stored = 1, .starPoints = 2, .storedAfter = 2, .noMoreStar = false},
          Case{.stored = 0, .starPoints = 3, .storedAfter = 3, .noMoreStar = false},
          Case{.stored = 2, .starPoints = 1, .storedAfter = 2, .noMoreStar = true}}) {
        SCOPED_TRACE(::testing::Message() << "stored " << c.stored << ", reached " << c.starPoints);
        PlayerScene s;
        s.OnlyEffect(EffectClip::Star);
        // Star(2) is the entry of the song this scene plays, as the star points below change that
        // same key. It must be written before the first contact, which already compares against
        // it.
        s.world.store().SetInt(stored_keys::Star(2), c.stored);
        // The capture starts after the set-up and before the first star point, so the messages
        // checked below come from the contacts.
        engine::LogCapture log;
        const size_t idleCoins = s.coinManager->coinsQueue.size();
        // The scene keeps its star points, and these pointers only let the test look at the last
        // one, whose hiding is timed below.
        std::vector<SceneObject*> points;
        const int shots = s.effects->oneShotCount();
        for (int i = 0; i < c.starPoints; ++i) {
            points.push_back(&s.AtBall("StarPoint"));
            s.Touch();
        }
        EXPECT_EQ(s.player->starInThisLvl, c.starPoints);
        EXPECT_EQ(s.effects->oneShotCount() - shots, c.starPoints);
        EXPECT_EQ(s.world.store().GetInt(stored_keys::Star(2)), c.storedAfter);
        EXPECT_EQ(log.Contains("No more star!!!", LogLevel::Info), c.noMoreStar);
        if (!c.noMoreStar) {
            EXPECT_TRUE(log.Contains(std::to_string(c.storedAfter), LogLevel::Info))
                << "the stored count is logged";
        }

        EXPECT_TRUE(points.back()->activeSelf());
        // Images are indexed from zero, so with two points reached the image to watch is number 1.
        // It is still unlit at the contact and again when the point hides; it lights only during
        // the following 0.3 s.
        EXPECT_NE(s.hud->starOff[size_t(c.starPoints - 1)]->sprite, s.hud->starOn) << "not yet";
        // One frame is added to the 0.3 s so that the delayed hiding has surely had a step in
        // which to run.
        s.RunFor(0.3 + kFrame);
        EXPECT_FALSE(points.back()->activeSelf()) << "a star point hides 0.3 s after it is reached";
        EXPECT_NE(s.hud->starOff[size_t(c.starPoints - 1)]->sprite, s.hud->starOn) << "not yet";
        s.RunFor(0.3);
        // Checks all three images in both directions: with two points reached, images 0 and 1 are
        // lit and image 2 is not.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s.hud->starOff[size_t(i)]->sprite == s.hud->starOn, i < c.starPoints)
                << "star image " << i;
        EXPECT_EQ(idleCoins - s.coinManager->coinsQueue.size(), size_t(c.starPoints))
            << "one coin flies per star";
    }
}

// The HUD has three star images, so a fourth point has none to light. The count still goes to 4 in
// the run and in the store, but no coin leaves the queue.
TEST(PlayerContacts, AFourthStarPointLightsNothingMore) {
    PlayerScene s;
    for (int i = 0; i < 3; ++i) {
        s.AtBall("StarPoint");
        s.Touch();
    }
    s.RunFor(2.0);  // every star coin has landed
    // Taken after the wait, because coins still flying from the first three stars would return to
    // the queue later and blur the comparison.
    const size_t idle = s.coinManager->coinsQueue.size();
    s.AtBall("StarPoint");
    s.Touch();
    // Long enough for a star coin to have left the queue, since the test above sees that happen
    // within about 0.6 s of the contact.
    s.RunFor(0.7);
    EXPECT_EQ(s.player->starInThisLvl, 4);
    EXPECT_EQ(s.coinManager->coinsQueue.size(), idle);
    EXPECT_EQ(s.world.store().GetInt(stored_keys::Star(2)), 4) << "the count is stored as reached";
}

// --- level faults ------------------------------------------------------------------

TEST(PlayerContacts, ATouchedObjectWithoutItsRequiredComponentIsReportedAndTheRunGoesOn) {
    struct Case {
        const char* name;
        std::string tag;
        int coinsGained;  // the steps before the missing component still ran
        // A part of the expected message, enough to tell the four faults apart without fixing the
        // full wording.
        const char* error;
    };
    const Case cases[] = {
        {.name = "own-colour ball with neither marker",
         .tag = "Red",
         .coinsGained = 0,
         .error = "carries neither MovingBallC nor SpeedController"},
        {.name = "coin without SpeedController",
         .tag = "Coin",
         .coinsGained = 1,
         .error = "tagged Coin but carries no SpeedController"},
        {.name = "plane without ChangeColorPlane",
         .tag = "ChangeColorPlane",
         .coinsGained = 0,
         .error = "carries no ChangeColorPlane"},
        {.name = "speed-down pad without SpeedController",
         .tag = "DecreaseSpeed",
         .coinsGained = 0,
         .error = "tagged DecreaseSpeed but carries no SpeedController"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerScene s;
        // The rig is set rolling before the faulty contact, so that the checks at the end can show
        // the run was not stopped by it.
        EventDispatcher::Instance().PostEvent(EventID::OnStartGame);
        s.world.Step();
        engine::LogCapture log;
        const int coins = GameData::CoinData();
        // The object gets the tag alone and none of the components the tag calls for.
        s.AtBall(c.tag);
        s.Touch();
        EXPECT_TRUE(log.Contains(c.error, LogLevel::Error));
        EXPECT_EQ(GameData::CoinData() - coins, c.coinsGained);
        // A fault in the level is logged as an error but is not the player's failure: no attempt
        // is lost, and speed and colour stay as they were.
        EXPECT_EQ(s.player->retryTime, 0);
        EXPECT_EQ(s.manager->speed, 15);
        EXPECT_EQ(s.player->BallColor, "Red");

        const float z = s.RigPos().z;
        s.RunFor(0.5);
        // At speed 15 the rig covers about 6 units in half a second, so a gain of more than 5
        // shows it kept its normal pace.
        EXPECT_GT(s.RigPos().z, z + 5.f) << "the rig rolls on";
        s.Ball("Red");
        s.Touch();
        // The earlier gain is carried along: the faulty coin had already paid 1, so its total
        // becomes 2, while the other cases reach 1.
        EXPECT_EQ(GameData::CoinData() - coins, c.coinsGained + 1) << "the next ball still scores";
    }
}

}  // namespace
