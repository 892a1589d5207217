// The song assets of data/songs/: the list the home scene is built from, and
// the loader's refusals of a broken song file.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/home/button_song.h"
#include "game/ui/game_shapes.h"

namespace {

// Parses anew at each call, so a caller may damage its copy freely. The score is as small as the
// tests need: two bars, one motif and one section that fills both bars.
nlohmann::json GoodSong() {
    return nlohmann::json::parse(R"({
        "songName": "Tiny", "artistName": "Tester", "priceSong": 250, "speedSong": 16, "id": 3,
        "discImg": {"shape": "Disc", "color": "#3A86FF"},
        "song": {"bpm": 120, "bars": 2, "key": "C", "mode": "major",
                 "motifs": {"a": "0 . 2 . 4 - - ."},
                 "sections": [{"name": "verse", "bars": 2, "chords": [1, 4], "energy": 0.5,
                               "drums": {"kit": "pop", "kick": "x...", "hat": "..x."},
                               "bass": {"preset": "subBass", "octave": 2, "rhythm": "x-x-"},
                               "lead": {"preset": "squareLead", "phrase": [{"motif": "a"}]}}]}
    })");
}

TEST(SongListAssets, TheShippedListHasAtLeastFivePlayableSongsWithTheirOwnMusic) {
    engine::LogCapture log;
    engine::World world;
    const std::vector<ButtonSong::Listed> list = ButtonSong::LoadList();
    // Stops here on a short list, which also makes the use of list[0] further down valid.
    ASSERT_GE(list.size(), 5u);
    // Counted before any clip is rendered, so this covers errors from loading the list alone.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    std::set<std::string> titles;
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(list[i].asset);
        ASSERT_TRUE(list[i].song);
        ButtonSong& song = *list[i].song;
        titles.insert(song.songName);
        EXPECT_FALSE(song.artistName.empty());
        EXPECT_GE(song.speedSong, 10);
        // Clip has to come before the length and peak checks, since it is the call that fills
        // song.song.
        ASSERT_TRUE(song.Clip());
        // Long enough for a level, and not silent.
        EXPECT_GT(song.song->length(), 45.f);
        EXPECT_GT(song.song->Peak(), 0.1f);
        EXPECT_EQ(song.discImg.shape, GameUi::ImageShape::Disc);
        EXPECT_GE(list[i].lvlColor, 0);
        if (list[i].playTypeBtn == 2) {
            EXPECT_GT(song.priceSong, 0) << "a song sold for coins has a price";
        }
    }
    // A set keeps equal titles once, so a repeated title makes it smaller than the list.
    EXPECT_EQ(titles.size(), list.size());
    // The first song is the one a fresh install can play.
    EXPECT_EQ(list[0].playTypeBtn, 0);
    // One counter for each way to get a song: 0 playable from the start, 1 for a video, 2 for
    // coins.
    int offers[3] = {};
    for (const auto& l : list) ++offers[l.playTypeBtn];
    EXPECT_GT(offers[1], 0) << "no song to unlock by video";
    EXPECT_GT(offers[2], 0) << "no song to buy";
}

// Loading only checks and keeps the score. The first call to Clip renders it, and the second must
// return the same clip object.
TEST(SongListAssets, AScoreRendersAtItsTempoForItsBarsOnceWhenFirstNeeded) {
    std::string error;
    auto song = ButtonSong::FromJson(GoodSong(), error);
    ASSERT_TRUE(song) << error;
    EXPECT_EQ(song->songName, "Tiny");
    EXPECT_EQ(song->priceSong, 250);
    EXPECT_EQ(song->bpm, 120);
    EXPECT_FALSE(song->song) << "loading the list renders nothing yet";
    const engine::AudioClipPtr clip = song->Clip();
    ASSERT_TRUE(clip);
    EXPECT_EQ(song->Clip(), clip) << "rendered once";
    // Two bars of 4 beats at 120 bpm, plus the echo's tail.
    EXPECT_GE(song->song->length(), 4.f);
    // 8 beats of half a second make 4 seconds, so the tail may add up to 2. A score played at half
    // tempo would take 8 seconds and fail.
    EXPECT_LT(song->song->length(), 6.f);
    EXPECT_EQ(song->song->sampleRate, ButtonSong::kSampleRate);
}

TEST(SongListAssets, ABrokenSongFileNamesTheField) {
    struct Case {
        const char* what;
        // Where to change the good song, written as a JSON pointer: "/song/bpm" is the field the
        // error calls "song.bpm".
        const char* pointer;
        nlohmann::json value;
        const char* named;
    };
    // Each case makes one change to a song that loads, so the refusal has a single cause. With
    // "/song/bars" at 3, for instance, the one section still fills only 2.
    const Case cases[] = {
        {"unknown key", "/priceSongs", 5, "priceSongs"},
        {"empty title", "/songName", "", "songName"},
        {"negative price", "/priceSong", -1, "priceSong"},
        {"zero speed", "/speedSong", 0, "speedSong"},
        {"speed as text", "/speedSong", "fast", "speedSong"},
        {"no score", "/song", nullptr, "song"},
        {"tempo too slow", "/song/bpm", 10, "song.bpm"},
        {"motif off the scale", "/song/motifs/a", "0 . 99 .", "song.motifs.a"},
        {"unknown mode", "/song/mode", "blues", "song.mode"},
        {"bars that do not add up", "/song/bars", 3, "song.bars"},
        {"unknown shape", "/discImg/shape", "Hexagon", "discImg.shape"},
        {"bad colour", "/discImg/color", "blue", "discImg.color"},
    };
    engine::World world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json j = GoodSong();
        // A null value means "remove the field". The removal drops the leading slash and takes the
        // rest as one key, so it works for top-level fields such as "/song" but not for nested
        // ones.
        if (c.value.is_null())
            j.erase(std::string(c.pointer).substr(1));
        else
            j[nlohmann::json::json_pointer(c.pointer)] = c.value;
        std::string error;
        EXPECT_FALSE(ButtonSong::FromJson(j, error));
        // The refusal alone isn't enough: the message must lead to the field that was changed.
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

}  // namespace
