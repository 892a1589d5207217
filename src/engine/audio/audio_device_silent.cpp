// The silent device: for headless runs and machines without sound. Nothing is
// mixed, but every voice keeps a play position that advances with the time
// the audio system hands it, so clips end, loops wrap and the game's logic
// (music positions, "is the song still playing") behaves as with sound.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {
namespace {

class SilentAudioDevice : public AudioDevice {
  public:
    // Room for more voices than a busy run plays at once, so that a burst of
    // effects mid-run does not grow the list.
    SilentAudioDevice() { voices_.reserve(kVoiceRoom); }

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

  protected:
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

    static constexpr size_t kVoiceRoom = 64;
    std::vector<Voice> voices_;
};

// A device whose clock is off: its positions advance `rate` times as fast as
// the time handed to it, and every `stallEvery` seconds they stand still for
// `stallSeconds` (a sound card whose crystal runs fast, a mixer that
// underruns). It reports its positions as a real device does.
class SkewedAudioDevice final : public SilentAudioDevice {
  public:
    SkewedAudioDevice(double rate, double stallEvery, double stallSeconds)
        : rate_(rate), stallEvery_(stallEvery), stallSeconds_(stallSeconds) {}

    bool ReportsPosition() const override { return true; }

    void Advance(double seconds) override {
        elapsed_ += seconds;
        if (stalled_ > 0.0) {
            stalled_ = std::max(0.0, stalled_ - seconds);
            return;
        }
        if (stallEvery_ > 0.0 && elapsed_ >= nextStall_) {
            nextStall_ += stallEvery_;
            stalled_ = stallSeconds_ - seconds;
            return;
        }
        SilentAudioDevice::Advance(seconds * rate_);
    }

  private:
    double rate_;
    double stallEvery_;
    double stallSeconds_;
    double elapsed_ = 0.0;
    double nextStall_ = 0.0;
    double stalled_ = 0.0;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeSilentAudioDevice() {
    return std::make_unique<SilentAudioDevice>();
}

std::unique_ptr<AudioDevice> MakeSkewedAudioDevice(double rate, double stallEvery,
                                                   double stallSeconds) {
    auto d = std::make_unique<SkewedAudioDevice>(rate, stallEvery, stallSeconds);
    return d;
}

}  // namespace engine
