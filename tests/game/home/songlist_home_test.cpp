// The song list, played through a small home scene: the run manager, the
// player data, the sound manager with the run's music source, the home screen
// controller with its own music, coin text and loading screen, and one button
// per song wired the way the designer wires them. Taps go through the event
// system; play scenes "1", "2" ... are empty scenes of the build list, so a
// test sees which one a tap loads.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../ad_test_setup.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ads/admod_advertisement.h"
#include "game/ads/placement_advertisement.h"
#include "game/core/game_data.h"
#include "game/core/sound_manager.h"
#include "game/game_identity.h"
#include "game/home/achivement.h"
#include "game/home/achivement_manager.h"
#include "game/home/button_chose_script.h"
#include "game/home/button_controller.h"
#include "game/home/button_song.h"
#include "game/home/game_controller.h"
#include "game/run/game_manager.h"

namespace {

using Offer = ButtonChoseScript::playType;

engine::AudioClipPtr SilentClip(const std::string& name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->sampleRate = ButtonSong::kSampleRate;
    clip->samples.assign(size_t(ButtonSong::kSampleRate), 0.f);
    return clip;
}

engine::Sprite Picture(engine::ImageShape shape, engine::Color color) {
    engine::Sprite s;
    s.shape = shape;
    s.color = color;
    return s;
}

struct Design {
    std::vector<Offer> offers{Offer::none, Offer::pay, Offer::watchVideo, Offer::none, Offer::pay};
    std::vector<int> prices{0, 300, 0, 0, 500};
    // Written into the save before the home scene loads.
    std::function<void(engine::Store&)> saved{};
    std::filesystem::path saveFile{};
    // With the two ad networks, answering at once with certainty (fill 100) or
    // never (fill 0).
    bool ads = false;
    int adFill = 100;
    // With an achievements manager and one row: "win three stars in two songs".
    bool achievements = false;
    // Each button's ball-colour binding (0 Blue, 1 Red, 2 Yellow), as the
    // home scene binds it to the play button.
    std::vector<int> colours{1, 0, 2, 1, 0};
    // Song 3 as a score that renders behind the loading screen, not a clip.
    bool scoredSongThree = false;
};

class SongListHome {
  public:
    explicit SongListHome(Design d) : design(std::move(d)), world(Options(design)) {
        for (size_t i = 0; i < design.offers.size(); ++i) {
            auto song = std::make_shared<ButtonSong>();
            song->songName = "Song " + std::to_string(i);
            song->artistName = "Artist " + std::to_string(i);
            song->priceSong = design.prices[i];
            song->speedSong = 15 + int(i);
            song->song = SilentClip(song->songName);
            song->discImg = Picture(engine::ImageShape::Disc, {0.1f * float(i), 0.5f, 0.9f, 1.f});
            song->id = int(i);
            if (design.scoredSongThree && i == 3) song = ScoredSong();
            songs.push_back(song);
        }
        world.AddSceneToBuild("Boot", [](engine::Scene&) {});
        world.AddSceneToBuild("Home", [this](engine::Scene& s) { Build(s); });
        for (size_t i = 0; i < songs.size(); ++i)
            world.AddSceneToBuild(std::to_string(i + 1), [](engine::Scene&) {});
        if (design.ads) ad_test::AddQuickAds(design.adFill);
        if (design.saved) design.saved(world.store());
        world.LoadSceneNow("Home");
        // First frames, the star count and the home music.
        world.RunFor(0.5f);
    }

    ButtonChoseScript& Button(int i) { return *buttons.at(size_t(i)).Get(); }
    void Tap(int i) {
        engine::RectTransform* rect =
            Button(i).playBtn->gameObject().GetComponent<engine::RectTransform>();
        world.Service<engine::EventSystem>().TapCenterOf(*rect);
    }
    bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }
    bool Shown(const engine::Ref<engine::Text>& t) { return t && t->gameObject().activeSelf(); }
    bool LooksPlayable(int i) {
        ButtonChoseScript& b = Button(i);
        return b.playTypeBtn == Offer::none && Shown(b.nameArtist) && Shown(b.StarHolder) &&
               Shown(b.highScore) && !Shown(b.watchVideoTxt) && !Shown(b.price) &&
               b.btnPlayImg->sprite == b.play && b.nameArtist->text == songs[size_t(i)]->artistName;
    }
    int StoredInt(const std::string& key) { return world.store().GetInt(key); }
    std::string ActiveScene() { return world.activeScene().name(); }

    engine::LogCapture log;
    Design design;
    engine::World world;
    ad_test::FreshVideoCount videoCount;
    std::vector<std::shared_ptr<ButtonSong>> songs;
    engine::Ref<GameManager> manager;
    engine::Ref<engine::AudioSource> runMusic;
    engine::Ref<engine::AudioSource> homeMusic;
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> percent;
    std::vector<engine::Ref<ButtonChoseScript>> buttons;
    engine::Ref<AchivementManager> achievementManager;

  private:
    // A score of its own (a title no other test uses, so no render of this
    // process has made it already), a minute long so that it takes frames.
    static std::shared_ptr<ButtonSong> ScoredSong() {
        nlohmann::json j = nlohmann::json::parse(R"({
            "songName": "Rendered Behind The Loading Screen", "artistName": "Artist 3", "speedSong": 18,
            "song": {"bpm": 120, "bars": 30, "key": "D", "mode": "minor",
                     "sections": [{"name": "verse", "bars": 30, "chords": [1, 4], "energy": 1,
                                   "drums": {"kit": "pop", "kick": "x...", "hat": "xxxx"},
                                   "pad": {"preset": "warmPad", "rhythm": "x---------------", "notes": "seventh"},
                                   "arp": {"preset": "pluck", "rhythm": "x"}}]}
        })");
        std::string error;
        std::shared_ptr<ButtonSong> song = ButtonSong::FromJson(j, error);
        EXPECT_TRUE(song) << error;
        return song;
    }

    static engine::WorldOptions Options(const Design& d) {
        engine::WorldOptions o;
        o.saveFile = d.saveFile;
        o.identity = chroma::GameIdentity();
        return o;
    }

    static engine::SceneObject& Box(engine::SceneObject& parent, const std::string& name,
                                    engine::Vec2 position, engine::Vec2 size) {
        engine::SceneObject& o = parent.CreateChild(name);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(position);
        return o;
    }
    static engine::Text& Label(engine::SceneObject& parent, const std::string& name,
                               engine::Vec2 position) {
        return Box(parent, name, position, {200, 40}).AddComponent<engine::Text>();
    }

    void Build(engine::Scene& scene) {
        manager = &scene.CreateObject("GameManager").AddComponent<GameManager>();
        scene.CreateObject("GameData").AddComponent<GameData>();
        engine::SceneObject& soundObject = scene.CreateObject("SoundManager");
        SoundManager& sound = soundObject.AddComponent<SoundManager>();
        for (auto* source : {&sound.music, &sound.sound}) {
            auto& s = soundObject.CreateChild(source == &sound.music ? "Music" : "Effects")
                          .AddComponent<engine::AudioSource>();
            s.playOnAwake = false;
            *source = &s;
        }
        for (int i = 0; i < 8; ++i)
            sound.listSound.push_back(SilentClip("effect" + std::to_string(i)));
        runMusic = sound.music;
        if (design.ads) {
            scene.CreateObject("Admob").AddComponent<VariRivove::Ads::AdmodAdvertisement>();
            scene.CreateObject("Placement").AddComponent<VariRivove::Ads::PlacementAdvertisement>();
        }

        engine::SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>().SetScreenSize(1080, 1920);
        canvas.AddComponent<engine::RectTransform>();

        engine::SceneObject& homeObject = Box(canvas, "Home", {0, 0}, {1080, 1920});
        GameController& home = homeObject.AddComponent<GameController>();
        auto& music = homeObject.CreateChild("HomeMusic").AddComponent<engine::AudioSource>();
        music.playOnAwake = false;
        home.backGroundMusic = &music;
        homeMusic = &music;
        home.totalCoinTxt = &Label(homeObject, "Coins", {400, 900});
        coinText = home.totalCoinTxt;
        engine::SceneObject& loading = Box(homeObject, "Loading", {0, 0}, {1080, 1920});
        loading.SetActive(false);
        home.loadingScreen = &loading;
        home.Percent = &Label(loading, "Percent", {0, 0});
        percent = home.Percent;

        for (size_t i = 0; i < songs.size(); ++i) {
            engine::SceneObject& row =
                Box(canvas, "Song" + std::to_string(i), {0, 700.f - 260.f * float(i)}, {900, 240});
            ButtonChoseScript& b = row.AddComponent<ButtonChoseScript>();
            b.StarOn = Picture(engine::ImageShape::Star, {1.f, 0.8f, 0.2f, 1.f});
            b.play = Picture(engine::ImageShape::Icon, {0.2f, 0.9f, 0.3f, 1.f});
            b.play.iconName = "play";
            b.watchVideo = Picture(engine::ImageShape::Icon, {0.9f, 0.4f, 0.2f, 1.f});
            b.watchVideo.iconName = "video";
            b.buyBtnSprite = Picture(engine::ImageShape::Coin, {1.f, 0.9f, 0.1f, 1.f});
            b.nameSong = &Label(row, "Title", {-200, 60});
            b.nameArtist = &Label(row, "Artist", {-200, 20});
            b.highScore = &Label(row, "HighScore", {-200, -20});
            b.highScoreIcon = &Box(row, "HighScoreIcon", {-320, -20}, {30, 30});
            engine::SceneObject& stars = Box(row, "Stars", {-200, -70}, {150, 40});
            b.StarHolder = &stars;
            for (size_t s = 0; s < 3; ++s)
                b.greyStars[s] =
                    &Box(stars, "Star" + std::to_string(s), {-50.f + 50.f * float(s), 0}, {40, 40})
                         .AddComponent<engine::Image>();
            engine::SceneObject& caption = Box(row, "Unlock", {100, 0}, {200, 40});
            b.watchVideoTxt = &caption;
            b.watchVideoText = &Label(caption, "Caption", {0, 0});
            b.price = &Label(row, "Price", {100, -50});
            engine::SceneObject& playButton = Box(row, "PlayBtn", {330, 0}, {180, 180});
            b.btnPlayImg = &playButton.AddComponent<engine::Image>();
            b.playBtn = &playButton.AddComponent<engine::Button>();
            b.discImg = &Box(row, "Disc", {-400, 0}, {120, 120}).AddComponent<engine::Image>();
            b.BindBallColor(design.colours[i]);
            // The designer's look: every button starts as its offer shows it.
            b.playTypeBtn = design.offers[i];
            const bool offered = b.playTypeBtn != Offer::none;
            b.nameArtist->gameObject().SetActive(!offered);
            b.btnPlayImg->sprite = b.playTypeBtn == Offer::pay          ? b.buyBtnSprite
                                   : b.playTypeBtn == Offer::watchVideo ? b.watchVideo
                                                                        : b.play;
            b.price->gameObject().SetActive(false);
            caption.SetActive(offered);
            buttons.emplace_back(&b);
        }

        if (design.achievements) {
            engine::SceneObject& managerObject = Box(canvas, "Achievements", {0, 0}, {10, 10});
            AchivementManager& m = managerObject.AddComponent<AchivementManager>();
            m.noti = &Box(canvas, "Badge", {450, -900}, {40, 40});
            m.noti->SetActive(false);
            m.notiNumberText = &Label(*m.noti, "Number", {0, 0});
            engine::SceneObject& rowObject = Box(canvas, "AllStarRow", {0, -850}, {800, 100});
            Achivement& row = rowObject.AddComponent<Achivement>();
            row.typeAchive = Achivement::AchiveType::GetAllStar;
            row.ID = "threeStarsTwice";
            row.goal = 2;
            row.coinBonusAmount = 100;
            row.progress = &Label(rowObject, "Progress", {0, 0});
            engine::SceneObject& holder = Box(rowObject, "ClaimHolder", {300, 0}, {150, 80});
            row.claimHolder = &holder;
            holder.AddComponent<engine::Image>();
            row.claim = &holder.AddComponent<engine::Button>();
            row.Tick = &Box(rowObject, "Tick", {300, 0}, {50, 50});
            row.Tick->SetActive(false);
            m._achivementObj.emplace_back(&rowObject);
            achievementManager = &m;
        }

        ButtonController& list = scene.CreateObject("SongList").AddComponent<ButtonController>();
        list.renderInBackground = design.scoredSongThree;
        list.TittleSong = &Label(canvas, "TitleLine", {0, 900});
        title = list.TittleSong;
        list.btnSongs = songs;
        for (auto& b : buttons) list.btnGO.push_back(b);
    }
};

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
