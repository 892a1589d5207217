// MapOf: where a score's events fall, checked against small scores whose
// onsets can be worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "game/music/music_map.h"
#include "game/music/score_reader.h"

namespace {

music::Score Read(const char* text) {
    std::string error;
    std::optional<music::Score> s =
        music::ScoreReader::Read(nlohmann::json::parse(text), "song", error);
    EXPECT_TRUE(s) << error;
    return s ? *s : music::Score{};
}

std::vector<double> Times(const music::MusicMap& map, music::MusicOnset::Kind kind) {
    std::vector<double> out;
    for (const music::MusicOnset& o : map.onsets)
        if (o.kind == kind) out.push_back(o.time);
    return out;
}

// 120 bpm: a step is 0.125 s, a bar 2 s.
constexpr const char* kTwoSections = R"({
    "bpm": 120, "bars": 3, "key": "A", "mode": "minor",
    "motifs": {"a": "0 - . 2 | 4 . . ."},
    "sections": [
        {"name": "verse", "bars": 1, "chords": [1], "energy": 0,
         "drums": {"kit": "pop", "kick": "x...x...", "snare": "....x..."}},
        {"name": "drop", "bars": 2, "chords": [6, 7], "energy": 1,
         "drums": {"kit": "pop", "kick": "x..."},
         "bass": {"preset": "subBass", "octave": 2, "rhythm": "x---------------"},
         "pad": {"preset": "warmPad", "octave": 4, "rhythm": "x---------------"},
         "arp": {"preset": "pluck", "rhythm": "x"},
         "lead": {"preset": "sawLead", "octave": 5, "phrase": [{"motif": "a"}]}}
    ]
})";

TEST(MusicMapOf, SectionsTileTheSongAndOnsetsFallOnTheirSteps) {
    const music::MusicMap map = music::MapOf(Read(kTwoSections));
    EXPECT_DOUBLE_EQ(map.bpm, 120.0);
    EXPECT_DOUBLE_EQ(map.beat, 0.5);
    EXPECT_DOUBLE_EQ(map.length, 6.0);
    ASSERT_EQ(map.sections.size(), 2u);
    EXPECT_EQ(map.sections[0].name, "verse");
    EXPECT_DOUBLE_EQ(map.sections[0].end, 2.0);
    EXPECT_DOUBLE_EQ(map.sections[1].start, 2.0);
    EXPECT_DOUBLE_EQ(map.sections[1].end, 6.0);
    EXPECT_EQ(map.sections[1].bars, 2);
    // Kick every 4 steps in the verse (its 8-step rhythm cycled), then every
    // 4 steps in the drop.
    std::vector<double> kicks = Times(map, music::MusicOnset::Kick);
    ASSERT_EQ(kicks.size(), 4u + 8u);
    EXPECT_DOUBLE_EQ(kicks[1], 0.5);
    EXPECT_DOUBLE_EQ(kicks[4], 2.0);
    EXPECT_EQ(Times(map, music::MusicOnset::Snare), (std::vector<double>{0.5, 1.5}));
    // The lead's motif is two bars' worth of steps in one bar: a bar each, so
    // it starts again at bar 2 of the drop.
    EXPECT_EQ(Times(map, music::MusicOnset::Lead),
              (std::vector<double>{2.0, 2.375, 2.5, 4.0, 4.375, 4.5}));
    // One chord onset a pad hit, however many notes it has; the arpeggio is
    // not mapped.
    EXPECT_EQ(Times(map, music::MusicOnset::Chord), (std::vector<double>{2.0, 4.0}));
    EXPECT_TRUE(std::is_sorted(map.onsets.begin(), map.onsets.end(),
                               [](const auto& a, const auto& b) { return a.time < b.time; }));
}

TEST(MusicMapOf, PitchesLengthsAndStrengthFollowTheScore) {
    const music::MusicMap map = music::MapOf(Read(kTwoSections));
    std::vector<music::MusicOnset> lead, bass;
    for (const auto& o : map.onsets) {
        if (o.kind == music::MusicOnset::Lead) lead.push_back(o);
        if (o.kind == music::MusicOnset::Bass) bass.push_back(o);
    }
    ASSERT_EQ(lead.size(), 6u);
    // A minor from A5 (81): degrees 0, 2, 4 are A, C, E.
    EXPECT_EQ(lead[0].pitch, 81);
    EXPECT_EQ(lead[1].pitch, 84);
    EXPECT_EQ(lead[2].pitch, 88);
    EXPECT_NEAR(lead[0].length, 2 * 0.125 * 0.92, 1e-6) << "held two steps, let go a little early";
    // Bass on the drop's chords VI and VII, above the tonic A2 (45): F3 and G3.
    ASSERT_EQ(bass.size(), 2u);
    EXPECT_EQ(bass[0].pitch, 53);
    EXPECT_EQ(bass[1].pitch, 55);
    // The verse at energy 0 hits softer than the drop at energy 1.
    const auto kickAt = [&](double t) {
        for (const auto& o : map.onsets)
            if (o.kind == music::MusicOnset::Kick && o.time == t) return o.strength;
        return -1.f;
    };
    EXPECT_LT(kickAt(0.0), kickAt(2.0));
    // The chords of each bar, for whoever plays along.
    ASSERT_EQ(map.chords.size(), 3u);
    EXPECT_EQ(map.ChordAt(0.5)->root, 69);
    EXPECT_EQ(map.ChordAt(0.5)->third, 72);
    EXPECT_EQ(map.ChordAt(2.5)->root, 77);
    EXPECT_EQ(map.ChordAt(2.5)->third, 81);
    EXPECT_EQ(map.ChordAt(5.0)->root, 79);
    EXPECT_EQ(map.SectionAt(1.0)->name, "verse");
    EXPECT_EQ(map.SectionAt(99.0)->name, "drop");
}

TEST(MusicMapOf, SwingDelaysTheOffBeatSixteenthsAndTheGridFollowsIt) {
    const music::MusicMap map = music::MapOf(Read(R"({
        "bpm": 120, "bars": 1, "key": "C", "mode": "major", "swing": 0.5,
        "sections": [{"name": "verse", "bars": 1, "chords": [1], "energy": 1,
                      "drums": {"kit": "pop", "hat": "xx"}}]
    })"));
    const std::vector<double> hats = Times(map, music::MusicOnset::Hat);
    ASSERT_EQ(hats.size(), 16u);
    EXPECT_DOUBLE_EQ(hats[0], 0.0);
    EXPECT_DOUBLE_EQ(hats[1], 0.1875) << "half a step late";
    EXPECT_DOUBLE_EQ(hats[2], 0.25);
    struct Case {
        double time;
        int steps;
        double next;
    };
    for (const Case& c : {Case{0.0, 1, 0.0}, Case{0.01, 1, 0.1875}, Case{0.19, 1, 0.25},
                          Case{0.01, 2, 0.25}, Case{0.26, 2, 0.5}, Case{1.9, 2, 2.0}}) {
        SCOPED_TRACE(c.time);
        EXPECT_DOUBLE_EQ(map.NextGridTime(c.time, c.steps), c.next);
    }
}

}  // namespace
