// The ball's contact rules: each tag judged by the first rule it matches,
// scoring hits and speed markers, and touched objects that lack the component
// their tag promises (planes and star points have a file of their own). Each
// test builds the small play scene of player_scene.h, touches the ball with
// objects through the physics step, and checks what the player would see.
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
    int coinsGained;
    bool failed;
    int speed;
    std::string ballColor;
    bool touchedRendererOn;
    bool touchedActive;
    int textMiss;
};

TEST(PlayerContacts, EachTagIsJudgedByTheFirstRuleItMatches) {
    using Colour = ChangeColorPlane::Colour;
    struct Case {
        const char* name;
        std::string playerColor;
        std::function<SceneObject&(PlayerScene&)> make;
        Outcome expected;
    };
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
        PlayerScene s(c.playerColor);
        const int coins = GameData::CoinData();
        SceneObject& touched = c.make(s);
        s.Touch();
        const Outcome got{GameData::CoinData() - coins,
                          s.player->retryTime == 1,
                          s.manager->speed,
                          s.player->BallColor,
                          s.RendererOn(touched),
                          touched.activeSelf(),
                          s.events->Count(EventID::TextMiss)};
        EXPECT_EQ(got.coinsGained, c.expected.coinsGained);
        EXPECT_EQ(got.failed, c.expected.failed);
        EXPECT_EQ(got.speed, c.expected.speed);
        EXPECT_EQ(got.ballColor, c.expected.ballColor);
        EXPECT_EQ(got.touchedRendererOn, c.expected.touchedRendererOn);
        EXPECT_EQ(got.touchedActive, c.expected.touchedActive);
        EXPECT_EQ(got.textMiss, c.expected.textMiss);
        EXPECT_EQ(s.events->Count(EventID::UpdateCoin), c.expected.coinsGained);
        EXPECT_EQ(s.events->Count(EventID::CamShaking), c.expected.failed ? 1 : 0);
        EXPECT_EQ(s.manager->bonusCoin, c.expected.coinsGained);
    }
}

TEST(PlayerContacts, AScoringHitPaysACoinLightsItsEffectsAndLeavesTheBallsTrigger) {
    PlayerScene s;
    s.manager->bonusCoin = 0;
    GameData::CoinData(10);
    SceneObject& red = s.Ball("Red");
    s.Touch();
    const Vec3 at = s.BallPos();

    EXPECT_EQ(GameData::CoinData(), 11);
    EXPECT_EQ(s.manager->bonusCoin, 1);
    EXPECT_EQ(s.events->Count(EventID::UpdateCoin), 1);
    EXPECT_EQ(s.hud->scoreCurrent->text, "1") << "the HUD's score shows the run's coins";

    EXPECT_TRUE(red.activeSelf());
    EXPECT_FALSE(s.RendererOn(red));
    EXPECT_TRUE(red.GetComponent<engine::SphereCollider>()->enabled());

    EXPECT_TRUE(s.player->hit2->gameObject().activeSelf());
    EXPECT_TRUE(s.player->hit2->isPlaying());
    EXPECT_EQ(s.player->hit2->transform().position(), at + Vec3(0.f, 0.f, 1.f));
    EXPECT_TRUE(s.player->particalCollide->isPlaying());
    EXPECT_EQ(s.player->particalCollide->main.startColor, engine::ToColor(kBallRed));
    EXPECT_TRUE(s.particalGO->activeSelf());
    EXPECT_EQ(s.particalGO->parent(), s.ball) << "the hit effect travels with the ball";
    EXPECT_EQ(s.particalGO->transform().position(), at);
    EXPECT_EQ(s.player->retryTime, 0);
}

TEST(PlayerContacts, AHitMovingBallHidesItsMissDetectorSoNoMissTextFollows) {
    for (bool hitTheBall : {true, false}) {
        SCOPED_TRACE(hitTheBall ? "ball hit first" : "ball missed");
        PlayerScene s;
        SceneObject& missCol = s.Place("MissTxt", s.BallPos() + Vec3(0.f, 0.f, 3.f));
        if (hitTheBall) {
            SceneObject& moving = s.AtBall("Red");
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
    PlayerScene s;
    s.manager->bonusCoin = 0;
    GameData::CoinData(std::numeric_limits<int>::max());
    s.Ball("Red");
    s.Touch();
    EXPECT_EQ(GameData::CoinData(), std::numeric_limits<int>::max());
    EXPECT_EQ(s.world.store().GetInt(stored_keys::kCoin), std::numeric_limits<int>::max());
    EXPECT_EQ(s.manager->bonusCoin, 1);
}

TEST(PlayerContacts, ACoinWithASpeedAbove70PlaysTheFastClipAndPopsCool) {
    struct Case {
        int speed;
        bool cool;
    };
    for (const Case& c : {Case{71, true}, Case{70, false}}) {
        SCOPED_TRACE(c.speed);
        PlayerScene s;
        s.OnlyEffect(EffectClip::FastCoin);
        const int shotsBefore = s.effects->oneShotCount();
        SceneObject& coin = s.Coin(true, c.speed);
        s.Touch();
        EXPECT_EQ(s.effects->oneShotCount() - shotsBefore, c.cool ? 1 : 0);
        const std::vector<std::string> popped = s.PoppedTexts();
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
    ASSERT_TRUE(s.player->fastP->gameObject().activeSelf());
    s.Ball("DecreaseSpeed", false, 20);
    s.Touch();
    EXPECT_EQ(s.manager->speed, 20);
    EXPECT_FALSE(s.player->fastP->gameObject().activeSelf());
}

// --- level faults ------------------------------------------------------------------

TEST(PlayerContacts, ATouchedObjectWithoutItsRequiredComponentIsReportedAndTheRunGoesOn) {
    struct Case {
        const char* name;
        std::string tag;
        int coinsGained;  // the steps before the missing component still ran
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
        EventDispatcher::Instance().PostEvent(EventID::OnStartGame);
        s.world.Step();
        engine::LogCapture log;
        const int coins = GameData::CoinData();
        s.AtBall(c.tag);
        s.Touch();
        EXPECT_TRUE(log.Contains(c.error, LogLevel::Error));
        EXPECT_EQ(GameData::CoinData() - coins, c.coinsGained);
        EXPECT_EQ(s.player->retryTime, 0);
        EXPECT_EQ(s.manager->speed, 15);
        EXPECT_EQ(s.player->BallColor, "Red");

        const float z = s.RigPos().z;
        s.RunFor(0.5);
        EXPECT_GT(s.RigPos().z, z + 5.f) << "the rig rolls on";
        s.Ball("Red");
        s.Touch();
        EXPECT_EQ(GameData::CoinData() - coins, c.coinsGained + 1) << "the next ball still scores";
    }
}

}  // namespace
