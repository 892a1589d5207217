// The synthesiser's effect presets (see synth.h for what each is for).
//
// Each effect is a few notes on instruments of its own, mixed and normalised.
// Percussive notes are held through their decay with no sustain, so the
// envelope's decay shapes the whole sound and the release only trims the tail.
#include <array>
#include <string>

#include "engine/audio/synth.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {
namespace {

struct Layer {
    Instrument instrument;
    std::vector<Note> notes;
};

Note At(float start, float midi, float held, float velocity = 1.f) {
    Note n;
    n.startSeconds = start;
    n.midiPitch = midi;
    n.durationSeconds = held;
    n.velocity = velocity;
    return n;
}

Note AtHz(float start, float hz, float held, float velocity = 1.f) {
    Note n = At(start, 69.f, held, velocity);
    n.frequency = hz;
    return n;
}

AudioClipPtr Mix(const char* name, const std::vector<Layer>& layers) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = Synth::kSampleRate;
    clip->channels = 1;
    uint32_t seed = 1;
    for (const Layer& layer : layers)
        for (const Note& n : layer.notes)
            Synth::MixNote(clip->samples, clip->sampleRate, n, layer.instrument, seed++);
    Synth::Normalise(*clip, Synth::kEffectPeak);
    return clip;
}

// A bright hit: E6 with a soft B6 over it, ringing out in under half a second.
AudioClipPtr Pling() {
    const Instrument bell{.wave = Waveform::Sine,
                          .envelope = {0.001f, 0.38f, 0.f, 0.04f},
                          .partialRatio = 2.f,
                          .partialGain = 0.35f};
    return Mix("pling", {{bell, {At(0.f, 88.f, 0.38f), At(0.f, 95.f, 0.25f, 0.35f)}}});
}

// Two quick square-wave notes up a fourth, the second held a little.
AudioClipPtr Coin() {
    const Instrument chime{
        .wave = Waveform::Square, .envelope = {0.002f, 0.3f, 0.25f, 0.08f}, .lowPassHz = 5000.f};
    return Mix("coin", {{chime, {At(0.f, 83.f, 0.075f), At(0.075f, 88.f, 0.32f)}}});
}

// A soft tap: a falling triangle blip with a breath of noise.
AudioClipPtr Click() {
    const Instrument blip{.wave = Waveform::Triangle,
                          .envelope = {0.001f, 0.03f, 0.f, 0.005f},
                          .sweepSemitones = -7.f,
                          .sweepSeconds = 0.02f};
    const Instrument breath{.wave = Waveform::Noise, .envelope = {0.0005f, 0.012f, 0.f, 0.003f}};
    return Mix("click",
               {{blip, {AtHz(0.f, 1400.f, 0.031f)}}, {breath, {AtHz(0.f, 3000.f, 0.0125f, 0.3f)}}});
}

// A low body that drops away under a noise burst that darkens as it fades.
AudioClipPtr Crash() {
    const Instrument body{.wave = Waveform::Sine,
                          .envelope = {0.002f, 0.5f, 0.f, 0.05f},
                          .sweepSemitones = -19.f,
                          .sweepSeconds = 0.4f};
    const Instrument grit{.wave = Waveform::Square,
                          .envelope = {0.002f, 0.25f, 0.f, 0.05f},
                          .gain = 0.25f,
                          .sweepSemitones = -12.f,
                          .sweepSeconds = 0.25f,
                          .lowPassHz = 400.f};
    const Instrument burst{.wave = Waveform::Noise,
                           .envelope = {0.001f, 0.4f, 0.f, 0.05f},
                           .sweepSemitones = -24.f,
                           .sweepSeconds = 0.4f};
    return Mix("crash", {{body, {At(0.f, 43.f, 0.502f)}},
                         {grit, {At(0.f, 31.f, 0.252f)}},
                         {burst, {AtHz(0.f, 1800.f, 0.401f, 0.9f)}}});
}

// C major up to the octave, the top note held with a little vibrato; a
// triangle an octave below gives it body.
AudioClipPtr Fanfare() {
    const Instrument brass{.wave = Waveform::Square,
                           .envelope = {0.006f, 0.08f, 0.7f, 0.15f},
                           .lowPassHz = 4000.f,
                           .vibratoHz = 6.f,
                           .vibratoSemitones = 0.1f};
    const Instrument body{.wave = Waveform::Triangle, .envelope = {0.006f, 0.08f, 0.7f, 0.15f}};
    std::vector<Note> top, low;
    const std::array<float, 4> pitches{72.f, 76.f, 79.f, 84.f};
    for (size_t i = 0; i < pitches.size(); ++i) {
        const float start = 0.09f * float(i);
        const float held = i + 1 == pitches.size() ? 0.3f : 0.08f;
        top.push_back(At(start, pitches[i], held));
        low.push_back(At(start, pitches[i] - 12.f, held, 0.5f));
    }
    return Mix("fanfare", {{brass, top}, {body, low}});
}

// Noise whose brightness rises three octaves, with a faint rising tone.
AudioClipPtr Whoosh() {
    const Instrument air{.wave = Waveform::Noise,
                         .envelope = {0.2f, 0.25f, 0.f, 0.05f},
                         .sweepSemitones = 36.f,
                         .sweepSeconds = 0.45f};
    const Instrument tone{.wave = Waveform::Sine,
                          .envelope = {0.2f, 0.25f, 0.f, 0.05f},
                          .sweepSemitones = 24.f,
                          .sweepSeconds = 0.45f};
    return Mix("whoosh",
               {{air, {AtHz(0.f, 250.f, 0.45f)}}, {tone, {AtHz(0.f, 300.f, 0.45f, 0.25f)}}});
}

// A falling-away cascade of high bell notes on a C major chord.
AudioClipPtr Sparkle() {
    const Instrument bell{.wave = Waveform::Sine,
                          .envelope = {0.001f, 0.18f, 0.f, 0.03f},
                          .partialRatio = 3.f,
                          .partialGain = 0.25f};
    std::vector<Note> notes;
    const std::array<float, 5> pitches{96.f, 100.f, 103.f, 108.f, 103.f};
    const std::array<float, 5> velocities{1.f, 0.85f, 0.8f, 0.75f, 0.5f};
    for (size_t i = 0; i < pitches.size(); ++i)
        notes.push_back(At(0.045f * float(i), pitches[i], 0.181f, velocities[i]));
    return Mix("sparkle", {{bell, notes}});
}

// A woodblock: a short sine with the inharmonic partial of a struck block.
AudioClipPtr Tick() {
    const Instrument block{.wave = Waveform::Sine,
                           .envelope = {0.0005f, 0.045f, 0.f, 0.005f},
                           .partialRatio = 2.76f,
                           .partialGain = 0.5f};
    const Instrument knock{.wave = Waveform::Noise, .envelope = {0.0005f, 0.01f, 0.f, 0.003f}};
    return Mix("tick", {{block, {AtHz(0.f, 1100.f, 0.0455f)}},
                        {knock, {AtHz(0.f, 5000.f, 0.0105f, 0.25f)}}});
}

constexpr std::array<const char*, Synth::kEffectCount> kNames{
    "pling", "coin", "click", "crash", "fanfare", "whoosh", "sparkle", "tick"};

}  // namespace

const char* Synth::EffectName(int index) {
    return index >= 0 && index < kEffectCount ? kNames[size_t(index)] : nullptr;
}

AudioClipPtr Synth::Effect(int index) {
    switch (index) {
        case 0:
            return Pling();
        case 1:
            return Coin();
        case 2:
            return Click();
        case 3:
            return Crash();
        case 4:
            return Fanfare();
        case 5:
            return Whoosh();
        case 6:
            return Sparkle();
        case 7:
            return Tick();
        default:
            Log::Error("There is no effect clip " + std::to_string(index) +
                       "; effects are numbered 0 to " + std::to_string(kEffectCount - 1));
            return nullptr;
    }
}

AudioClipPtr Synth::ClipNamed(std::string_view name) {
    for (int i = 0; i < kEffectCount; ++i)
        if (name == kNames[size_t(i)] || name == "effect" + std::to_string(i)) return Effect(i);
    return nullptr;
}

void Synth::InstallClipFactory() {
    Resources::SetFactory<AudioClip>([](std::string_view name) { return ClipNamed(name); });
}

}  // namespace engine
