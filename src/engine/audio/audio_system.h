// AudioSystem: the world's sound. It owns the sound device and every voice
// playing on it, and keeps the audio sources' voices in step with them.
//
// Devices (audio_device.h): a window world opens the machine's output through
// OpenAL on first use; a headless world (tests, headless runs) gets the silent
// device, whose play positions advance with frame time; tests that listen open
// the loopback device and pull mixed samples with RenderLoopback. Without a
// sound card the OpenAL device logs one warning and the game plays on silently.
//
// Voices: an audio source has at most one voice for its own clip and any
// number of one-shot voices, which overlap instead of cutting each other.
// At most kMaxVoices play at once; past that the oldest one-shot makes room.
//
// Frame hooks: BeginFrame hands the silent device the frame's (unscaled)
// time, so a sound started during a frame starts moving on the next one.
// EndFrame retires voices that reached their end (a source's own clip ending
// turns isPlaying false) and applies what changed on the sources (volume,
// mute, loop); RenderLoopback does the same before and after it mixes.
//
// Lifetime: the service lives as long as its world; its destructor stops
// every voice and releases every device resource. Sources register on their
// first play and unregister when destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/world.h"

namespace engine {

class AudioSource;

class AudioSystem final : public WorldService {
  public:
    static constexpr int kLoopbackSampleRate = 48000;
    static constexpr int kMaxVoices = 48;

    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    // The current world's audio.
    static AudioSystem& Current();

    // Opens a device in place of the current one (whose voices stop; their
    // sources read as stopped). Returns the kind that opened: Silent when the
    // one asked for is not available (logged).
    AudioDeviceKind Open(AudioDeviceKind kind);
    // Puts `device` in place of the current one, as Open does (tests and
    // benchmarks bring devices of their own).
    AudioDeviceKind Use(std::unique_ptr<AudioDevice> device);
    // The device in use (the world's default one is opened on first use).
    AudioDeviceKind deviceKind();

    // Mixes the next `frames` frames on the loopback device and returns them,
    // interleaved stereo at kLoopbackSampleRate. Play positions advance by
    // exactly that much. Throws engine::Error on any other device.
    std::vector<float> RenderLoopback(int frames);
    std::vector<float> RenderLoopbackSeconds(float seconds) {
        return RenderLoopback(int(seconds * float(kLoopbackSampleRate) + 0.5f));
    }

    // The master volume (0..1) over every source.
    float masterVolume() const { return master_; }
    void SetMasterVolume(float volume);

    // Voices playing or paused, and clip buffers held by the device.
    int voiceCount() const { return int(voices_.size()); }
    int bufferCount() const { return device_ ? device_->bufferCount() : 0; }

    void BeginFrame() override;
    void EndFrame() override;

  private:
    friend class AudioSource;
    struct Voice {
        int handle;
        AudioSource* owner;
        bool oneShot;
        float scale;
        float gain;
        bool loop;
        uint64_t serial;
    };

    AudioDevice& device();
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    // Starts a voice for `owner`; -1 (logged) when none can be had.
    int StartVoice(AudioSource& owner, bool oneShot, const AudioClipPtr& clip, double offset,
                   float scale);
    void ReleaseVoice(int handle);
    void ReleaseVoicesOf(AudioSource& owner, bool oneShotsOnly);
    void PauseVoicesOf(AudioSource& owner, bool paused);
    int OneShotsOf(const AudioSource& owner) const;
    bool StealOldestOneShot();
    // Retires ended voices and applies the sources' fields.
    void Sync();
    void CloseDevice();

    std::unique_ptr<AudioDevice> device_;
    std::vector<Voice> voices_;
    std::vector<AudioSource*> sources_;
    std::vector<int> ended_;  // Sync's scratch list
    float master_ = 1.f;
    uint64_t serial_ = 0;
    bool warnedNoVoice_ = false;
};

}  // namespace engine
