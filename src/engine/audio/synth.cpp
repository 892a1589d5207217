// The synthesiser's core: oscillators and note rendering.
//
// A note is rendered sample by sample: the pitch (with sweep and vibrato)
// drives a phase accumulator, the oscillator turns phase into a sample, an
// optional partial and low-pass colour it, and the envelope shapes it. Square
// and saw edges are rounded with PolyBLEP, which keeps high notes from
// aliasing into a whine at no real cost. Notes simply add into the mix.
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The step-shaped error of a naive edge at phase 0, for one sample around it.
double PolyBlep(double t, double dt) {
    if (dt <= 0.0) return 0.0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// sin(2π·phase) for phase in [0, 1), from a quarter-wave polynomial: within
// 4e-6 of the library sine (far below what a 16-bit output can show) and
// several times cheaper, which matters when a whole song is synthesised.
double SinCycle(double phase) {
    double q = phase < 0.5 ? phase : phase - 1.0;  // -0.5 .. 0.5
    if (q > 0.25) q = 0.5 - q;
    if (q < -0.25) q = -0.5 - q;
    const double x = kTwoPi * q;
    const double x2 = x * x;
    return x * (1.0 + x2 * (-1.0 / 6.0 +
                            x2 * (1.0 / 120.0 + x2 * (-1.0 / 5040.0 + x2 * (1.0 / 362880.0)))));
}

double Wrap(double phase) {
    return phase >= 1.0 ? phase - 1.0 : phase;
}

uint32_t NextNoise(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

float OnePoleCoefficient(double cutoffHz, int sampleRate) {
    const double fc = std::clamp(cutoffHz, 1.0, 0.45 * sampleRate);
    return float(1.0 - std::exp(-kTwoPi * fc / sampleRate));
}

bool Finite(const Note& n) {
    return std::isfinite(n.startSeconds) && std::isfinite(n.durationSeconds) &&
           std::isfinite(n.midiPitch) && std::isfinite(n.frequency) && std::isfinite(n.velocity);
}

}  // namespace

const std::vector<Instrument>& Synth::DefaultInstruments() {
    static const std::vector<Instrument> bank = [] {
        std::vector<Instrument> b(8);
        b[kBell] = {.wave = Waveform::Sine,
                    .envelope = {0.002f, 0.6f, 0.f, 0.2f},
                    .gain = 0.6f,
                    .partialRatio = 3.f,
                    .partialGain = 0.2f};
        b[kPluck] = {.wave = Waveform::Triangle,
                     .envelope = {0.002f, 0.25f, 0.f, 0.08f},
                     .gain = 0.7f,
                     .partialRatio = 2.f,
                     .partialGain = 0.25f};
        b[kLead] = {.wave = Waveform::Square,
                    .envelope = {0.01f, 0.1f, 0.6f, 0.12f},
                    .gain = 0.3f,
                    .lowPassHz = 3500.f,
                    .vibratoHz = 5.f,
                    .vibratoSemitones = 0.12f};
        b[kBass] = {.wave = Waveform::Saw,
                    .envelope = {0.005f, 0.15f, 0.5f, 0.08f},
                    .gain = 0.5f,
                    .lowPassHz = 900.f};
        b[kPad] = {.wave = Waveform::Saw,
                   .envelope = {0.25f, 0.3f, 0.7f, 0.5f},
                   .gain = 0.25f,
                   .lowPassHz = 1800.f,
                   .vibratoHz = 0.4f,
                   .vibratoSemitones = 0.08f};
        // Drums: play the kick near 110 Hz (it falls two octaves), the snare and
        // hat high (their pitch is the noise's brightness).
        b[kKick] = {.wave = Waveform::Sine,
                    .envelope = {0.001f, 0.25f, 0.f, 0.02f},
                    .gain = 1.f,
                    .sweepSemitones = -24.f,
                    .sweepSeconds = 0.12f};
        b[kSnare] = {.wave = Waveform::Noise,
                     .envelope = {0.001f, 0.15f, 0.f, 0.03f},
                     .gain = 0.8f,
                     .partialRatio = 0.045f,
                     .partialGain = 0.5f};
        b[kHat] = {.wave = Waveform::Noise, .envelope = {0.001f, 0.05f, 0.f, 0.01f}, .gain = 0.4f};
        return b;
    }();
    return bank;
}

float Synth::Oscillator(Waveform wave, double phase, double step, float pulseWidth,
                        uint32_t& noise) {
    switch (wave) {
        case Waveform::Sine:
            return float(SinCycle(phase));
        case Waveform::Square: {
            const double pw = std::clamp(double(pulseWidth), 0.05, 0.95);
            double v = phase < pw ? 1.0 : -1.0;
            v += PolyBlep(phase, step);
            v -= PolyBlep(Wrap(phase + 1.0 - pw), step);
            return float(v);
        }
        case Waveform::Saw:
            return float(2.0 * phase - 1.0 - PolyBlep(phase, step));
        case Waveform::Triangle: {
            // Starts at 0 rising, like the sine, so notes begin without a click.
            const double p = Wrap(phase + 0.25);
            return float(1.0 - 4.0 * std::fabs(p - 0.5));
        }
        case Waveform::Noise:
            return float(NextNoise(noise) >> 8) / float(1 << 23) - 1.f;
    }
    return 0.f;
}

void Synth::MixNote(std::vector<float>& out, int sampleRate, const Note& note,
                    const Instrument& ins, uint32_t seed) {
    const float held = std::max(0.f, note.durationSeconds);
    const float total = ins.envelope.Length(held);
    if (total <= 0.f || sampleRate <= 0) return;
    const size_t first =
        size_t(std::llround(std::max(0.f, note.startSeconds) * double(sampleRate)));
    const size_t count = size_t(std::ceil(double(total) * sampleRate));
    if (out.size() < first + count) out.resize(first + count, 0.f);

    const double f0 = note.Frequency();
    const float amp = std::clamp(note.velocity, 0.f, 1.f) * ins.gain;
    // The sweep is exponential in time, so it is one multiplication a sample.
    const double sweepLength = ins.sweepSeconds > 0.f ? ins.sweepSeconds : std::max(total, 1e-4f);
    const size_t sweepEnd = ins.sweepSemitones != 0.f ? size_t(sweepLength * sampleRate) : 0;
    const double sweepStep = std::exp2(ins.sweepSemitones / 12.0 / (sweepLength * sampleRate));
    // Vibrato moves slowly: it is worked out every kControl samples.
    constexpr size_t kControl = 32;
    const bool vibrato = ins.vibratoHz > 0.f && ins.vibratoSemitones != 0.f;
    const bool partial = ins.partialRatio > 0.f && ins.partialGain != 0.f;
    const bool noise = ins.wave == Waveform::Noise;
    const bool filtered = noise || ins.lowPassHz > 0.f;
    float coefficient = ins.lowPassHz > 0.f ? OnePoleCoefficient(ins.lowPassHz, sampleRate) : 1.f;
    uint32_t noiseState = (seed * 2654435761u) | 1u;
    double phase = 0.0, partialPhase = 0.0, swept = f0, wobble = 1.0, lastFrequency = -1.0;
    float low = 0.f;

    const double invRate = 1.0 / sampleRate;
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) * invRate;
        if (vibrato && i % kControl == 0)
            wobble = std::exp2(ins.vibratoSemitones * std::sin(kTwoPi * ins.vibratoHz * t) / 12.0);
        if (i < sweepEnd) swept *= sweepStep;
        const double f = swept * wobble;
        const double step = f * invRate;
        float s = Oscillator(ins.wave, phase, step, ins.pulseWidth, noiseState);
        if (partial) {
            s += ins.partialGain * float(SinCycle(partialPhase));
            partialPhase += step * ins.partialRatio;
            partialPhase -= std::floor(partialPhase);
        }
        if (filtered) {
            // A noise note's cutoff follows its pitch; recomputed only when it moves.
            if (noise && f != lastFrequency) {
                coefficient = OnePoleCoefficient(f, sampleRate);
                lastFrequency = f;
            }
            low += coefficient * (s - low);
            s = low;
        }
        out[first + i] += amp * ins.envelope.Level(float(t), held) * s;
        phase += step;
        phase -= std::floor(phase);
    }
}

AudioClipPtr Synth::RenderNotes(const std::vector<Note>& notes, int sampleRate) {
    return RenderNotes(notes, sampleRate, DefaultInstruments());
}

AudioClipPtr Synth::RenderNotes(const std::vector<Note>& notes, int sampleRate,
                                const std::vector<Instrument>& bank) {
    if (sampleRate < 8000 || sampleRate > 192000) {
        Log::Error("Synth::RenderNotes was given a sample rate of " + std::to_string(sampleRate) +
                   " Hz; use 8000..192000");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = "notes";
    clip->sampleRate = sampleRate;
    clip->channels = 1;
    std::string firstFault;
    int skipped = 0;
    // Sized once for the whole score so that mixing never reallocates.
    double end = 0.0;
    for (const Note& n : notes) {
        if (!Finite(n) || n.instrument < 0 || n.instrument >= int(bank.size())) continue;
        end = std::max(end, double(n.startSeconds) + bank[size_t(n.instrument)].envelope.Length(
                                                         std::max(0.f, n.durationSeconds)));
    }
    clip->samples.reserve(size_t(std::ceil(std::min(end, double(kMaxSeconds)) * sampleRate)) + 1);
    for (size_t i = 0; i < notes.size(); ++i) {
        const Note& n = notes[i];
        std::string fault;
        if (!Finite(n))
            fault = "has a value that is not a number";
        else if (n.instrument < 0 || n.instrument >= int(bank.size()))
            fault = "names instrument " + std::to_string(n.instrument) + " of a bank of " +
                    std::to_string(bank.size());
        else if (n.startSeconds + bank[size_t(n.instrument)].envelope.Length(n.durationSeconds) >
                 kMaxSeconds)
            fault = "ends past the " + std::to_string(int(kMaxSeconds)) + " s limit";
        if (!fault.empty()) {
            if (skipped++ == 0) firstFault = "note " + std::to_string(i) + " " + fault;
            continue;
        }
        MixNote(clip->samples, sampleRate, n, bank[size_t(n.instrument)], uint32_t(i + 1));
    }
    if (skipped > 0)
        Log::Error("Synth::RenderNotes skipped " + std::to_string(skipped) +
                   " note(s); the first: " + firstFault);
    return clip;
}

void Synth::Normalise(AudioClip& clip, float peak) {
    const float now = clip.Peak();
    if (now <= 0.f) return;
    const float scale = peak / now;
    for (float& s : clip.samples) s *= scale;
}

}  // namespace engine
