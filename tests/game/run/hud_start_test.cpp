// The HUD before and at the first tap, on the HudScene fixture (hud_fixture.h):
// what it stores on its first frame, the cover fading out, the hint and the
// first-tap button while nothing moves, and the tap that starts the run, the
// song (faded up to the stored music setting, on and off) and the camera.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "game/core/event_dispatcher.h"
#include "game/core/game_data.h"
#include "game/run/camera_follow.h"
#include "game/run/game_manager.h"
#include "game/run/in_game_ui.h"
#include "game/run/simple_cam_follow.h"
#include "hud_fixture.h"

namespace {

using namespace hud_fixture;
using Observer::EventID;

// --- Waiting for the first tap ---------------------------------------------

TEST(HudStart, StoresTheSongsStartingSpeedAndTheCoinTotalOnItsFirstFrame) {
    HudScene s;
    GameData::CoinData(40);
    GameData::SpeedBallSave(0);
    s.manager->speed = 23;
    s.world.Step();
    EXPECT_EQ(GameData::SpeedBallSave(), 23);
    EXPECT_EQ(s.hud->coinTxt->text, "40");

    // Later speed changes (colour planes) are not the song's starting speed.
    s.manager->speed = 60;
    s.RunUntil(1.0);
    EXPECT_EQ(GameData::SpeedBallSave(), 23);
}

TEST(HudStart, TheCoverFadesOutOverOneAndAHalfSecondsAndIsThenHidden) {
    HudScene s;
    engine::Image& cover = *s.hud->fadeIn;
    s.world.Step();
    const double start = s.Now();
    s.RunUntil(start + 0.75);
    // Out-quad at half time: three quarters of the way.
    EXPECT_NEAR(cover.alpha(), 0.25f, 0.03f);
    EXPECT_TRUE(cover.gameObject().activeSelf());
    s.RunUntil(start + 1.45);
    EXPECT_TRUE(cover.gameObject().activeSelf());
    s.RunUntil(start + 1.55);
    EXPECT_FLOAT_EQ(cover.alpha(), 0.f);
    EXPECT_FALSE(cover.gameObject().activeSelf());
}

TEST(HudStart, BeforeTheTapTheHintAndButtonShowAndNothingMoves) {
    HudScene s;
    s.RunUntil(2.0);
    EXPECT_TRUE(s.Shown(s.hud->holdNDrag));
    EXPECT_TRUE(s.Shown(s.hud->firstTapBtn));
    EXPECT_FALSE(s.camFollow->followPlayer);
    EXPECT_FALSE(s.follower->enabled());
    EXPECT_TRUE(s.recorder->heard.empty());
    EXPECT_FALSE(s.music->isPlaying());
}

class HudFirstTap : public ::testing::TestWithParam<int> {};

TEST_P(HudFirstTap, StartsTheRunTheSongAndTheCamera) {
    const int musicSetting = GetParam();
    HudScene s;
    GameData::MusicData(musicSetting);
    s.RunUntil(0.5);
    s.music->SetVolume(0.5f);
    ASSERT_TRUE(s.respawn->gameObject().activeSelf());

    s.Tap(*s.firstTapButton);
    const double tapped = s.Now();

    EXPECT_EQ(s.recorder->heard, std::vector<EventID>{EventID::OnStartGame});
    EXPECT_TRUE(s.camFollow->followPlayer);
    EXPECT_TRUE(s.follower->enabled());
    EXPECT_FALSE(s.Shown(s.hud->holdNDrag));
    EXPECT_FALSE(s.respawn->gameObject().activeSelf());
    EXPECT_TRUE(s.music->isPlaying());
    // The button stays a moment so the tap's own press shows.
    EXPECT_TRUE(s.Shown(s.hud->firstTapBtn));

    s.RunUntil(tapped + 0.05);
    EXPECT_TRUE(s.Shown(s.hud->firstTapBtn));
    const float midway = s.music->volume();
    EXPECT_GT(std::abs(midway - 0.5f), 0.01f);
    EXPECT_GT(std::abs(midway - float(musicSetting)), 0.01f);

    s.RunUntil(tapped + 0.12);
    EXPECT_FALSE(s.Shown(s.hud->firstTapBtn));
    s.RunUntil(tapped + 0.21);
    EXPECT_FLOAT_EQ(s.music->volume(), float(musicSetting));
}

INSTANTIATE_TEST_SUITE_P(HudMusicOnAndOff, HudFirstTap, ::testing::Values(0, 1));

}  // namespace
