// Helpers for the audio tests: test tones, and measurements of rendered sound.
#pragma once

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine::audio_test {

// A mono sine clip at 48 kHz, optionally changing to `secondHz` halfway.
inline AudioClipPtr Tone(float hz, float seconds, float amplitude = 0.5f, float secondHz = 0.f) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "tone" + std::to_string(int(hz));
    clip->sampleRate = 48000;
    const int frames = int(seconds * 48000.f);
    clip->samples.resize(size_t(frames));
    for (int i = 0; i < frames; ++i) {
        const float f = (secondHz > 0.f && i >= frames / 2) ? secondHz : hz;
        clip->samples[size_t(i)] =
            amplitude * float(std::sin(2.0 * std::numbers::pi * f * i / 48000.0));
    }
    return clip;
}

// Root mean square of one channel of interleaved stereo (0 left, 1 right).
inline double Rms(const std::vector<float>& stereo, int channel = 0) {
    double sum = 0.0;
    size_t n = 0;
    for (size_t i = size_t(channel); i < stereo.size(); i += 2, ++n)
        sum += double(stereo[i]) * stereo[i];
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

// Amplitude of the `hz` component of one channel (Goertzel), normalised so a
// full-length sine of amplitude A reads about A.
inline double ToneLevel(const std::vector<float>& stereo, double hz, int channel = 0,
                        int rate = 48000) {
    const double w = 2.0 * std::numbers::pi * hz / rate;
    const double c = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    size_t n = 0;
    for (size_t i = size_t(channel); i < stereo.size(); i += 2, ++n) {
        const double s0 = stereo[i] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    if (n == 0) return 0.0;
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 2.0 * std::sqrt(std::max(0.0, power)) / double(n);
}

// A world listening through the loopback device, with one source ready.
class LoopbackWorld {
  public:
    LoopbackWorld() : audio(world.Service<AudioSystem>()) {
        kind = audio.Open(AudioDeviceKind::Loopback);
        source = &world.CreateObject("speaker").AddComponent<AudioSource>();
    }
    std::vector<float> Render(float seconds) { return audio.RenderLoopbackSeconds(seconds); }

    World world;
    AudioSystem& audio;
    AudioDeviceKind kind;
    AudioSource* source;
};

}  // namespace engine::audio_test
