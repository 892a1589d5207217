// Hit notes: which note an own-colour hit plays and when, and the sound
// manager holding it for the song's next sixteenth on the real mix.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "game/core/sound_manager.h"
#include "game/music/hit_notes.h"
#include "game/music/score_reader.h"

namespace {

// 120 bpm in A minor (a sixteenth is 0.125 s, a bar 2 s): bar 1 on i (A C E),
// bar 2 on VI (F A C), with a light swing.
std::shared_ptr<const music::MusicMap> TwoBarMap(float swing = 0.f) {
    nlohmann::json j = nlohmann::json::parse(R"({
        "bpm": 120, "bars": 2, "key": "A", "mode": "minor",
        "sections": [{"name": "verse", "bars": 2, "chords": [1, 6], "energy": 1,
                      "drums": {"kit": "pop", "kick": "x..."}}]
    })");
    j["swing"] = swing;
    std::string error;
    std::optional<music::Score> s = music::ScoreReader::Read(j, "song", error);
    EXPECT_TRUE(s) << error;
    return std::make_shared<const music::MusicMap>(music::MapOf(s ? *s : music::Score{}));
}

TEST(HitNotesPlan, ANoteOfTheChordSoundingOnTheNextSixteenth) {
    const auto map = TwoBarMap();
    struct Case {
        double time;
        int count;
        int pitch;
        double at;
    };
    // Chord tones an octave above the chord (A4 C5 E5 → A5 C6 E6 A6 E6 C6 A5),
    // walking up and back down hit by hit.
    const Case cases[] = {
        {0.0, 0, 81, 0.0},
        {0.01, 1, 84, 0.125},
        {0.3, 2, 88, 0.375},
        {0.3, 3, 93, 0.375},
        {0.3, 4, 88, 0.375},
        {0.3, 5, 84, 0.375},
        {0.3, 6, 81, 0.375},
        // Bar 2, on VI: F A C, an octave up F5 A5 C6 → F6 A6 C7.
        {2.05, 0, 89, 2.125},
        {2.05, 1, 93, 2.125},
        {2.05, 2, 96, 2.125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.time << " #" << c.count);
        const music::HitNotes::Plan p = music::HitNotes::PlanHit(*map, c.time, c.count);
        EXPECT_EQ(p.pitch, c.pitch);
        EXPECT_DOUBLE_EQ(p.at, c.at);
    }
    // With swing the off-beat sixteenth comes late, and the note with it.
    EXPECT_NEAR(music::HitNotes::PlanHit(*TwoBarMap(0.4f), 0.01, 0).at, 0.125 * 1.4, 1e-6);
}

TEST(HitNotesPlan, EveryPitchHasAShortQuietClip) {
    for (int pitch : {music::HitNotes::kLowest, 81, music::HitNotes::kHighest, 30, 120}) {
        SCOPED_TRACE(pitch);
        const engine::AudioClipPtr& clip = music::HitNotes::Clip(pitch);
        ASSERT_TRUE(clip);
        EXPECT_LT(clip->length(), 0.4f);
        EXPECT_LE(clip->Peak(), 0.36f) << "under the music";
    }
    EXPECT_EQ(music::HitNotes::Clip(30), music::HitNotes::Clip(66))
        << "folded into the bank by octaves";
}

class HitNotesOnTheMix : public ::testing::Test {
  protected:
    HitNotesOnTheMix() : audio(world.Service<engine::AudioSystem>()) {
        audio.Open(engine::AudioDeviceKind::Loopback);
        engine::SceneObject& o = world.CreateObject("SoundManager");
        manager = &o.AddComponent<SoundManager>();
        manager->music = &o.CreateChild("Music").AddComponent<engine::AudioSource>();
        manager->sound = &o.CreateChild("Effects").AddComponent<engine::AudioSource>();
        auto song = std::make_shared<engine::AudioClip>();
        song->sampleRate = 22050;
        song->samples.assign(22050 * 4, 0.f);
        manager->music->SetClip(song);
        manager->songMap = TwoBarMap();
        world.Step();
        manager->music->Play();
    }
    // Plays `seconds` of sound, then runs a frame.
    void Advance(float seconds) {
        audio.RenderLoopbackSeconds(seconds);
        world.Step();
    }
    engine::World world;
    engine::AudioSystem& audio;
    SoundManager* manager = nullptr;
};

TEST_F(HitNotesOnTheMix, AHitWaitsForTheSixteenthThenSounds) {
    Advance(0.05f);
    manager->PlayHitNote();
    EXPECT_EQ(manager->pendingHitNotes(), 1);
    Advance(0.f);
    EXPECT_EQ(manager->sound->oneShotCount(), 0) << "0.05 s in: the sixteenth is at 0.125 s";
    Advance(0.075f);
    EXPECT_EQ(manager->pendingHitNotes(), 0);
    EXPECT_EQ(manager->sound->oneShotCount(), 1);
}

TEST_F(HitNotesOnTheMix, NothingSoundsWhenSwitchedOffWithoutAMapOrWhenTheSongHasStopped) {
    music::HitNotes::SetEnabled(false);
    EXPECT_EQ(world.store().GetInt(music::HitNotes::kStoreKey, -1), 0);
    manager->PlayHitNote();
    EXPECT_EQ(manager->pendingHitNotes(), 0);
    music::HitNotes::SetEnabled(true);

    const auto map = manager->songMap;
    manager->songMap = nullptr;
    manager->PlayHitNote();
    EXPECT_EQ(manager->pendingHitNotes(), 0);
    manager->songMap = map;

    manager->PlayHitNote();
    ASSERT_EQ(manager->pendingHitNotes(), 1);
    manager->music->Stop();  // a failure stops the song
    Advance(0.2f);
    EXPECT_EQ(manager->pendingHitNotes(), 0);
    EXPECT_EQ(manager->sound->oneShotCount(), 0);
}

TEST_F(HitNotesOnTheMix, AFreshInstallHasThemOn) {
    EXPECT_FALSE(world.store().HasKey(music::HitNotes::kStoreKey));
    EXPECT_TRUE(music::HitNotes::Enabled());
}

}  // namespace
