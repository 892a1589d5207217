// The song list, played through a small home scene (SongListHome): playing a
// song (its scene and level, a second tap while the first loads, a score
// rendered behind the loading screen), unlocking by video, what a restart
// keeps, and the ball colour a song's button stores.
#include "songlist_fixture.h"

namespace {

TEST(SongListPlay, TappingPlayableSongFourLoadsSceneFourWithItsLevel) {
    SongListHome home(
        Design{.saved = [](engine::Store& s) { s.SetInt(GameData::kPlaySongTimesKey, 5); }});
    ASSERT_TRUE(home.LooksPlayable(3));
    home.Tap(3);
    home.world.RunFrames(10);

    EXPECT_EQ(home.ActiveScene(), "4");
    ASSERT_TRUE(home.manager);
    EXPECT_EQ(home.manager->LevelIndex, 3);
    EXPECT_EQ(GameData::LevelData(), 4);
    EXPECT_EQ(GameData::SongBackgroundData(), 3);
    EXPECT_EQ(home.manager->songNameNArtist, "Song 3");
    EXPECT_EQ(home.manager->speed, 18);
    EXPECT_EQ(home.runMusic->clip(), home.songs[3]->song);
    EXPECT_TRUE(home.log.Contains("3", engine::LogLevel::Info));
    // Playing is not unlocking.
    EXPECT_EQ(GameData::PlaySongTimes(), 5);
}

// A second song tapped while the first one's scene loads: the run that comes up
// is the first song's, with its level, speed and music, not a mix of the two.
TEST(SongListPlay, ASecondSongTappedWhileTheFirstLoadsDoesNotReachTheRun) {
    SongListHome home(
        Design{.saved = [](engine::Store& s) { s.SetInt(GameData::kPlaySongTimesKey, 5); }});
    ASSERT_TRUE(home.LooksPlayable(3));
    ASSERT_TRUE(home.LooksPlayable(0));
    home.Tap(3);
    home.world.Step();
    home.Tap(0);
    home.world.RunFrames(10);

    EXPECT_EQ(home.ActiveScene(), "4");
    ASSERT_TRUE(home.manager);
    EXPECT_EQ(home.manager->LevelIndex, 3);
    EXPECT_EQ(home.manager->speed, 18);
    EXPECT_EQ(home.manager->songNameNArtist, "Song 3");
    EXPECT_EQ(GameData::LevelData(), 4);
    EXPECT_EQ(GameData::SongBackgroundData(), 3);
    EXPECT_EQ(home.runMusic->clip(), home.songs[3]->song);
}

TEST(SongListPlay, AScoreRendersBehindTheLoadingScreenThenItsSceneLoadsWithTheClip) {
    SongListHome home(Design{.scoredSongThree = true});
    ButtonSong& song = *home.songs[3];
    ASSERT_FALSE(song.ClipReady());
    home.Tap(3);
    home.world.Step();
    EXPECT_EQ(home.ActiveScene(), "Home") << "the render comes first";
    std::vector<int> shown;
    // The render runs on a worker in wall time while frames go by.
    for (int frame = 0; frame < 6000 && home.ActiveScene() == "Home"; ++frame) {
        const std::string text = home.percent->text;
        if (!text.empty()) {
            const int value = std::stoi(text);
            if (shown.empty() || shown.back() != value) shown.push_back(value);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        home.world.Step();
    }
    ASSERT_EQ(home.ActiveScene(), "4");
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "the bar never goes back";
    EXPECT_LE(shown.front(), 60) << "the render fills the bar's first part";
    EXPECT_GE(shown.back(), 60);
    EXPECT_TRUE(song.ClipReady());
    ASSERT_TRUE(home.runMusic->clip());
    EXPECT_EQ(home.runMusic->clip()->channels, 2);
    EXPECT_EQ(home.runMusic->clip(), song.Clip()) << "the song is chosen once its clip is there";
    EXPECT_EQ(home.manager->LevelIndex, 3);
    EXPECT_EQ(SoundManager::instance->songMap, song.Map()) << "hit notes follow the song";
}

TEST(SongListVideo, AWatchedVideoUnlocksTheSongOnceAndNoVideoLeavesItLocked) {
    struct Case {
        int fill;
        bool unlocks;
    };
    for (Case c : {Case{100, true}, Case{0, false}}) {
        SCOPED_TRACE(c.fill);
        SongListHome home(Design{.ads = true, .adFill = c.fill});
        home.Tap(2);
        home.world.RunFor(2.5f);  // the 2 s video, watched to its end

        EXPECT_EQ(home.LooksPlayable(2), c.unlocks);
        EXPECT_EQ(home.StoredInt("PlayBtnType2"), c.unlocks ? 2 : 0);
        EXPECT_EQ(GameData::PlaySongTimes(), c.unlocks ? 1 : 0);
        EXPECT_EQ(GameData::SongBackgroundData(), c.unlocks ? 2 : 0);
        if (c.unlocks) {
            home.Tap(2);
            home.world.RunFrames(10);
            EXPECT_EQ(home.ActiveScene(), "3");
            EXPECT_EQ(GameData::PlaySongTimes(), 1);
        }
    }
}

TEST(SongListRestart, AnUnlockedSongIsPlayableOnTheNextLaunchWithItsArtistStarsAndBestScore) {
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / "songlist_restart";
    std::filesystem::remove_all(dir);
    const std::filesystem::path file = dir / "save.db";
    {
        SongListHome home(
            Design{.saved = [](engine::Store& s) { s.SetInt(GameData::kCoinKey, 500); },
                   .saveFile = file});
        home.Tap(4);
        home.world.RunFrames(2);
        ASSERT_TRUE(home.LooksPlayable(4));
        // What the song's runs leave behind.
        home.world.store().SetInt("Star4", 2);
        home.world.store().SetInt("HighScore4", 77);
        home.world.Step();
    }
    {
        SongListHome home(Design{.saveFile = file});
        EXPECT_TRUE(home.LooksPlayable(4));
        EXPECT_EQ(home.Button(4).highScore->text, "77");
        EXPECT_EQ(home.Button(4).greyStars[1]->sprite, home.Button(4).StarOn);
        EXPECT_NE(home.Button(4).greyStars[2]->sprite, home.Button(4).StarOn);
        EXPECT_EQ(GameData::CoinData(), 0);
        EXPECT_EQ(GameData::PlaySongTimes(), 1);
        // The song it did not buy keeps its offer.
        EXPECT_EQ(home.Button(1).playTypeBtn, Offer::pay);
    }
    std::filesystem::remove_all(dir);
}

TEST(SongListBallColor, TheBindingStoresTheColourNameAndIgnoresOtherValues) {
    engine::World world;
    ButtonChoseScript& b = world.CreateObject("Song").AddComponent<ButtonChoseScript>();
    struct Case {
        int lvlColor;
        const char* stored;
    };
    for (Case c : {Case{0, "Blue"}, Case{1, "Red"}, Case{2, "Yellow"}, Case{3, "Yellow"},
                   Case{-1, "Yellow"}}) {
        b.SetBallColor(c.lvlColor);
        EXPECT_EQ(GameData::BallColorData(), c.stored) << c.lvlColor;
    }
}

TEST(SongListBallColor, AnUnlockedSongStillStoresItsOwnColourWhenPlayed) {
    // Song 1 (Blue) is bought, song 2 (Yellow) unlocked by video; before the
    // player comes back to it another song was played in Red.
    struct Case {
        const char* how;
        int song;
        const char* colour;
    };
    for (Case c : {Case{"coins", 1, "Blue"}, Case{"video", 2, "Yellow"}}) {
        SCOPED_TRACE(c.how);
        SongListHome home(Design{
            .saved = [](engine::Store& s) { s.SetInt(GameData::kCoinKey, 300); }, .ads = true});
        home.Tap(c.song);
        home.world.RunFor(2.5f);
        ASSERT_TRUE(home.LooksPlayable(c.song));
        GameData::BallColorData("Red");

        home.Tap(c.song);
        home.world.RunFrames(10);
        EXPECT_EQ(home.ActiveScene(), std::to_string(c.song + 1));
        EXPECT_EQ(GameData::BallColorData(), c.colour);
    }
}

}  // namespace
