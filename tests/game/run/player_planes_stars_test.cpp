// The contacts that change the run's state rather than its score: a colour
// plane repaints the player, its trail, particles and the sky and sets the
// speed; a star point lights the HUD's stars, flies a coin and keeps the
// song's best star count. Built on the small play scene of player_scene.h.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/device.h"
#include "engine/store/store.h"
#include "game/core/stored_keys.h"
#include "player_scene.h"

namespace {

using namespace player_scene;

TEST(PlayerContacts, AColourPlaneRepaintsThePlayerSoTheNextBallOfTheNewColourScores) {
    PlayerScene s;
    // Vibration is switched on here because the 80 checked below is expected only with this
    // setting; the sky test leaves it alone and expects none.
    s.manager->isVibrate = true;
    s.RunFor(0.3);  // the set-up's blend to white is over
    s.Plane(ChangeColorPlane::Colour::Blue, 35, "Speed Up!");
    s.Touch();

    EXPECT_EQ(s.player->BallColor, "Blue");
    EXPECT_EQ(s.manager->speed, 35);
    EXPECT_EQ(s.PoppedTexts(), std::vector<std::string>{"Speed Up!"});
    EXPECT_EQ(s.world.Service<engine::Device>().vibrations(), std::vector<int>{80});
    // The expected paint is the player's own blue, which differs from the manager's pure blue, so
    // mixing up the two palettes would show.
    const Color k = engine::ToColor(kBallBlue);
    EXPECT_EQ(s.ballRenderer->material().color(), k);
    EXPECT_EQ(s.player->hit2->main.startColor, k);
    EXPECT_EQ(s.player->particleDie->main.startColor, k);
    for (const auto& ps : s.player->listDieP) EXPECT_EQ(ps->main.startColor, k);
    EXPECT_EQ(s.player->particalCollide->main.startColor, k);
    EXPECT_TRUE(s.player->particalCollide->isPlaying());
    // The gradients have a single colour key, so sampling at 0.5 is as good as at any other point.
    EXPECT_EQ(s.trail->colorGradient.Evaluate(0.5f), kTrailBlue);
    EXPECT_EQ(s.player->PlasmaParticle->colorOverLifetime.color.Evaluate(0.5f), kTrailBlue);
    EXPECT_EQ(s.player->trailColor.Evaluate(0.5f), kTrailBlue);

    // The ball is repainted at the contact, but the sky blends to its tint over time, so it is
    // read only after a wait and with a small tolerance.
    s.RunFor(0.4);
    EXPECT_TRUE(engine::NearlyEqual(s.sky().GetColor("_Tint"), engine::ToColor(kSkyBlue), 2e-3f));

    // A blue ball must now score and a red one fail. Red was the starting colour, so the pair
    // shows that matching follows the new colour and not just the paint.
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
        // The ball starts blue, so the blue case also shows that a plane of the ball's present
        // colour still tints the sky.
        PlayerScene s("Blue");
        s.RunFor(0.3);  // the set-up's blend to white is over
        s.Plane(c.colour, 20, "");
        s.Touch();
        s.RunFor(0.35);
        EXPECT_TRUE(engine::NearlyEqual(s.sky().GetColor("_Tint"), engine::ToColor(c.sky), 2e-3f));
        EXPECT_TRUE(s.world.Service<engine::Device>().vibrations().empty()) << "vibration is off";
    }
}

// The value 7 matches none of the three colours used in these tests. The ball must stay red, while
// the speed change and the collision particles, which do not depend on the colour, still happen.
TEST(PlayerContacts, APlaneOfAnUnknownColourSetsOnlyItsSpeed) {
    PlayerScene s;
    s.Plane(static_cast<ChangeColorPlane::Colour>(7), 44, "??");
    s.Touch();
    EXPECT_EQ(s.manager->speed, 44);
    EXPECT_EQ(s.player->BallColor, "Red");
    EXPECT_EQ(s.ballRenderer->material().color(), engine::ToColor(kBallRed));
    EXPECT_TRUE(s.player->particalCollide->isPlaying());
}

// The store keeps the larger of the old count and the reached one: stored 3 and reached 1 stays 3,
// stored 1 and reached 2 becomes 2.
TEST(PlayerContacts, StarPointsLightTheHudsStarsAndKeepTheSongsBestCount) {
    struct Case {
        int stored;      // the song's stored star count before the run
        int starPoints;  // reached in this run
        int storedAfter;
        // An equal count is not a better one: with 1 stored, the first star point reaches 1 and
        // the message must not appear.
        bool noMoreStar;  // the first star point found a better stored count
    };
    for (const Case& c :
         {Case{.stored = 3, .starPoints = 1, .storedAfter = 3, .noMoreStar = true},
          Case{.stored = 1, .starPoints = 2, .storedAfter = 2, .noMoreStar = false},
          Case{.stored = 0, .starPoints = 3, .storedAfter = 3, .noMoreStar = false},
          Case{.stored = 2, .starPoints = 1, .storedAfter = 2, .noMoreStar = true}}) {
        SCOPED_TRACE(::testing::Message() << "stored " << c.stored << ", reached " << c.starPoints);
        PlayerScene s;
        // With a clip for this effect alone, the rise in one-shots counts star sounds and nothing
        // else.
        s.OnlyEffect(EffectClip::Star);
        // The key number 2 is the LevelIndex that the scene gives the manager.
        s.world.store().SetInt(stored_keys::Star(2), c.stored);
        engine::LogCapture log;
        const size_t idleCoins = s.coinManager->coinsQueue.size();
        std::vector<SceneObject*> points;
        const int shots = s.effects->oneShotCount();
        for (int i = 0; i < c.starPoints; ++i) {
            // Earlier star points are still active when the next one is touched, since they hide
            // only after 0.3 s. The count below would be too high if one of them were taken twice.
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
        EXPECT_NE(s.hud->starOff[size_t(c.starPoints - 1)]->sprite, s.hud->starOn) << "not yet";
        s.RunFor(0.3 + kFrame);
        EXPECT_FALSE(points.back()->activeSelf()) << "a star point hides 0.3 s after it is reached";
        EXPECT_NE(s.hud->starOff[size_t(c.starPoints - 1)]->sprite, s.hud->starOn) << "not yet";
        // The image is still unlit at about 0.32 s and must be lit by about 0.62 s, so lighting
        // comes after the star point has hidden.
        s.RunFor(0.3);
        // With two star points, images 0 and 1 must be lit and image 2 must not.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s.hud->starOff[size_t(i)]->sprite == s.hud->starOn, i < c.starPoints)
                << "star image " << i;
        // The queue holds the coins at rest, so the amount by which it shrank is the number sent
        // flying.
        EXPECT_EQ(idleCoins - s.coinManager->coinsQueue.size(), size_t(c.starPoints))
            << "one coin flies per star";
    }
}

// The HUD has three star images, so a fourth point has no image to light and no coin to send,
// though the count itself still rises to 4.
TEST(PlayerContacts, AFourthStarPointLightsNothingMore) {
    PlayerScene s;
    for (int i = 0; i < 3; ++i) {
        s.AtBall("StarPoint");
        s.Touch();
    }
    s.RunFor(2.0);  // every star coin has landed
    const size_t idle = s.coinManager->coinsQueue.size();
    s.AtBall("StarPoint");
    s.Touch();
    // This outlasts the 0.6 s in which the other test sees a star light up, so a coin that was
    // merely late would be noticed.
    s.RunFor(0.7);
    EXPECT_EQ(s.player->starInThisLvl, 4);
    EXPECT_EQ(s.coinManager->coinsQueue.size(), idle);
    EXPECT_EQ(s.world.store().GetInt(stored_keys::Star(2)), 4) << "the count is stored as reached";
}

}  // namespace
