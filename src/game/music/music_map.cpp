// MapOf: a score's MusicMap, read off its arrangement.
//
// Sections and their bar chords come from the score itself; onsets come from
// the arranged tracks (the same notes the mixer renders), so the level is
// laid on what is heard. A chord's three notes count as one onset, and the
// onsets are sorted by time, then kind, so equal scores give equal maps.
// The lookups (SectionAt, ChordAt) take the last item that starts at or
// before the time.
#include "game/music/music_map.h"

#include <algorithm>
#include <cmath>

#include "game/music/arrangement.h"
#include "game/music/score.h"

namespace music {
namespace {

// The last element whose start is at or before `time` (the first when none).
template <typename T>
const T* At(const std::vector<T>& items, double time) {
    if (items.empty()) return nullptr;
    auto it = std::upper_bound(items.begin(), items.end(), time,
                               [](double t, const T& item) { return t < item.start; });
    return it == items.begin() ? &items.front() : &*(it - 1);
}

}  // namespace

const MusicSection* MusicMap::SectionAt(double time) const {
    return At(sections, time);
}

const MusicChord* MusicMap::ChordAt(double time) const {
    return At(chords, time);
}

double MusicMap::NextGridTime(double time, int steps) const {
    if (step <= 0.0) return time;
    const int every = std::max(1, steps);
    // Off-beat lines come late by the swing; a line is never before `time`.
    double n = std::floor(time / (step * every));
    for (int tries = 0; tries < 3; ++tries, n += 1.0) {
        const long s = long(n) * every;
        const double at = (double(s) + (s % 2 != 0 ? swing : 0.0)) * step;
        if (at >= time - 1e-9) return at;
    }
    return time;
}

MusicMap MapOf(const Score& score) {
    MusicMap map;
    map.bpm = score.bpm;
    map.beat = 60.0 / score.bpm;
    map.step = score.StepSeconds();
    map.swing = score.swing;
    map.length = score.Seconds();
    double at = 0.0;
    for (const Section& s : score.sections) {
        const double end = at + s.bars * score.BarSeconds();
        map.sections.push_back({s.name, at, end, s.bars, s.energy});
        for (int bar = 0; bar < s.bars; ++bar) {
            const int d = s.chords[size_t(bar) % s.chords.size()];
            const double start = at + bar * score.BarSeconds();
            map.chords.push_back({start, start + score.BarSeconds(), score.Pitch(d, 4),
                                  score.Pitch(d + 2, 4), score.Pitch(d + 4, 4)});
        }
        at = end;
    }
    for (const ArrangedTrack& t : Arrange(score)) {
        if (!t.mapped) continue;
        for (const engine::Note& n : t.mix.notes) {
            MusicOnset o;
            o.time = n.startSeconds;
            o.kind = t.kind;
            o.strength = n.velocity;
            o.length = n.durationSeconds;
            o.pitch = n.frequency > 0.f ? 0 : int(std::lround(n.midiPitch));
            // A chord's three notes are one onset, at its root.
            if (t.kind == MusicOnset::Chord && !map.onsets.empty()) {
                const MusicOnset& last = map.onsets.back();
                if (last.kind == MusicOnset::Chord && std::fabs(last.time - o.time) < 1e-6)
                    continue;
            }
            map.onsets.push_back(o);
        }
    }
    std::stable_sort(map.onsets.begin(), map.onsets.end(),
                     [](const MusicOnset& a, const MusicOnset& b) {
                         if (a.time != b.time) return a.time < b.time;
                         return a.kind < b.kind;
                     });
    return map;
}

}  // namespace music
