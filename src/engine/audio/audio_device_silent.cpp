// The silent device: for headless runs and machines without sound. Nothing is
// mixed, but every voice keeps a play position that advances with the time
// the audio system hands it, so clips end, loops wrap and the game's logic
// (music positions, "is the song still playing") behaves as with sound.
#include <cmath>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {
namespace {

class SilentAudioDevice final : public AudioDevice {
  public:
    AudioDeviceKind kind() const override { return AudioDeviceKind::Silent; }

    int Start(const AudioClipPtr& clip, double offsetSeconds, float /*gain*/, bool loop) override {
        size_t slot = 0;
        while (slot < voices_.size() && voices_[slot].clip) ++slot;
        if (slot == voices_.size()) voices_.emplace_back();
        Voice& v = voices_[slot];
        v.clip = clip;
        v.length = clip->length();
        v.position = offsetSeconds;
        v.loop = loop;
        v.paused = false;
        v.ended = false;
        Settle(v);
        return int(slot);
    }

    void Release(int voice) override {
        if (Voice* v = At(voice)) *v = Voice{};
    }
    void SetPaused(int voice, bool paused) override {
        if (Voice* v = At(voice)) v->paused = paused;
    }
    void SetGain(int /*voice*/, float /*gain*/) override {}
    void SetLooping(int voice, bool loop) override {
        if (Voice* v = At(voice)) v->loop = loop;
    }
    void Seek(int voice, double seconds) override {
        if (Voice* v = At(voice); v && !v->ended) {
            v->position = seconds;
            Settle(*v);
        }
    }
    VoiceState State(int voice) const override {
        const Voice* v = At(voice);
        if (!v || v->ended) return VoiceState::Ended;
        return v->paused ? VoiceState::Paused : VoiceState::Playing;
    }
    double Position(int voice) const override {
        const Voice* v = At(voice);
        return v && !v->ended ? v->position : 0.0;
    }
    void SetMasterGain(float /*gain*/) override {}
    bool ReportsPosition() const override { return false; }

    void Advance(double seconds) override {
        for (Voice& v : voices_) {
            if (!v.clip || v.ended || v.paused) continue;
            v.position += seconds;
            Settle(v);
        }
    }

  private:
    struct Voice {
        AudioClipPtr clip;
        double length = 0.0;
        double position = 0.0;
        bool loop = false;
        bool paused = false;
        bool ended = false;
    };

    // Wraps a looping voice, ends a finished one.
    static void Settle(Voice& v) {
        if (v.position < v.length) return;
        if (v.loop && v.length > 0.0) {
            v.position = std::fmod(v.position, v.length);
        } else {
            v.ended = true;
            v.position = 0.0;
        }
    }

    Voice* At(int voice) {
        return voice >= 0 && voice < int(voices_.size()) && voices_[size_t(voice)].clip
                   ? &voices_[size_t(voice)]
                   : nullptr;
    }
    const Voice* At(int voice) const { return const_cast<SilentAudioDevice*>(this)->At(voice); }

    std::vector<Voice> voices_;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeSilentAudioDevice() {
    return std::make_unique<SilentAudioDevice>();
}

}  // namespace engine
