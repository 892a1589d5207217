// Score: a song as its composer wrote it in the song's data file — tempo, key,
// mode and swing, the motifs its lead is built from, and an ordered list of
// sections, each with its own chords, energy and per-instrument patterns.
//
// Plain data, read by ScoreReader and turned into notes by Arrange. Time in a
// score is counted in sixteenth-note steps (16 to a 4/4 bar); a rhythm or a
// motif repeats over its section when it is shorter than the section.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace music {

constexpr int kStepsPerBar = 16;

// One step of a rhythm: a hit at `velocity` (0..1), a hold that lengthens the
// note before it, or a rest.
struct RhythmStep {
    enum Kind { Rest, Hit, Hold } kind = Rest;
    float velocity = 0.f;
};
using Rhythm = std::vector<RhythmStep>;

// A pitched part that plays the section's chords: bass, chords or arpeggio.
struct VoicePattern {
    std::string preset;
    int octave = 3;
    Rhythm rhythm;
    // bass: "root" "fifth" "octave" "walk"; chords: "triad" "seventh" "power"
    // "spread"; arpeggio: "up" "down" "updown" "random".
    std::string notes;
    float volume = 1.f;
};

struct DrumPattern {
    // "house" "trap" "breaks" "lofi" "chip" "pop": which kick, snare and hat.
    std::string kit;
    Rhythm kick, snare, hat, open;
    float volume = 1.f;
};

// A motif's note: from `step` for `length` steps, on scale degree `degree`
// (0 the key's tonic in the lead's octave, 7 the octave above in a seven-note
// mode, negative below).
struct MotifNote {
    int step = 0;
    int length = 1;
    int degree = 0;
};

struct Motif {
    std::string name;
    int steps = kStepsPerBar;
    std::vector<MotifNote> notes;
};

// One entry of a lead's phrase: a motif as written or varied, or bars of rest.
struct PhraseItem {
    // Index into Score::motifs; -1 for a rest of `restBars`.
    int motif = -1;
    int restBars = 0;
    // Scale steps up (down when negative).
    int shift = 0;
    // Mirrored around the motif's first note.
    bool invert = false;
    // Notes played back to front (the rhythm kept).
    bool reverse = false;
    // The last note moved to this degree: an answer that comes home.
    std::optional<int> last;
    int octave = 0;
};

struct LeadPattern {
    std::string preset;
    int octave = 5;
    // Cycled over the section.
    std::vector<PhraseItem> phrase;
    float volume = 1.f;
};

struct Section {
    // "intro" "verse" "build" "drop" "break" "outro".
    std::string name;
    int bars = 4;
    // Scale degrees 0..6 (written 1..7 in the file), one chord a bar, cycled.
    std::vector<int> chords;
    float energy = 0.5f;
    std::optional<DrumPattern> drums;
    std::optional<VoicePattern> bass;
    std::optional<VoicePattern> pad;
    std::optional<LeadPattern> lead;
    std::optional<VoicePattern> arp;
};

struct Score {
    int bpm = 120;
    // Semitones above C of the tonic (0..11).
    int key = 0;
    std::string mode = "major";
    // Semitones of the mode's seven degrees above the tonic.
    std::vector<int> scale{0, 2, 4, 5, 7, 9, 11};
    // 0..0.5: how late each off-beat sixteenth comes, as a share of a step.
    float swing = 0.f;
    std::vector<Motif> motifs;
    std::vector<Section> sections;

    int Bars() const {
        int bars = 0;
        for (const Section& s : sections) bars += s.bars;
        return bars;
    }
    double StepSeconds() const { return 60.0 / double(bpm) / 4.0; }
    double BarSeconds() const { return StepSeconds() * kStepsPerBar; }
    double Seconds() const { return BarSeconds() * Bars(); }
    // Seconds from the song's start of step `step` (swing applied).
    double StepTime(long step) const {
        return (double(step) + (step % 2 != 0 ? double(swing) : 0.0)) * StepSeconds();
    }
    // MIDI pitch of scale degree `degree` in `octave` (octave 4 holds middle C).
    int Pitch(int degree, int octave) const {
        const int n = int(scale.size());
        const int wrapped = ((degree % n) + n) % n;
        const int octaves = (degree - wrapped) / n;
        return 12 * (octave + 1 + octaves) + key + scale[size_t(wrapped)];
    }
};

}  // namespace music
