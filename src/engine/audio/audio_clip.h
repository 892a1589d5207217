// AudioClip: a sound as plain data, shared by everything that plays it.
//
// Clips are made in code (the synthesiser) or registered by name with the
// resources, and passed around as std::shared_ptr<AudioClip>. A playing voice
// keeps its clip alive. Devices upload a clip's samples once, the first time
// it plays, so a clip must not be changed after it has been played: make a new
// clip instead.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 48000;
    // 1 (mono) or 2 (stereo, interleaved left/right).
    int channels = 1;
    // Interleaved samples in -1..1.
    std::vector<float> samples;

    int frames() const { return channels > 0 ? int(samples.size() / size_t(channels)) : 0; }
    // Length in seconds.
    float length() const { return sampleRate > 0 ? float(frames()) / float(sampleRate) : 0.f; }
    // False (and `error` says why) for a clip no device can play.
    bool Validate(std::string& error) const;
    // The largest absolute sample value.
    float Peak() const;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
