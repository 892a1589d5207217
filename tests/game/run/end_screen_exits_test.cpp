// The end screens' ways out, on the EndScene fixture (end_screen_fixture.h):
// replay reloads the play scene at the song's own speed and counts the
// replay once however many fingers press, home loads the home scene, and
// the music is left as each screen set it (faded out after a loss, at the
// stored setting on a replay). The counters the screens add stop at the
// largest value instead of wrapping.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "end_screen_fixture.h"
#include "game/core/game_data.h"
#include "game/run/game_manager.h"

namespace {

using namespace end_screen_fixture;

// --- replay and home -------------------------------------------------------------

void CheckReplay(Screen screen) {
    EndScene s;
    ASSERT_EQ(GameData::SpeedBallSave(), kSongSpeed) << "the HUD keeps the song's speed";
    GameData::ReplayTimes(4);
    s.manager->speed = 120;  // the finish (or a colour plane) raised it
    s.EndRun(5, 20);
    s.Show(screen);
    s.RunToAfterShow(0.5);

    s.Tap(screen, "ReplayBtn");
    EXPECT_EQ(s.manager->speed, kSongSpeed);
    EXPECT_FLOAT_EQ(s.music->volume(), 1.f) << "the stored music setting";
    EXPECT_EQ(GameData::ReplayTimes(), 5);
    EXPECT_EQ(s.manager->playTimeCount, 1);
    s.world.Step();
    EXPECT_EQ(s.world.activeScene().name(), kPlayScene);
    s.world.RunFor(0.2f);
    EXPECT_EQ(GameData::SpeedBallSave(), kSongSpeed) << "the new run's HUD saves the song's speed";
    EXPECT_EQ(s.manager->speed, kSongSpeed);
    EXPECT_FALSE(s.win()->gameObject().activeSelf()) << "a fresh scene, panels hidden";
    EXPECT_FALSE(s.lose()->gameObject().activeSelf());
}

// Counters the end screens add to stop at the largest value instead of wrapping.
TEST(EndScreenCounters, ReplaysAndTheDoubledRewardStopAtTheLargestValue) {
    constexpr int kMax = std::numeric_limits<int>::max();
    for (Screen screen : {Screen::Win, Screen::Lose}) {
        SCOPED_TRACE(screen == Screen::Win ? "win" : "lose");
        EndScene s;
        GameData::ReplayTimes(kMax);
        s.manager->playTimeCount = kMax;
        s.EndRun(7, kMax - 3);
        s.Show(screen);
        s.RunToAfterShow(2.0);
        s.Tap(screen, "X2Btn");
        s.world.RunFor(2.5f);
        EXPECT_EQ(GameData::CoinData(), kMax) << "2 x 7 on top of a balance 3 below the largest";
        s.Tap(screen, "ReplayBtn");
        EXPECT_EQ(GameData::ReplayTimes(), kMax);
        EXPECT_EQ(s.manager->playTimeCount, kMax);
    }
}

TEST(WinScreenExits, ReplayStartsTheSongAgainAtItsOwnSpeed) {
    CheckReplay(Screen::Win);
}

TEST(LoseScreenExits, ReplayStartsTheSongAgainAtItsOwnSpeed) {
    CheckReplay(Screen::Lose);
}

TEST(LoseScreenExits, TwoReplaysInARowCountTwiceAndMusicOffStaysOff) {
    EndScene s;
    GameData::MusicData(0);
    for (int replay = 1; replay <= 2; ++replay) {
        SCOPED_TRACE("replay " + std::to_string(replay));
        s.EndRun(2, 10);
        s.Show(Screen::Lose);
        s.RunToAfterShow(0.4);
        s.Tap(Screen::Lose, "ReplayBtn");
        // A second finger in the same frame must not count the replay twice.
        s.Tap(Screen::Lose, "ReplayBtn");
        EXPECT_FLOAT_EQ(s.music->volume(), 0.f);
        s.world.Step();
        EXPECT_EQ(GameData::ReplayTimes(), replay);
        EXPECT_EQ(s.manager->playTimeCount, replay);
        s.world.RunFor(0.6f);
        EXPECT_FLOAT_EQ(s.music->volume(), 0.f);
    }
}

TEST(LoseScreenExits, ReplayDuringTheFadeLeavesTheMusicAtTheStoredSetting) {
    EndScene s;
    s.EndRun(2, 10);
    s.Show(Screen::Lose);
    // Late in the fade, the panel nearly in place.
    s.RunToAfterShow(0.2);
    ASSERT_GT(s.music->volume(), 0.f);
    ASSERT_LT(s.music->volume(), 1.f);
    s.Tap(Screen::Lose, "ReplayBtn");
    ASSERT_EQ(GameData::ReplayTimes(), 1) << "the tap reached the button";
    // The music source outlives the scene; the fade must not follow it there.
    s.world.RunFor(0.5f);
    EXPECT_EQ(s.world.activeScene().name(), kPlayScene);
    EXPECT_FLOAT_EQ(s.music->volume(), 1.f);
}

void CheckHome(Screen screen, float volumeAfter) {
    EndScene s;
    GameData::ReplayTimes(4);
    s.manager->speed = 60;
    s.EndRun(5, 20);
    s.Show(screen);
    s.RunToAfterShow(0.5);

    s.Tap(screen, "HomeBtn");
    s.Tap(screen, "HomeBtn");  // a second finger in the same frame counts for nothing
    EXPECT_EQ(s.manager->speed, kSongSpeed);
    EXPECT_EQ(s.manager->playTimeCount, 1);
    EXPECT_EQ(GameData::ReplayTimes(), 4) << "going home is not a replay";
    s.world.Step();
    EXPECT_EQ(s.world.activeScene().name(), "Home");
    EXPECT_FLOAT_EQ(s.music->volume(), volumeAfter);
    EXPECT_EQ(GameManager::instance.Get(), s.manager);
}

TEST(WinScreenExits, HomeLoadsHomeAndLeavesTheMusicAlone) {
    CheckHome(Screen::Win, 1.f);
}

// The lose screen faded the music out; going home leaves it so.
TEST(LoseScreenExits, HomeLoadsHomeAndLeavesTheMusicAlone) {
    CheckHome(Screen::Lose, 0.f);
}

}  // namespace
