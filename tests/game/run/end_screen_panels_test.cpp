// What the win and lose screens show as they come up, on the EndScene fixture
// (end_screen_fixture.h): the song's best score kept (and logged on a win),
// the run's coins, the song's name, the celebration or the music's fade, the
// particles, what repeats when the lose panel is hidden and shown again, the
// rate popup a second in, and a screen the designer left unwired. Panels are
// shown through the bus, as a run ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "end_screen_fixture.h"
#include "engine/core/log.h"
#include "engine/store/store.h"
#include "game/core/game_data.h"
#include "game/core/stored_keys.h"
#include "game/ui/frame_show.h"

namespace {

using namespace end_screen_fixture;

std::string Rate() {
    return std::string(FrameShow::kRateTitle) + "|" + FrameShow::kRateContent;
}

// --- the best score --------------------------------------------------------------

struct BestScoreCase {
    int levelIndex;
    int stored;  // -1: nothing stored yet
    int bonusCoin;
    int expected;
};
constexpr BestScoreCase kBestScoreCases[] = {
    {2, 5, 9, 9},    // a better run replaces it
    {2, 9, 9, 9},    // an equal one leaves it
    {2, 12, 9, 12},  // a worse one leaves it
    {0, -1, 4, 4},   // the first song's key ends in 0
    {2, -1, 0, -1},  // a run with no coins writes nothing
};

void CheckBestScore(Screen screen, const BestScoreCase& c) {
    EndScene s;
    s.manager->LevelIndex = c.levelIndex;
    if (c.stored >= 0) s.world.store().SetInt(stored_keys::HighScore(c.levelIndex), c.stored);
    s.EndRun(c.bonusCoin, 100);
    s.Show(screen);
    s.RunToAfterShow(0.2);
    EXPECT_EQ(s.HighScore(c.levelIndex), c.expected);
    const bool rose = c.bonusCoin > std::max(c.stored, 0);
    // Only the win screen writes the new best to the log.
    EXPECT_EQ(s.log.Contains("Highscore: " + std::to_string(c.expected), engine::LogLevel::Info),
              rose && screen == Screen::Win);
    if (!rose) {
        EXPECT_FALSE(s.log.Contains("Highscore: "));
    }
}

TEST(WinScreenSetUp, KeepsTheSongsBestScoreAndLogsOnlyARise) {
    for (const auto& c : kBestScoreCases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", run " + std::to_string(c.bonusCoin));
        CheckBestScore(Screen::Win, c);
    }
}

TEST(LoseScreenSetUp, KeepsTheSongsBestScoreAlsoForALostRun) {
    for (const auto& c : kBestScoreCases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", run " + std::to_string(c.bonusCoin));
        CheckBestScore(Screen::Lose, c);
    }
}

// --- what each screen shows ------------------------------------------------------

TEST(WinScreenSetUp, ShowsTheRunAndCelebratesWithoutPaying) {
    EndScene s;
    s.EndRun(7, 50);
    s.Show(Screen::Win);
    s.RunToAfterShow(0.1);
    EXPECT_EQ(s.win()->coinBonus->text, "7");
    EXPECT_EQ(s.win()->SongName->text, kTitle);
    EXPECT_EQ(s.effects->oneShotCount(), 1) << "the celebration plays effect clip 7";
    EXPECT_TRUE(s.music->isPlaying());

    s.RunToAfterShow(0.45);
    EXPECT_EQ(s.FlyingCoins(), 0);
    EXPECT_FALSE(s.music->isPlaying()) << "stopped 0.3 s after the screen came up";
    EXPECT_FLOAT_EQ(s.music->volume(), 1.f) << "stopped, not faded";

    s.RunToAfterShow(0.6);
    EXPECT_EQ(s.FlyingCoins(), 10);
    EXPECT_FALSE(s.win()->ParticalUI->activeSelf());
    s.RunToAfterShow(0.9);
    EXPECT_TRUE(s.win()->ParticalUI->activeSelf());

    s.RunToAfterShow(3.0);
    EXPECT_EQ(s.FlyingCoins(), 0) << "every coin has landed";
    EXPECT_EQ(GameData::CoinData(), 50) << "the run's coins were paid during the run";
    EXPECT_TRUE(s.X2(Screen::Win)->IsInteractable());
    EXPECT_TRUE(s.ScreenErrors().empty());
}

TEST(LoseScreenSetUp, FadesTheMusicOutAndBringsTheParticlesOnEachShowing) {
    EndScene s;
    s.EndRun(6, 40);
    s.Show(Screen::Lose);
    s.RunToAfterShow(0.15);
    EXPECT_EQ(s.lose()->coinBonus->text, "6");
    EXPECT_EQ(s.lose()->SongName->text, kTitle);
    EXPECT_GT(s.music->volume(), 0.f);
    EXPECT_LT(s.music->volume(), 1.f) << "fading";
    EXPECT_EQ(s.effects->oneShotCount(), 0) << "no celebration for a loss";

    s.RunToAfterShow(0.45);
    EXPECT_FLOAT_EQ(s.music->volume(), 0.f);
    EXPECT_FALSE(s.music->isPlaying());
    EXPECT_FALSE(s.lose()->ParticleUI->activeSelf());
    s.RunToAfterShow(0.6);
    EXPECT_TRUE(s.lose()->ParticleUI->activeSelf());
    EXPECT_EQ(GameData::CoinData(), 40);
    EXPECT_TRUE(s.ScreenErrors().empty());
}

TEST(LoseScreenShowings, HidingAndShowingAgainRepeatsOnlyThePerShowingSteps) {
    EndScene s;
    s.manager->playTimeCount = 2;
    s.EndRun(6, 40);
    s.Show(Screen::Lose);
    s.RunToAfterShow(1.2);
    ASSERT_EQ(s.Popups(), std::vector<std::string>{Rate()});
    ASSERT_TRUE(s.lose()->ParticleUI->activeSelf());

    // The checkpoint continue hides the panel; the run goes on and is lost again.
    s.Panel(Screen::Lose).SetActive(false);
    EXPECT_FALSE(s.lose()->ParticleUI->activeSelf()) << "hidden with the panel";
    s.world.RunFor(0.5f);
    s.music->SetVolume(1.f);
    s.music->Play();
    s.EndRun(11, 45);
    s.Show(Screen::Lose);
    EXPECT_EQ(s.lose()->coinBonus->text, "11") << "refreshed as the panel comes back";
    s.RunToAfterShow(0.45);
    EXPECT_FALSE(s.lose()->ParticleUI->activeSelf());
    s.RunToAfterShow(0.6);
    EXPECT_TRUE(s.lose()->ParticleUI->activeSelf());

    s.RunToAfterShow(1.5);
    EXPECT_FLOAT_EQ(s.music->volume(), 1.f) << "the music is faded at the first showing only";
    EXPECT_TRUE(s.music->isPlaying());
    EXPECT_EQ(s.Popups(), std::vector<std::string>{Rate()}) << "no second rate popup";
    EXPECT_EQ(s.HighScore(kLevelIndex), 11) << "the run's final score is the one kept";
}

// --- the rate popup --------------------------------------------------------------

struct RateCase {
    int playTimeCount;
    bool showRate;
    bool winOpens;
    bool loseOpens;
};

TEST(WinScreenRate, OpensOneSecondInAtTheSecondEndScreenWhateverShowRateSays) {
    const RateCase cases[] = {
        {2, false, true, false}, {2, true, true, true},    {1, true, false, false},
        {3, true, false, false}, {0, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("playTimeCount " + std::to_string(c.playTimeCount) + ", showRate " +
                     std::to_string(c.showRate));
        EndScene s;
        s.manager->playTimeCount = c.playTimeCount;
        s.manager->showRate = c.showRate;
        s.EndRun(3, 10);
        s.Show(Screen::Win);
        s.RunToAfterShow(0.9);
        EXPECT_TRUE(s.Popups().empty());
        s.RunToAfterShow(1.2);
        EXPECT_EQ(s.Popups(),
                  c.winOpens ? std::vector<std::string>{Rate()} : std::vector<std::string>{});
    }
}

TEST(LoseScreenRate, OpensOnlyAtTheSecondEndScreenAfterAFinalLoss) {
    const RateCase cases[] = {
        {2, true, true, true},   {2, false, true, false}, {1, true, false, false},
        {3, true, false, false}, {4, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("playTimeCount " + std::to_string(c.playTimeCount) + ", showRate " +
                     std::to_string(c.showRate));
        EndScene s;
        s.manager->playTimeCount = c.playTimeCount;
        s.EndRun(3, 10);
        s.Show(Screen::Lose);
        // The HUD raises the flag as it shows the panel; the screen reads it
        // when its second is up.
        EXPECT_TRUE(s.manager->showRate);
        s.manager->showRate = c.showRate;
        s.RunToAfterShow(0.9);
        EXPECT_TRUE(s.Popups().empty());
        s.RunToAfterShow(1.2);
        EXPECT_EQ(s.Popups(),
                  c.loseOpens ? std::vector<std::string>{Rate()} : std::vector<std::string>{});
    }
}

// --- a screen the designer left unwired -------------------------------------------

void CheckUnwired(Screen screen, const std::vector<std::string>& fields) {
    EndScene s({.wired = false});
    s.EndRun(7, 50);
    s.Show(screen);
    s.RunToAfterShow(1.5);
    s.Tap(screen, "X2Btn");
    s.world.RunFor(2.5f);
    EXPECT_EQ(GameData::CoinData(), 64) << "the reward is still paid";

    const auto errors = s.ScreenErrors();
    const std::string prefix =
        screen == Screen::Win ? "WinController: field '" : "LoseController: field '";
    for (const auto& field : fields) {
        const std::string line = prefix + field + "' is not set";
        EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                                [&](const std::string& e) { return e.starts_with(line); }),
                  1)
            << line;
    }
    s.Tap(screen, "ReplayBtn");
    s.world.Step();
    EXPECT_EQ(s.world.activeScene().name(), kPlayScene);
}

TEST(WinScreenSetUp, UnsetFieldsAreNamedOnceAndTheScreenStillWorks) {
    CheckUnwired(Screen::Win, {"coinBonus", "SongName", "ParticalUI", "x2Btn", "flashy",
                               "InGameUI.coinManager2"});
}

TEST(LoseScreenSetUp, UnsetFieldsAreNamedOnceAndTheScreenStillWorks) {
    CheckUnwired(Screen::Lose, {"coinBonus", "SongName", "ParticleUI", "x2Btn", "flashy",
                                "InGameUI.coinManager2"});
}

}  // namespace
