// MusicMap: where a song's musical events fall, as plain data, for whoever
// lays things out in time with the music (the level generator, the hit
// sounds). It is read off the composed score, not off the rendered sound, so
// every onset is exact: the same arrangement the synthesiser plays.
//
// Times are seconds from the song's start (swing already applied). Sections
// tile the song in order; onsets are sorted by time (ties keep the kind order).
#pragma once

#include <string>
#include <vector>

namespace music {

struct Score;

struct MusicOnset {
    double time = 0.0;
    enum Kind { Kick, Snare, Hat, Lead, Bass, Chord } kind = Kick;
    // 0..1: the note's velocity times its section's energy, so a drop's kick
    // is stronger than a verse's.
    float strength = 0.f;
    // How long the note is held, in seconds (drums: their short hit).
    double length = 0.0;
    // MIDI pitch (69 is A4); for a Chord the chord's root; drums: 0.
    int pitch = 0;
};

struct MusicSection {
    // The score's name for it: "intro", "verse", "build", "drop", "break", "outro".
    std::string name;
    double start = 0.0;
    double end = 0.0;
    int bars = 0;
    // 0..1, as written in the score.
    float energy = 0.f;
};

// The chord of one bar, as MIDI pitches around middle C.
struct MusicChord {
    double start = 0.0;
    double end = 0.0;
    int root = 60;
    int third = 64;
    int fifth = 67;
};

struct MusicMap {
    double bpm = 120.0;
    // Seconds per beat (60 / bpm).
    double beat = 0.5;
    // Seconds from the first bar to the end of the last (the rendered clip
    // adds the last notes' release after this).
    double length = 0.0;
    std::vector<MusicSection> sections;
    std::vector<MusicOnset> onsets;
    std::vector<MusicChord> chords;
    // Seconds of a sixteenth note, and how late the off-beat sixteenths come
    // (a share of a step: the score's swing).
    double step = 0.125;
    double swing = 0.0;

    // The section sounding at `time` (the last one past the end, the first
    // before the start); nullptr only when there are no sections.
    const MusicSection* SectionAt(double time) const;
    // The chord sounding at `time` (as SectionAt); nullptr when there are none.
    const MusicChord* ChordAt(double time) const;
    // The first grid line at or after `time`, the grid being every `steps`
    // sixteenths from the song's start (2: eighths), swing included.
    double NextGridTime(double time, int steps) const;
};

MusicMap MapOf(const Score& score);

}  // namespace music
