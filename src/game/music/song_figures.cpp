/*
 * Measures a clip's level, near-full-scale samples and largest jump in one pass over its
 * interleaved samples, then takes the level of each section of the map from its start and end
 * times.
 */
#include "game/music/song_figures.h"

#include <algorithm>
#include <cmath>

namespace music {

double SongFigures::Db(double linear) {
    // The floor of -200 keeps silence away from the logarithm of zero, which is minus infinity.
    return linear > 1e-10 ? 20.0 * std::log10(linear) : -200.0;
}

SongFigures SongFigures::Of(const engine::AudioClip& clip, const MusicMap& map) {
    SongFigures f;
    const int channels = std::max(1, clip.channels);
    const std::vector<float>& s = clip.samples;
    double peak = 0.0, squares = 0.0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double v = std::fabs(double(s[i]));
        peak = std::max(peak, v);
        squares += v * v;
        if (v >= 0.999) ++f.clipped;
        // Channels alternate, so the same channel's previous sample lies `channels` places back;
        // the first frame has none.
        if (i >= size_t(channels))
            f.largestJump = std::max(f.largestJump, std::fabs(double(s[i]) - s[i - channels]));
    }
    f.peakDb = Db(peak);
    f.rmsDb = Db(s.empty() ? 0.0 : std::sqrt(squares / double(s.size())));
    for (const MusicSection& sec : map.sections) {
        // The time is cut to a whole frame before it is multiplied by the channels, so a section
        // never starts between them. One wholly past the clip's end is clamped to nothing and
        // reads -200 dB.
        const size_t from =
            std::min(s.size(), size_t(sec.start * clip.sampleRate) * size_t(channels));
        const size_t to = std::min(s.size(), size_t(sec.end * clip.sampleRate) * size_t(channels));
        double sum = 0.0;
        for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
        f.sectionRmsDb.push_back(Db(to > from ? std::sqrt(sum / double(to - from)) : 0.0));
    }
    return f;
}

}  // namespace music
