// Synth: the synthesiser that makes every sound of the game in code (no
// recorded audio ships): oscillators, envelopes, pitch sweeps and notes mixed
// into clips, with a built-in bank of instruments. What the sounds are (the
// songs, the effects) is the game's: it hands the synthesiser notes.
//
// Everything is deterministic: the same notes give the same samples, bit for
// bit (noise comes from a small per-note generator, never from a global one).
// Clips come out mono at kSampleRate unless asked otherwise.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/instrument.h"
#include "engine/audio/note.h"

namespace engine {

class Synth {
  public:
    static constexpr int kSampleRate = 48000;
    // The peak Normalise scales to unless told otherwise.
    static constexpr float kDefaultPeak = 0.8f;
    // Longest clip RenderNotes makes; notes past it are dropped (logged).
    static constexpr float kMaxSeconds = 20.f * 60.f;

    // The built-in instrument bank, for scores that name no bank of their own.
    static constexpr int kBell = 0;
    static constexpr int kPluck = 1;
    static constexpr int kLead = 2;
    static constexpr int kBass = 3;
    static constexpr int kPad = 4;
    static constexpr int kKick = 5;
    static constexpr int kSnare = 6;
    static constexpr int kHat = 7;
    static const std::vector<Instrument>& DefaultInstruments();

    // One sample of a waveform at `phase` (cycles, 0..1). `step` is the phase
    // advance per sample, used to round off the square's and saw's edges so
    // high notes do not alias; `noise` is the generator state for Noise.
    static float Oscillator(Waveform wave, double phase, double step, float pulseWidth,
                            uint32_t& noise);

    // Renders notes into one mono clip as long as the last note (with its
    // release). The mix is not normalised: velocities and gains are kept, so
    // a score's dynamics survive (call Normalise for a fixed peak). Notes with
    // a bad instrument index or non-finite values are skipped with one error.
    // Returns null (logged) for a sample rate outside 8000..192000.
    static AudioClipPtr RenderNotes(const std::vector<Note>& notes, int sampleRate = kSampleRate);
    static AudioClipPtr RenderNotes(const std::vector<Note>& notes, int sampleRate,
                                    const std::vector<Instrument>& bank);
    // Adds one note into a mono buffer (grown as needed). `seed` picks the
    // noise; RenderNotes uses the note's index.
    static void MixNote(std::vector<float>& out, int sampleRate, const Note& note,
                        const Instrument& instrument, uint32_t seed);
    // Scales the clip so its peak is `peak` (a silent clip is left alone).
    static void Normalise(AudioClip& clip, float peak = kDefaultPeak);
};

}  // namespace engine
