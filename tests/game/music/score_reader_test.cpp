// The score reader: a small score read whole, every refusal naming its place,
// and a broken song file that leaves the rest of the song list in place.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "game/home/button_song.h"
#include "game/music/score_reader.h"

namespace {

// The shared valid score: the refusal cases below address it by path and song files embed it, so
// moving or renaming a part means updating those paths. The bars of its sections, 2 and 4, must
// add up to the 6 at the top, or each test would start from a score that is already refused.
nlohmann::json SmallScore() {
    return nlohmann::json::parse(R"({
        "bpm": 100, "bars": 6, "key": "F#", "mode": "dorian", "swing": 0.25,
        "motifs": {"a": "0 - 2 . | 4 - - .", "b": "-1 . 0 ."},
        "patterns": {"beat": {"kit": "house", "kick": "x...x...x...x...", "snare": "....x.......x..."}},
        "sections": [
            {"name": "intro", "bars": 2, "chords": [1], "energy": 0.2, "drums": "beat"},
            {"name": "drop", "bars": 4, "chords": [1, 4, 5, 1], "energy": 1,
             "drums": "beat",
             "bass": {"preset": "sawBass", "octave": 2, "rhythm": "x-.x", "notes": "fifth"},
             "pad": {"preset": "warmPad", "rhythm": "x---------------", "notes": "seventh"},
             "arp": {"preset": "pluck", "octave": 5, "rhythm": "xx", "notes": "updown"},
             "lead": {"preset": "sawLead", "octave": 5,
                      "phrase": [{"motif": "a"}, {"motif": "a", "shift": 2, "invert": true, "last": 0}, {"rest": 1}]}}
        ]
    })");
}

// Reads the untouched score and checks the parsed values against the text, mostly where the stored
// form differs from the written one, such as names turned into numbers or degrees counted from 0.
TEST(ScoreReader, ReadsTheWholeScore) {
    std::string error;
    std::optional<music::Score> s = music::ScoreReader::Read(SmallScore(), "song", error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->bpm, 100);
    // Semitones up from C: F is 5, so F# is 6.
    EXPECT_EQ(s->key, 6);
    EXPECT_EQ(s->scale, (std::vector<int>{0, 2, 3, 5, 7, 9, 10})) << "dorian";
    EXPECT_FLOAT_EQ(s->swing, 0.25f);
    ASSERT_EQ(s->sections.size(), 2u);
    EXPECT_EQ(s->Bars(), 6);
    const music::Section& drop = s->sections[1];
    EXPECT_EQ(drop.chords, (std::vector<int>{0, 3, 4, 0})) << "degrees are written from 1";
    // Stops the test here if a part is missing, because the drums and lead are dereferenced
    // further down.
    ASSERT_TRUE(drop.drums && drop.bass && drop.pad && drop.arp && drop.lead);
    EXPECT_FALSE(s->sections[0].bass) << "a part a section leaves out is silent there";
    EXPECT_EQ(drop.drums->kick.size(), 16u) << "the pattern named is the pattern shared";
    ASSERT_EQ(s->motifs.size(), 2u);
    // Written "0 - 2 . | 4 - - .": the bar line takes no step, so there are 8 steps. Degree 0
    // fills steps 0 and 1, degree 2 takes step 2 alone, and degree 4 starts at step 4 and is held
    // through 6, giving lengths 2, 1 and 3.
    const music::Motif& a = s->motifs[0];
    EXPECT_EQ(a.steps, 8);
    ASSERT_EQ(a.notes.size(), 3u);
    EXPECT_EQ(a.notes[0].length, 2) << "a hold lengthens the note";
    EXPECT_EQ(a.notes[2].step, 4);
    EXPECT_EQ(a.notes[2].length, 3);
    EXPECT_EQ(s->motifs[1].notes[0].degree, -1);
    EXPECT_EQ(drop.lead->phrase[1].last, 0);
    EXPECT_EQ(drop.lead->phrase[2].restBars, 1);
}

// Each case damages one place in an otherwise valid score, so a refusal can only come from that
// change, and the error text must then point at it.
TEST(ScoreReader, EveryFaultNamesItsPlace) {
    struct Case {
        const char* what;
        // A JSON pointer into the score, with array elements counted from 0: /sections/1 is the
        // drop.
        const char* pointer;
        nlohmann::json value;  // null: the key is removed
        // Matched as a substring of the error, so an entry may give only the path, or the path
        // with part of the message where the wording matters too.
        const char* named;
    };
    // Steps in the expected messages count from 0 and include rests and holds: in "x..q" the q is
    // at step 3. The bars case writes 7 against sections of 2 + 4, hence "add up to 6".
    const Case cases[] = {
        {"unknown key", "/tempo", 100, "song.tempo"},
        {"no tempo", "/bpm", nullptr, "song.bpm: missing"},
        {"tempo too fast", "/bpm", 400, "song.bpm"},
        {"key not a note", "/key", "H", "song.key"},
        {"key as a number", "/key", 3, "song.key"},
        {"unknown mode", "/mode", "blues", "song.mode"},
        {"swing past half a step", "/swing", 0.7, "song.swing"},
        {"bars that do not add up", "/bars", 7, "song.bars: 7 but the sections add up to 6"},
        {"no sections", "/sections", nlohmann::json::array(), "song.sections"},
        {"motif with a bad token", "/motifs/a", "0 - x .", "song.motifs.a: \"x\" at step 2"},
        {"motif hold after a rest", "/motifs/b", ". - 0 .",
         "song.motifs.b: \"-\" at step 1 holds no note"},
        {"motif of a broken beat", "/motifs/b", "0 . 2", "song.motifs.b"},
        {"pattern with a bad step", "/patterns/beat/kick", "x..q",
         "song.patterns.beat.kick: 'q' at step 3"},
        {"missing pattern", "/sections/0/drums", "groove",
         "song.sections[0].drums: there is no pattern \"groove\""},
        {"unknown section name", "/sections/1/name", "chorus", "song.sections[1].name"},
        {"no bars", "/sections/1/bars", 0, "song.sections[1].bars"},
        {"energy past 1", "/sections/1/energy", 1.5, "song.sections[1].energy"},
        {"chord degree 8", "/sections/1/chords/2", 8, "song.sections[1].chords[2]"},
        {"unknown kit", "/patterns/beat/kit", "jazz", "song.patterns.beat.kit"},
        {"unknown bass preset", "/sections/1/bass/preset", "tuba", "song.sections[1].bass.preset"},
        {"bass note choice of a pad", "/sections/1/bass/notes", "seventh",
         "song.sections[1].bass.notes"},
        {"hold at a rhythm's start", "/sections/1/bass/rhythm", "-x..",
         "song.sections[1].bass.rhythm: '-' at step 0"},
        {"octave too high", "/sections/1/arp/octave", 12, "song.sections[1].arp.octave"},
        {"phrase names no motif", "/sections/1/lead/phrase/0/motif", "c",
         "song.sections[1].lead.phrase[0].motif"},
        {"phrase item both motif and rest", "/sections/1/lead/phrase/2/motif", "a",
         "song.sections[1].lead.phrase[2]"},
        {"lead misspelt field", "/sections/1/lead/phrases", 1, "song.sections[1].lead.phrases"},
        {"volume too loud", "/sections/1/pad/volume", 5, "song.sections[1].pad.volume"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that one fault does not carry over into the next.
        nlohmann::json j = SmallScore();
        const nlohmann::json::json_pointer at(c.pointer);
        // Removal goes through the parent, since erase takes a key of the object that holds it:
        // for /bpm the parent is the root and the key "bpm". It works for object members only; on
        // an array this erase throws. Assignment through the pointer also creates a missing key,
        // which is how the unknown and misspelt fields get in.
        if (c.value.is_null())
            j[at.parent_pointer()].erase(at.back());
        else
            j[at] = c.value;
        std::string error;
        EXPECT_FALSE(music::ScoreReader::Read(j, "song", error));
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

// A song list whose second song's file is broken.
class BrokenSongFile : public ::testing::Test {
  protected:
    // The process id keeps test processes running side by side apart, and the counter separates
    // fixtures within one process, so no two share a directory.
    BrokenSongFile() {
        static std::atomic<int> counter{0};
        dir = std::filesystem::temp_directory_path() /
              ("chroma_songs_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(dir / "songs");
        engine::Resources::SetDataDirectory(dir);
    }
    // The data directory is set through a static call and would outlast the fixture, so it is
    // reset before the files go. Removal takes an error code because an exception leaving a
    // destructor would end the test program.
    ~BrokenSongFile() override {
        engine::Resources::SetDataDirectory({});
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before anything reads it.
    void Write(const std::string& name, const nlohmann::json& j) {
        std::ofstream(dir / "songs" / (name + ".json")) << j.dump(2);
    }
    // The score sits under the "song" key, so the places named in its errors begin with "song.".
    static nlohmann::json Song(const std::string& title, int id) {
        return {{"id", id},
                {"songName", title},
                {"artistName", "Tester"},
                {"speedSong", 15},
                {"song", SmallScore()}};
    }
    std::filesystem::path dir;
};

TEST_F(BrokenSongFile, OneErrorNamesTheFileAndThePlaceAndTheOtherSongsStay) {
    nlohmann::json broken = Song("Broken", 1);
    // The score defines only motifs a and b, so this name refers to nothing, while the file
    // remains well-formed JSON.
    broken["song"]["sections"][1]["lead"]["phrase"][0]["motif"] = "zz";
    Write("first", Song("First", 0));
    Write("broken", broken);
    Write("third", Song("Third", 2));
    std::ofstream(dir / "songs" / "index.json")
        << R"({"songs": [{"asset": "first"}, {"asset": "broken"}, {"asset": "third"}]})";
    // Capturing must start before the list is loaded, or the error would be missed.
    engine::LogCapture log;
    engine::World world;
    const std::vector<ButtonSong::Listed> list = ButtonSong::LoadList();
    ASSERT_EQ(list.size(), 3u)
        << "the broken row keeps its place, so song i still plays scene i + 1";
    ASSERT_TRUE(list[0].song);
    EXPECT_FALSE(list[1].song);
    ASSERT_TRUE(list[2].song);
    EXPECT_EQ(list[2].song->songName, "Third");
    // Exactly one error: the bad song is reported once, and its neighbours add none.
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("broken.json", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("song.sections[1].lead.phrase[0].motif", engine::LogLevel::Error));
}

}  // namespace
