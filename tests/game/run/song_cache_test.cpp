// The rendered-song cache over a session: songs played one after another,
// each through a fresh ButtonSong (as every home visit and every play scene
// reads the song list anew) onto the run's music source in a headless world.
// Only the two songs asked for last stay rendered; an older one is freed once
// nothing plays it; a replay gets the clip it had, without a new render.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_prerender.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "game/home/button_song.h"
#include "game/music/song_render.h"

namespace {

// A two-bar score of its own per title (titles no other test uses), so that
// each renders in a moment and no earlier render of this process is reused.
std::shared_ptr<ButtonSong> Song(const std::string& title, int bpm) {
    nlohmann::json j = nlohmann::json::parse(R"({
        "songName": "", "artistName": "Cache", "speedSong": 10,
        "song": {"bpm": 120, "bars": 2, "key": "C", "mode": "major",
                 "sections": [{"name": "verse", "bars": 2, "chords": [1, 5], "energy": 1,
                               "drums": {"kit": "pop", "kick": "x...", "hat": "xxxx"},
                               "arp": {"preset": "pluck", "rhythm": "x"}}]}
    })");
    j["songName"] = "Song Cache " + title;
    j["song"]["bpm"] = bpm;
    std::string error;
    std::shared_ptr<ButtonSong> song = ButtonSong::FromJson(j, error);
    EXPECT_TRUE(song) << error;
    return song;
}

class SongCache : public ::testing::Test {
  protected:
    void SetUp() override {
        // A render another test left running must not count as one of ours.
        engine::ClipPrerender::WaitForAll();
        music = &world.activeScene().CreateObject("Music").AddComponent<engine::AudioSource>();
    }

    // One visit to a song: read from the list anew, its clip on the music
    // source, a moment of play. Returns the clip it played.
    engine::AudioClipPtr Play(const std::string& title, int bpm) {
        std::shared_ptr<ButtonSong> song = Song(title, bpm);
        if (!song) return nullptr;
        engine::AudioClipPtr clip = song->Clip();
        music->SetClip(clip);
        music->Play();
        world.RunFor(0.1f);
        return clip;
    }

    engine::World world;
    engine::AudioSource* music = nullptr;
};

TEST_F(SongCache, ThreeSongsInTurnKeepTheLastTwoAndFreeTheFirst) {
    const int before = music::SongRender::RendersBegun();
    std::weak_ptr<engine::AudioClip> first = Play("one", 100);
    ASSERT_FALSE(first.expired());
    std::weak_ptr<engine::AudioClip> second = Play("two", 110);
    EXPECT_EQ(music::SongRender::KeptClips(), 2u);
    std::weak_ptr<engine::AudioClip> third = Play("three", 130);
    EXPECT_EQ(music::SongRender::RendersBegun() - before, 3);

    EXPECT_EQ(music::SongRender::KeptClips(), 2u);
    EXPECT_TRUE(first.expired()) << "nothing plays the first song now: its 20 MB go";
    ASSERT_FALSE(second.expired()) << "the song before stays, for the way back";
    ASSERT_FALSE(third.expired());
    EXPECT_EQ(music::SongRender::KeptBytes(),
              (second.lock()->samples.size() + third.lock()->samples.size()) * sizeof(float));
}

TEST_F(SongCache, AReplayOrTheWayBackUsesTheClipItHasAndADroppedSongRendersAgain) {
    const engine::AudioClipPtr a = Play("replay a", 100);
    const engine::AudioClipPtr b = Play("replay b", 140);
    const int rendered = music::SongRender::RendersBegun();

    // Restart and continue read the song anew; so does the home screen's music.
    EXPECT_EQ(Play("replay b", 140), b);
    EXPECT_EQ(Play("replay b", 140), b);
    EXPECT_EQ(Play("replay a", 100), a) << "the other kept song";
    EXPECT_EQ(music::SongRender::RendersBegun(), rendered) << "nothing was rendered again";

    // A third song drops the one asked for longest ago (b), not the one in play.
    Play("replay c", 90);
    EXPECT_EQ(Play("replay a", 100), a);
    EXPECT_EQ(music::SongRender::RendersBegun(), rendered + 1);
    const engine::AudioClipPtr again = Play("replay b", 140);
    EXPECT_EQ(music::SongRender::RendersBegun(), rendered + 2) << "a dropped song renders again";
    ASSERT_TRUE(again);
    EXPECT_EQ(again->samples, b->samples) << "the same song as before";
}

}  // namespace
