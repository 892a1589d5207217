// SongListHome: the song list's test fixture, a small home scene with the
// run manager, the player data, the sound manager with the run's music
// source, the home screen controller with its own music, coin text and
// loading screen, and one button per song wired the way the designer wires
// them. Taps go through the event system; play scenes "1", "2" ... are empty
// scenes of the build list, so a test sees which one a tap loads.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../ad_test_setup.h"
#include "../ui_probe.h"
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
#include "game/ui/game_shapes.h"

namespace {

using UiProbe::Box;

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
            song->discImg = Picture(GameUi::ImageShape::Disc, {0.1f * float(i), 0.5f, 0.9f, 1.f});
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
            b.buyBtnSprite = Picture(GameUi::ImageShape::Coin, {1.f, 0.9f, 0.1f, 1.f});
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

}  // namespace
