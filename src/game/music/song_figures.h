// SongFigures: what a listener can check on a rendered song, measured on its
// samples: the peak and the RMS in dB of full scale, how many samples sit at
// or past full scale, the largest sample-to-sample jump, and the RMS of each
// section (so a drop can be shown louder than its verse). Used by the song
// tests and by bench_song_figures, which prints the per-song table.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "game/music/music_map.h"

namespace music {

struct SongFigures {
    double peakDb = -200.0;
    double rmsDb = -200.0;
    // Samples at or above 0.999 (a clip renders no sample past 1).
    long clipped = 0;
    // The largest |x[i] - x[i-1]| on either channel.
    double largestJump = 0.0;
    // dB RMS of each section of the map, in order.
    std::vector<double> sectionRmsDb;

    static SongFigures Of(const engine::AudioClip& clip, const MusicMap& map);
    static double Db(double linear);
};

}  // namespace music
