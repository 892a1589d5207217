// Synth: the synthesiser that makes every sound of the game in code (no
// recorded audio ships): oscillators, envelopes, pitch sweeps, notes mixed
// into clips, and the eight effect presets.
//
// Everything is deterministic: the same notes give the same samples, bit for
// bit (noise comes from a small per-note generator, never from a global one).
// Clips come out mono at kSampleRate unless asked otherwise.
//
// Effect presets, by effect clip number:
//   0 "pling"   a bright hit: a bell-like high note with a fifth above
//   1 "coin"    a two-note chime, up a fourth
//   2 "click"   a soft, short UI click
//   3 "crash"   a falling low thud under a burst of noise
//   4 "fanfare" a rising major arpeggio that rings out
//   5 "whoosh"  a noise sweep that rises and fades, for a colour change
//   6 "sparkle" a quick cascade of high bell notes
//   7 "tick"    a dry wooden countdown tick
// Each is under a second, peak-normalised to kEffectPeak.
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
    static constexpr int kEffectCount = 8;
    static constexpr float kEffectPeak = 0.8f;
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
    static void Normalise(AudioClip& clip, float peak = kEffectPeak);

    // Effect clip `index` (0..7), made fresh each call. Null (logged) for any
    // other index.
    static AudioClipPtr Effect(int index);
    // "pling", "coin" ... ; nullptr for an unknown index.
    static const char* EffectName(int index);
    // Clips the synthesiser knows by name: "effect0".."effect7" and the
    // effects' own names. Null for any other name (so that a factory may try
    // something else next).
    static AudioClipPtr ClipNamed(std::string_view name);
    // Makes Resources::Load<AudioClip> serve ClipNamed in the current world.
    static void InstallClipFactory();
};

}  // namespace engine
