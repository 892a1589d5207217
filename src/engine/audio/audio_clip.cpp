// Validate builds its message only on failure: every play checks its clip,
// and a good clip must not cost an allocation.
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool AudioClip::Validate(std::string& error) const {
    // Built only on failure: every play checks its clip, and a good clip must
    // not cost an allocation.
    auto who = [this] { return "Audio clip '" + name + "' "; };
    if (channels != 1 && channels != 2) {
        error = who() + "has " + std::to_string(channels) + " channels; only 1 or 2 can play";
        return false;
    }
    if (sampleRate < 8000 || sampleRate > 192000) {
        error = who() + "has a sample rate of " + std::to_string(sampleRate) +
                " Hz (8000..192000 can play)";
        return false;
    }
    if (samples.empty()) {
        error = who() + "has no samples";
        return false;
    }
    if (samples.size() % size_t(channels) != 0) {
        error = who() + "has " + std::to_string(samples.size()) +
                " samples, not a whole number of stereo frames";
        return false;
    }
    return true;
}

float AudioClip::Peak() const {
    float peak = 0.f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

}  // namespace engine
