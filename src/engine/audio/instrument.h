// Instrument: how the synthesiser voices a note — an oscillator, an ADSR
// envelope, and a few colourings (pitch sweep, an extra partial, a low-pass,
// vibrato). Plain data; the synthesiser's bank and the game's song files
// describe their sounds with it.
#pragma once

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// Attack, decay, sustain, release. Times in seconds, sustain a level 0..1.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.1f;

    // Level 0..1 at `t` seconds after note-on, for a key held `held` seconds.
    // Decay and release bend (ease out) the way struck and plucked sounds die.
    float Level(float t, float held) const {
        if (t < held) return HeldLevel(t);
        if (release <= 0.f) return 0.f;
        return HeldLevel(held) * EaseOut((t - held) / release);
    }
    // How long the note sounds in all.
    float Length(float held) const { return held + release; }

  private:
    // Inline: the synthesiser asks for a level every sample.
    float HeldLevel(float x) const {
        if (x < 0.f) return 0.f;
        if (x < attack) return x / attack;
        x -= attack > 0.f ? attack : 0.f;
        if (x < decay) return sustain + (1.f - sustain) * EaseOut(x / decay);
        return sustain;
    }
    // 1 → 0 with a soft tail: falls fast at first, like a struck string.
    static float EaseOut(float x) {
        const float r = 1.f - (x < 0.f ? 0.f : x > 1.f ? 1.f : x);
        return r * r;
    }
};

struct Instrument {
    Waveform wave = Waveform::Sine;
    Envelope envelope;
    float gain = 1.f;
    // Pitch glides by this many semitones (negative: down) over sweepSeconds
    // after note-on (0 s: over the whole note), then holds.
    float sweepSemitones = 0.f;
    float sweepSeconds = 0.f;
    // A sine partial at partialRatio × the note's frequency, partialGain loud:
    // bells and chimes (0 ratio: none).
    float partialRatio = 0.f;
    float partialGain = 0.f;
    // Duty cycle of the square wave.
    float pulseWidth = 0.5f;
    // One-pole low-pass cutoff in Hz (0: none). For noise the cutoff is the
    // note's own (swept) frequency, so a noise note's "pitch" is its colour.
    float lowPassHz = 0.f;
    float vibratoHz = 0.f;
    float vibratoSemitones = 0.f;
};

}  // namespace engine
