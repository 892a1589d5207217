// The song list, played through a small home scene (SongListHome): a fresh
// install's offers, what the list shows at the start, and buying a song.

#include "songlist_fixture.h"

namespace {

TEST(SongListFreshInstall, SongZeroIsPlayableWhateverItsDesignAndTheOthersKeepTheirOffers) {
    for (Offer design : {Offer::none, Offer::watchVideo, Offer::pay}) {
        SCOPED_TRACE(int(design));
        Design d;
        d.offers[0] = design;
        SongListHome home(d);

        EXPECT_TRUE(home.LooksPlayable(0));
        EXPECT_EQ(home.Button(0).nameSong->text, "Song 0");

        ButtonChoseScript& pay = home.Button(1);
        EXPECT_EQ(pay.playTypeBtn, Offer::pay);
        EXPECT_FALSE(home.Shown(pay.nameArtist));
        EXPECT_FALSE(home.Shown(pay.StarHolder));
        EXPECT_TRUE(home.Shown(pay.price));
        EXPECT_EQ(pay.price->text, "300");
        EXPECT_EQ(pay.watchVideoText->text, "Use Coin");
        EXPECT_FLOAT_EQ(pay.watchVideoText->fontSize, 15.f);
        EXPECT_EQ(pay.btnPlayImg->sprite, pay.buyBtnSprite);

        ButtonChoseScript& video = home.Button(2);
        EXPECT_EQ(video.playTypeBtn, Offer::watchVideo);
        EXPECT_TRUE(home.Shown(video.watchVideoTxt));
        EXPECT_EQ(video.watchVideoText->text, "Watch Video To Unlock");
        EXPECT_EQ(video.btnPlayImg->sprite, video.watchVideo);
        EXPECT_EQ(video.nameSong->text, "Song 2");

        // Every button wears its own song's disc.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(home.Button(i).discImg->sprite, home.songs[size_t(i)]->discImg);

        home.Tap(0);
        home.world.RunFrames(10);
        EXPECT_EQ(home.ActiveScene(), "1");
    }
}

TEST(SongListStart, StarsLightFromTheSaveAndAllStarIsRecountedOnEveryStart) {
    SongListHome home(Design{.saved = [](engine::Store& s) {
        s.SetInt("Star0", 3);
        s.SetInt("Star1", 2);
        s.SetInt("Star2", 1);
        s.SetInt("Star3", 4);  // no such star count: the stars stay grey
        s.SetInt("Star4", 3);  // a locked song's stars still count
        s.SetInt(GameData::kAllStarKey, 9);
        s.SetInt("HighScore3", 1234);
    }});
    const int lit[] = {3, 2, 1, 0, 3};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ButtonChoseScript& b = home.Button(i);
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(b.greyStars[size_t(s)]->sprite == b.StarOn, s < lit[i]) << "star " << s;
        EXPECT_EQ(b.ThreeStarsAchive, lit[i] == 3);
    }
    EXPECT_EQ(GameData::AllStar(), 2);
    EXPECT_TRUE(home.log.Contains("Star count: 2", engine::LogLevel::Info));
    EXPECT_EQ(home.Button(3).highScore->text, "1234");
    EXPECT_EQ(home.Button(1).highScore->text, "0");
}

TEST(SongListStart, TheAchievementsRecountOnceTheStarsAreCounted) {
    SongListHome home(Design{.saved =
                                 [](engine::Store& s) {
                                     s.SetInt("Star0", 3);
                                     s.SetInt("Star3", 3);
                                 },
                             .achievements = true});
    ASSERT_TRUE(home.achievementManager);
    EXPECT_EQ(GameData::AllStar(), 2);
    EXPECT_EQ(home.achievementManager->notiNumber, 1);
    EXPECT_EQ(home.world.store().GetInt("threeStarsTwice"), 1);
}

TEST(SongListStart, TheLastChosenSongIsTheTitleLineAndTheHomeMusic) {
    struct Case {
        int stored;
        int shown;
    };
    // A save from a longer list falls back to the first song instead of
    // reading past the list.
    for (Case c : {Case{2, 2}, Case{0, 0}, Case{17, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.stored);
        SongListHome home(Design{
            .saved = [&](engine::Store& s) { s.SetInt(GameData::kSongBackgroundKey, c.stored); }});
        const ButtonSong& song = *home.songs[size_t(c.shown)];
        EXPECT_EQ(home.title->text, song.songName + " - " + song.artistName);
        EXPECT_EQ(home.homeMusic->clip(), song.song);
        EXPECT_TRUE(home.homeMusic->isPlaying());
    }
}

TEST(SongListBuy, ExactlyThePriceUnlocksAndLeavesNoCoinsOneShortDoesNothing) {
    struct Case {
        int coins;
        bool unlocks;
    };
    for (Case c : {Case{300, true}, Case{1000, true}, Case{299, false}, Case{0, false}}) {
        SCOPED_TRACE(c.coins);
        SongListHome home(Design{.saved = [&](engine::Store& s) {
            s.SetInt(GameData::kCoinKey, c.coins);
            s.SetInt(GameData::kSongBackgroundKey, 0);
        }});
        const std::string titleBefore = home.title->text;
        home.Tap(1);
        home.world.RunFrames(2);

        EXPECT_EQ(GameData::CoinData(), c.unlocks ? c.coins - 300 : c.coins);
        EXPECT_EQ(GameData::PlaySongTimes(), c.unlocks ? 1 : 0);
        EXPECT_EQ(home.LooksPlayable(1), c.unlocks);
        EXPECT_EQ(home.StoredInt("PlayBtnType1"), c.unlocks ? 1 : 0);
        if (c.unlocks) {
            EXPECT_EQ(home.coinText->text, std::to_string(c.coins - 300));
            // The song is chosen for the next run, but not started.
            EXPECT_EQ(GameData::SongBackgroundData(), 1);
            EXPECT_EQ(GameData::LevelData(), 2);
            EXPECT_EQ(home.manager->LevelIndex, 1);
            EXPECT_EQ(home.manager->speed, 16);
            EXPECT_EQ(home.runMusic->clip(), home.songs[1]->song);
        } else {
            EXPECT_EQ(home.Button(1).playTypeBtn, Offer::pay);
            EXPECT_EQ(home.coinText->text, std::to_string(c.coins));
        }
        home.world.RunFrames(10);
        EXPECT_EQ(home.ActiveScene(), "Home");
        // Neither the title line nor the home music follow an unlock.
        EXPECT_EQ(home.title->text, titleBefore);
        EXPECT_EQ(home.homeMusic->clip(), home.songs[0]->song);
    }
}

TEST(SongListBuy, TheUnlockedButtonIgnoresTapsForATenthOfASecondThenPlays) {
    SongListHome home(Design{.saved = [](engine::Store& s) { s.SetInt(GameData::kCoinKey, 700); }});
    home.Tap(1);
    home.world.Step();
    home.Tap(1);  // within the 0.1 s: neither a second purchase nor a play
    home.world.RunFrames(10);
    EXPECT_EQ(GameData::CoinData(), 400);
    EXPECT_EQ(home.ActiveScene(), "Home");

    home.Tap(1);
    home.world.RunFrames(10);
    EXPECT_EQ(home.ActiveScene(), "2");
    EXPECT_EQ(GameData::PlaySongTimes(), 1);
}

TEST(SongListBuy, ASongBoughtJustBeforeTheListIsHiddenStillPlaysLater) {
    SongListHome home(Design{.saved = [](engine::Store& s) { s.SetInt(GameData::kCoinKey, 300); }});
    home.Tap(1);
    engine::SceneObject* list = home.world.activeScene().Find("SongList");
    ASSERT_NE(list, nullptr);
    list->SetActive(false);
    home.world.RunFor(0.3f);
    list->SetActive(true);
    home.Tap(1);
    home.world.RunFrames(10);
    EXPECT_EQ(home.ActiveScene(), "2");
}

}  // namespace
