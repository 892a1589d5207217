// Arrange's Builder (the track model is in arrangement.h).
//
// A section is laid part by part: drums from their step rows, bass, pad and
// arpeggio from the section's voice patterns over its chords, the lead from
// its motifs (a motif takes whole bars, and may be mirrored or shifted by its
// phrase). Every part finds or makes its track by name, so a part that
// recurs across sections keeps one instrument. A note's length is its steps
// times kGate, so a repeated note is heard as two.
#include "game/music/arrangement.h"

#include <algorithm>
#include <cstdint>

#include "game/music/instrument_presets.h"

namespace music {
namespace {

// Sustained parts let go a little before the next step so that repeated notes
// are heard as repeats.
constexpr double kGate = 0.92;

// Each part method appends its notes to tracks_ and can be called again for later sections. The
// score is held by reference and must outlive the Builder.
class Builder {
  public:
    explicit Builder(const Score& score) : score_(score) {}

    // The track for `name`, made from `preset` the first time.
    engine::MixTrack& Track(const std::string& name, const Preset& preset, MusicOnset::Kind kind,
                            bool mapped) {
        // A track found by name keeps the instrument, kind and mapped flag of its first call; the
        // arguments of later calls are ignored. The callers' prefixes, such as bass: and pad:,
        // keep two parts with one preset apart.
        for (ArrangedTrack& t : tracks_)
            if (t.name == name) return t.mix;
        ArrangedTrack t;
        t.name = name;
        t.kind = kind;
        t.mapped = mapped;
        t.mix.instrument = preset.instrument;
        t.mix.volume = preset.volume;
        t.mix.pan = preset.pan;
        t.mix.send = preset.send;
        tracks_.push_back(std::move(t));
        // The reference points into a vector, so it is valid only until another call adds a track.
        // Each caller finishes its notes before asking for the next one.
        return tracks_.back().mix;
    }

    // Steps count from the start of the song. The length is the difference of two StepTime
    // results, so it follows the score's own timing: a note from 1.0 to 1.5 s sounds for 0.46 s at
    // the default gate.
    void Add(engine::MixTrack& track, long step, long steps, float pitch, float hz, float velocity,
             double gate = kGate) {
        engine::Note n;
        const double start = score_.StepTime(step);
        const double end = score_.StepTime(step + steps);
        n.startSeconds = float(start);
        n.durationSeconds = float((end - start) * gate);
        n.midiPitch = pitch;
        n.frequency = hz;
        n.velocity = std::clamp(velocity, 0.f, 1.f);
        track.notes.push_back(n);
    }

    // Calls `hit(localStep, lengthInSteps, velocity)` for every hit of
    // `rhythm` over a section of `bars`, its holds counted into the length.
    template <typename F>
    static void Hits(const Rhythm& rhythm, int bars, F hit) {
        const int steps = bars * kStepsPerBar;
        for (int s = 0; s < steps; ++s) {
            // The pattern repeats by modulo until the section is full, so it must not be empty.
            const RhythmStep& r = rhythm[size_t(s) % rhythm.size()];
            if (r.kind != RhythmStep::Hit) continue;
            int length = 1;
            // Holds are followed across the pattern's wrap, so a pattern that begins with holds
            // lengthens a hit at its end, but never past the section. A hit and two holds give
            // length 3; a hold with no hit before it in the section makes no sound.
            while (s + length < steps &&
                   rhythm[size_t(s + length) % rhythm.size()].kind == RhythmStep::Hold)
                ++length;
            hit(s, length, r.velocity);
        }
    }

    void Drums(const DrumPattern& d, long first, int bars, float scale) {
        // The kit is dereferenced without a test, so d.kit must name one that InstrumentPresets
        // knows.
        const DrumKit& kit = *InstrumentPresets::Kit(d.kit);
        struct Row {
            const Rhythm& rhythm;
            const DrumVoice& voice;
            const char* name;
            MusicOnset::Kind kind;
        };
        const Row rows[] = {{d.kick, kit.kick, "kick", MusicOnset::Kick},
                            {d.snare, kit.snare, "snare", MusicOnset::Snare},
                            {d.hat, kit.hat, "hat", MusicOnset::Hat},
                            {d.open, kit.open, "open", MusicOnset::Hat}};
        for (const Row& row : rows) {
            // Skipping an empty row avoids a modulo by zero in Hits and a track without notes.
            if (row.rhythm.empty()) continue;
            engine::MixTrack& track =
                Track("drums:" + d.kit + ":" + row.name, row.voice.preset, row.kind, true);
            Hits(row.rhythm, bars, [&](int s, int, float v) {
                engine::Note n;
                n.startSeconds = float(score_.StepTime(first + s));
                // A drum sounds for its voice's own time; the length that Hits counted is ignored.
                n.durationSeconds = row.voice.held;
                n.frequency = row.voice.hz;
                n.velocity = std::clamp(v * d.volume * scale, 0.f, 1.f);
                track.notes.push_back(n);
            });
        }
    }

    // One chord lasts one bar and the list starts over when it runs out: with three chords, the
    // fourth bar takes the first again. The list must not be empty.
    int ChordAt(const Section& sec, long localStep) const {
        return sec.chords[size_t(localStep / kStepsPerBar) % sec.chords.size()];
    }

    void Bass(const Section& sec, const VoicePattern& v, long first, float scale) {
        engine::MixTrack& track =
            Track("bass:" + v.preset, *InstrumentPresets::Find(v.preset, PresetPart::Bass),
                  MusicOnset::Bass, true);
        int count = 0;
        Hits(v.rhythm, sec.bars, [&](int s, int length, float vel) {
            const int d = ChordAt(sec, s);
            int degree = d;
            // i counts hits, not steps, and starts at 0 in each section, so the pattern follows
            // the rhythm however it is spaced.
            const int i = count++;
            if (v.notes == "fifth") degree = d + (i % 2 ? 4 : 0);
            if (v.notes == "octave") degree = d + (i % 2 ? 7 : 0);
            static constexpr int kWalk[] = {0, 2, 4, 2};
            // Offsets are added to the chord's degree: on chord 3, walk plays 3, 5, 7, 5 and
            // starts over. A pattern that matches none of these names stays on the chord's degree.
            if (v.notes == "walk") degree = d + kWalk[i % 4];
            Add(track, first + s, length, float(score_.Pitch(degree, v.octave)), 0.f,
                vel * v.volume * scale);
        });
    }

    void Pad(const Section& sec, const VoicePattern& v, long first, float scale) {
        engine::MixTrack& track =
            Track("pad:" + v.preset, *InstrumentPresets::Find(v.preset, PresetPart::Pad),
                  MusicOnset::Chord, true);
        // The shape holds offsets from the chord's degree, one note each at every hit: on chord 3
        // the default gives 3, 5, 7 and seventh adds 9. A name not listed here keeps the default.
        std::vector<int> shape{0, 2, 4};
        if (v.notes == "seventh") shape = {0, 2, 4, 6};
        if (v.notes == "power") shape = {0, 4, 7};
        if (v.notes == "spread") shape = {0, 4, 9};
        Hits(v.rhythm, sec.bars, [&](int s, int length, float vel) {
            const int d = ChordAt(sec, s);
            for (int offset : shape)
                Add(track, first + s, length, float(score_.Pitch(d + offset, v.octave)), 0.f,
                    vel * v.volume * scale);
        });
    }

    void Arp(const Section& sec, const VoicePattern& v, long first, float scale, uint32_t salt) {
        // Of the parts laid here, this is the only one whose track is marked as not mapped.
        engine::MixTrack& track =
            Track("arp:" + v.preset, *InstrumentPresets::Find(v.preset, PresetPart::Arp),
                  MusicOnset::Chord, false);
        static constexpr int kTones[] = {0, 2, 4, 7, 9, 11};
        // The way down leaves out both end tones, so neither is struck twice in a row when the ten
        // entries start over.
        static constexpr int kUpDown[] = {0, 1, 2, 3, 4, 5, 4, 3, 2, 1};
        int count = 0;
        Hits(v.rhythm, sec.bars, [&](int s, int length, float vel) {
            const int i = count++;
            int tone = kTones[i % 6];
            if (v.notes == "down") tone = kTones[5 - i % 6];
            if (v.notes == "updown") tone = kTones[kUpDown[i % 10]];
            if (v.notes == "random") {
                // The choice is a hash of the hit's number and the section's salt, not a random
                // generator, so the same score always gives the same notes. Unsigned arithmetic
                // makes the overflow well defined.
                uint32_t h = (uint32_t(i) + 1u) * 2654435761u ^ salt * 40503u;
                h ^= h >> 15;
                tone = kTones[h % 6];
            }
            Add(track, first + s, length, float(score_.Pitch(ChordAt(sec, s) + tone, v.octave)),
                0.f, vel * v.volume * scale);
        });
    }

    void Lead(const Section& sec, const LeadPattern& l, long first, float scale) {
        engine::MixTrack& track =
            Track("lead:" + l.preset, *InstrumentPresets::Find(l.preset, PresetPart::Lead),
                  MusicOnset::Lead, true);
        const long end = long(sec.bars) * kStepsPerBar;
        long at = 0;
        // The phrase repeats until the section is full, so it must not be empty and every entry
        // has to move `at` forward: a rest needs at least one bar and a motif at least one step,
        // or the loop would not end.
        for (size_t item = 0; at < end; ++item) {
            const PhraseItem& p = l.phrase[item % l.phrase.size()];
            if (p.motif < 0) {
                at += long(p.restBars) * kStepsPerBar;
                continue;
            }
            const Motif& m = score_.motifs[size_t(p.motif)];
            std::vector<int> degrees;
            for (const MotifNote& n : m.notes) degrees.push_back(n.degree);
            // Notes are mirrored around the first one: 2, 4, 5 becomes 2, 0, -1. The pivot is the
            // motif's unshifted degree, so the shift has to wait until after this.
            if (p.invert)
                for (int& d : degrees) d = 2 * m.notes.front().degree - d;
            // Only the degrees turn round; steps and lengths are read from the motif as they
            // stand, so the rhythm stays the same.
            if (p.reverse) std::reverse(degrees.begin(), degrees.end());
            for (int& d : degrees) d += p.shift;
            // `last` is a degree of its own, set after the shift so that it is not moved. Notes 0,
            // 2, 4, inverted, reversed and shifted by 1, give -3, -1, 1; a last of 0 makes that
            // -3, -1, 0.
            if (p.last) degrees.back() = *p.last;
            for (size_t k = 0; k < m.notes.size(); ++k) {
                const MotifNote& n = m.notes[k];
                // Stopping at the first note past the end relies on the motif's notes being in
                // step order. The next line trims a note that starts in time but would ring past
                // the section.
                if (at + n.step >= end) break;
                const long length = std::min<long>(n.length, end - at - n.step);
                Add(track, first + at + n.step, length,
                    float(score_.Pitch(degrees[k], l.octave + p.octave)), 0.f, l.volume * scale);
            }
            // A motif takes whole bars.
            at += long((m.steps + kStepsPerBar - 1) / kStepsPerBar) * kStepsPerBar;
        }
    }

    // The tracks are moved out, so this has to be the last call on the Builder.
    std::vector<ArrangedTrack> Take() { return std::move(tracks_); }

  private:
    const Score& score_;
    std::vector<ArrangedTrack> tracks_;
};

}  // namespace

std::vector<ArrangedTrack> Arrange(const Score& score) {
    Builder b(score);
    long first = 0;
    uint32_t salt = 1;
    for (const Section& sec : score.sections) {
        // One factor scales every part of the section, so its energy changes the loudness without
        // altering the balance between parts.
        const float scale = EnergyScale(sec.energy);
        if (sec.drums) b.Drums(*sec.drums, first, sec.bars, scale);
        if (sec.bass) b.Bass(sec, *sec.bass, first, scale);
        if (sec.pad) b.Pad(sec, *sec.pad, first, scale);
        if (sec.arp) b.Arp(sec, *sec.arp, first, scale, salt);
        if (sec.lead) b.Lead(sec, *sec.lead, first, scale);
        // `first` is the section's opening step in the whole song; the parts add their local steps
        // to it.
        first += long(sec.bars) * kStepsPerBar;
        // The salt rises for every section, with or without an arpeggio, so giving one section an
        // arpeggio leaves the random notes of the others as they were.
        ++salt;
    }
    return b.Take();
}

}  // namespace music
