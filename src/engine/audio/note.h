// Note: one note of a score, as the synthesiser renders it. A song's compact
// score in its data file turns into a list of these.
#pragma once

#include <cmath>

namespace engine {

struct Note {
    float startSeconds = 0.f;
    // How long the key is held; the instrument's release follows.
    float durationSeconds = 0.25f;
    // 69 is A4 (440 Hz); fractions are allowed.
    float midiPitch = 69.f;
    // In Hz; when above 0 it is used instead of midiPitch.
    float frequency = 0.f;
    // 0..1.
    float velocity = 1.f;
    // Index into the instrument bank the notes are rendered with.
    int instrument = 0;

    static float MidiToFrequency(float midi) { return 440.f * std::exp2((midi - 69.f) / 12.f); }
    float Frequency() const { return frequency > 0.f ? frequency : MidiToFrequency(midiPitch); }
};

}  // namespace engine
