// The level generator on small scores written here: content lands on the
// onsets it is made from, planes at section boundaries bring the section's
// speed, fairness rules hold, the same score gives the same level, and every
// level it lays out passes the winnability check. And the shipped charts are
// what the level command makes of the shipped songs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "game/levels/level_check.h"
#include "game/levels/level_files.h"
#include "game/levels/level_generator.h"

namespace {

using music::MusicMap;
using music::MusicOnset;
using music::MusicSection;

// A score of `sections` (name, bars, energy) at `bpm` with a kick on every
// beat, a snare on two and four, and lead notes from `lead` (time in beats,
// length in beats) repeated every bar.
MusicMap Score(double bpm, std::vector<std::pair<int, float>> sections,
               std::vector<std::pair<double, double>> lead = {}) {
    MusicMap m;
    m.bpm = bpm;
    // Seconds per beat, the unit every time below is built from: at 120 bpm a beat is 0.5 s and a
    // bar of four beats 2 s, so 16 bars last 32 s.
    m.beat = 60.0 / bpm;
    int bar = 0;
    for (auto [bars, energy] : sections) {
        // The bar count runs on across sections, so each one starts exactly where the last ended.
        // At 128 bpm two sections of 8 bars span 0 to 15 s and 15 to 30 s.
        m.sections.push_back({"part", bar * 4 * m.beat, (bar + bars) * 4 * m.beat, bars, energy});
        for (int b = bar; b < bar + bars; ++b) {
            for (int k = 0; k < 4; ++k) {
                const double t = (b * 4 + k) * m.beat;
                m.onsets.push_back({t, MusicOnset::Kick, 0.9f * energy, 0.1, 0});
                if (k % 2) m.onsets.push_back({t, MusicOnset::Snare, 0.7f * energy, 0.1, 0});
            }
            // Reset in each bar, so the lead figure repeats at the same pitches. The increment
            // comes before the value is used: the first note is 62, the next 64.
            int pitch = 60;
            for (auto [at, len] : lead)
                m.onsets.push_back(
                    {(b * 4 + at) * m.beat, MusicOnset::Lead, 0.8f, len * m.beat, pitch += 2});
        }
        bar += bars;
    }
    m.length = bar * 4 * m.beat;
    // A bar's lead notes are added after all its drums, so a note on beat 0.5 sits behind the kick
    // of beat 3 until this sort. A stable sort also keeps the kick ahead of the snare where both
    // share a time.
    std::stable_sort(m.onsets.begin(), m.onsets.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    return m;
}

// The seed and starting speed are fixed, so two plans from here differ only in `place`, and a
// difference between their levels comes from it.
LevelPlan Plan(int place = 1) {
    LevelPlan p;
    p.name = "small";
    p.place = place;
    p.speed = 16;
    p.startColour = ChartColour::Blue;
    p.seed = 7;
    return p;
}

// The 2 ms of slack is for rounding: callers pass a time worked back from a road position, which
// seldom equals the onset's time exactly.
bool NearOnset(const MusicMap& m, double t, MusicOnset::Kind kind) {
    for (const MusicOnset& o : m.onsets)
        if (o.kind == kind && std::abs(o.time - t) < 0.002) return true;
    return false;
}

TEST(LevelGenerator, PlacesContentOnTheScoresOnsets) {
    struct Case {
        const char* name;
        MusicMap map;
        int place;
    };
    // The lead times are in beats, so the tempo sets how tight they are: at 140 bpm the two notes
    // of the fast run are 0.107 s apart, and at 100 bpm the held note lasts 1.2 s.
    const Case cases[] = {
        {"kick and snare only, one loud section", Score(120, {{16, 0.9f}}), 1},
        {"a quiet verse and a loud drop", Score(128, {{8, 0.3f}, {8, 1.f}}), 2},
        {"a fast lead run in a lively section",
         Score(140, {{8, 0.4f}, {8, 0.7f}}, {{0.5, 0.25}, {0.75, 0.25}}), 3},
        {"held notes", Score(100, {{8, 0.6f}, {8, 0.8f}}, {{1.0, 2.0}}), 2},
        {"a slow song, first in the list", Score(90, {{12, 0.5f}, {12, 0.8f}}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Chart chart = LevelGenerator::Generate(c.map, Plan(c.place));
        // Spawns are stored by distance, onsets by time. The timeline converts between them with
        // the chart's speed changes counted in, so content after a plane is still compared at the
        // right moment.
        const LevelCheck::Timeline road = LevelCheck::Walk(chart);
        int groups = 0;
        for (const ChartSpawn& s : chart.spawns) {
            const double t = road.TimeAt(s.z);
            if (s.kind == ChartSpawn::Kind::BallGroup) {
                ++groups;
                EXPECT_TRUE(NearOnset(c.map, t, MusicOnset::Kick) ||
                            NearOnset(c.map, t, MusicOnset::Snare) ||
                            NearOnset(c.map, t, MusicOnset::Lead))
                    << "a group at " << t << " s stands on no onset";
            } else if (s.kind == ChartSpawn::Kind::MovingBall) {
                EXPECT_TRUE(NearOnset(c.map, t, MusicOnset::Lead))
                    << "a moving ball at " << t << " s on no note";
            } else if (s.kind == ChartSpawn::Kind::Coin && !s.hasSpeed) {
                // Coins that carry a speed are exempt from the note check.
                EXPECT_TRUE(NearOnset(c.map, t, MusicOnset::Lead))
                    << "a coin at " << t << " s on no note";
            }
        }
        // The checks in the loop above would pass on an empty chart, so a minimum of content is
        // required too.
        EXPECT_GT(groups, 8);
        // Planes at the section boundaries, the road quiet after each.
        ASSERT_EQ(chart.planes.size(), c.map.sections.size() - 1);
        for (size_t i = 0; i < chart.planes.size(); ++i) {
            // A plane acts from its first touch, `kPlaneReach` ahead of its own position, so that
            // point is the one that must meet the boundary. Plane i opens section i + 1, as the
            // first section needs none.
            const double at = road.TimeAt(chart.planes[i].z - LevelCheck::kPlaneReach);
            EXPECT_NEAR(at, c.map.sections[i + 1].start, 0.002);
            for (const ChartSpawn& s : chart.spawns) {
                const double t = road.TimeAt(s.z);
                // Both ends are exclusive: content exactly at the touch, or exactly when the quiet
                // time runs out, is allowed.
                EXPECT_FALSE(t > at && t < at + LevelGenerator::kPlaneQuiet)
                    << "content " << t - at << " s after a plane";
            }
        }
        // The finish after the last section's content, before the music ends.
        EXPECT_LT(road.TimeAt(chart.finish), c.map.length);
        for (const std::string& p : LevelCheck::Problems(chart)) ADD_FAILURE() << p;
    }
}

TEST(LevelGenerator, ALouderSectionAndASongFurtherDownTheListRunFaster) {
    const MusicMap m = Score(128, {{8, 0.3f}, {8, 1.f}, {8, 0.5f}});
    const Chart early = LevelGenerator::Generate(m, Plan(1));
    const Chart late = LevelGenerator::Generate(m, Plan(5));
    // Plane 0 leads into the section of energy 1 and plane 1 into the one of 0.5. The count is
    // asserted first because the lines below index both.
    ASSERT_EQ(early.planes.size(), 2u);
    EXPECT_GT(early.planes[0].speed, early.planes[1].speed)
        << "the drop is faster than what follows";
    EXPECT_GT(early.planes[0].speed, early.speed) << "the drop is faster than the verse";
    EXPECT_GT(late.planes[0].speed, early.planes[0].speed);
    EXPECT_GE(late.spawns.size(), early.spawns.size());
    // In the loudest section of a song past the first: a burst, then a pad.
    ASSERT_EQ(early.speedPads.size(), 1u);
    const auto burst = std::find_if(
        early.spawns.begin(), early.spawns.end(),
        [](const ChartSpawn& s) { return s.hasSpeed && s.speed == LevelGenerator::kBurstSpeed; });
    ASSERT_NE(burst, early.spawns.end());
    EXPECT_GT(early.speedPads[0].z, burst->z);
    EXPECT_LT(early.speedPads[0].speed, LevelGenerator::kBurstSpeed);
}

// Levels are compared as their full file text, so a difference in any written value counts. The
// second half changes nothing but the seed, from 7 to 8, to show that it does shape the level.
TEST(LevelGenerator, TheSameScoreAndSeedGiveTheSameLevel) {
    const MusicMap m = Score(132, {{8, 0.4f}, {8, 0.9f}}, {{0.5, 0.25}, {0.75, 0.25}, {2.0, 1.5}});
    EXPECT_EQ(LevelFiles::Text(LevelGenerator::Generate(m, Plan(2))),
              LevelFiles::Text(LevelGenerator::Generate(m, Plan(2))));
    LevelPlan other = Plan(2);
    other.seed = 8;
    EXPECT_NE(LevelFiles::Text(LevelGenerator::Generate(m, Plan(2))),
              LevelFiles::Text(LevelGenerator::Generate(m, other)));
}

TEST(LevelFiles, TheShippedChartsAreWhatTheLevelCommandMakes) {
    std::vector<LevelFiles::File> files;
    std::string error;
    ASSERT_TRUE(LevelFiles::Make(files, error)) << error;
    for (const LevelFiles::File& f : files) {
        // Read as binary so that line endings are compared as they are on disk. A file that cannot
        // be opened reads as empty text and is reported by the same comparison.
        std::ifstream in(engine::Resources::DataDirectory() / f.path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), f.text) << f.path << " is out of date: run chroma_charts --write";
    }
    // The hand-made level is listed, not written.
    EXPECT_EQ(std::count_if(files.begin(), files.end(),
                            [](const auto& f) { return f.path == "charts/test.json"; }),
              0);
}

TEST(LevelFiles, ABrokenSongNamesItsFile) {
    std::string error;
    EXPECT_FALSE(
        LevelFiles::SongMap(nlohmann::json::parse(R"({"songName": "x"})"), "songs/x.json", error));
    EXPECT_NE(error.find("songs/x.json: song: missing"), std::string::npos) << error;
    EXPECT_FALSE(LevelFiles::SongMap(nlohmann::json::parse(R"({"song": {"bpm": 0, "bars": 4}})"),
                                     "songs/y.json", error));
    // `error` still exists from the first call, but that message names x.json, so only a message
    // from the second call can match here.
    EXPECT_NE(error.find("songs/y.json"), std::string::npos) << error;
}

}  // namespace
