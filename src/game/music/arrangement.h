// Arrange: a score's notes, track by track, as the mixer renders them and as
// MapOf reads them. One track per part and preset (a verse's pluck and a
// drop's pluck are one track; a drop's saw lead is another), so every track
// keeps one instrument, level, pan and echo send for the whole song.
//
// A section's energy (0..1) scales its notes' velocity from 0.55 to 1, so a
// drop is louder than the verse before the master sets the song's loudness.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/mix_render_job.h"
#include "game/music/music_map.h"
#include "game/music/score.h"

namespace music {

struct ArrangedTrack {
    // "bass:sawBass", "drums:house:kick" ...
    std::string name;
    MusicOnset::Kind kind = MusicOnset::Kick;
    // False for the arpeggio, which the map does not list.
    bool mapped = true;
    engine::MixTrack mix;
};

std::vector<ArrangedTrack> Arrange(const Score& score);

// The velocity scale of a section of `energy`.
inline float EnergyScale(float energy) {
    return 0.55f + 0.45f * energy;
}

}  // namespace music
