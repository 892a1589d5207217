// AlAudioDevice: voices as OpenAL sources, clips as OpenAL buffers. The
// system device and the loopback device are this class over different
// OpenAL devices; only how the device opens (and, for loopback, who pulls the
// samples) differs.
//
// Buffers are uploaded once per clip and cached by clip address; the cache
// holds a weak pointer, so a freed clip whose address is reused is uploaded
// afresh, and buffers of freed clips are deleted (no voice can still use one:
// a voice holds its clip until it is released).
//
// OpenAL's current context is process-wide, and tests may keep more than one
// world alive: every entry point makes this device's context current first.
//
// Include only from OpenAL backend files (it brings in the OpenAL headers).
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <unordered_map>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine {

class AlAudioDevice : public AudioDevice {
  public:
    // Voices beyond this are refused; the audio system then reuses the oldest
    // one-shot. OpenAL Soft's default limit is 256 sources per device.
    static constexpr int kMaxVoices = 64;

    // Takes ownership of both; they are closed in the destructor.
    AlAudioDevice(AudioDeviceKind kind, ALCdevice* device, ALCcontext* context);
    ~AlAudioDevice() override;

    AudioDeviceKind kind() const override { return kind_; }
    int Start(const AudioClipPtr& clip, double offsetSeconds, float gain, bool loop) override;
    void Release(int voice) override;
    void SetPaused(int voice, bool paused) override;
    void SetGain(int voice, float gain) override;
    void SetLooping(int voice, bool loop) override;
    void Seek(int voice, double seconds) override;
    VoiceState State(int voice) const override;
    double Position(int voice) const override;
    void SetMasterGain(float gain) override;
    int bufferCount() const override { return int(buffers_.size()); }

  protected:
    void Bind() const;
    ALCdevice* alcDevice() const { return device_; }

  private:
    struct Voice {
        ALuint source = 0;
        AudioClipPtr clip;
    };
    struct Buffer {
        ALuint id = 0;
        std::weak_ptr<const AudioClip> clip;
    };

    ALuint BufferFor(const AudioClipPtr& clip);
    void DropExpiredBuffers();
    int FreeVoice();
    const Voice* At(int voice) const;

    AudioDeviceKind kind_;
    ALCdevice* device_;
    ALCcontext* context_;
    bool floatBuffers_ = false;
    std::vector<Voice> voices_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
};

}  // namespace engine
