// AudioDevice: the small interface between the audio system and whatever
// makes (or pretends to make) the sound. One backend file each:
//
//   audio_device_system.cpp    the machine's sound output through OpenAL
//   audio_device_loopback.cpp  OpenAL mixing into memory (tests read real samples)
//   audio_device_silent.cpp    no sound at all; voices still advance with time
//
// A device plays voices: one clip each, from an offset, with a gain and a loop
// flag. The audio system decides which voice belongs to which source; the
// device only mixes. Voice handles are small integers owned by the caller from
// Start until Release; a voice that reaches the end of a non-looping clip stays
// Ended (and keeps its handle) until it is released.
//
// All calls come from the main thread.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

enum class AudioDeviceKind {
    // The world's choice: Silent for a headless world, OpenAL for a window.
    Default,
    // The machine's sound output; falls back to Silent when there is none.
    OpenAL,
    // OpenAL mixing into memory, 48 kHz stereo float, advanced only by rendering.
    Loopback,
    // No output; play positions advance with frame time.
    Silent,
};

const char* ToString(AudioDeviceKind kind);

class AudioDevice {
  public:
    enum class VoiceState { Playing, Paused, Ended };

    virtual ~AudioDevice() = default;
    virtual AudioDeviceKind kind() const = 0;

    // Starts `clip` (already validated) at `offsetSeconds`. Returns the voice
    // handle, or -1 when the device has no free voice.
    virtual int Start(const AudioClipPtr& clip, double offsetSeconds, float gain, bool loop) = 0;
    // Stops the voice and frees its handle.
    virtual void Release(int voice) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    virtual void SetGain(int voice, float gain) = 0;
    virtual void SetLooping(int voice, bool loop) = 0;
    virtual void Seek(int voice, double seconds) = 0;
    virtual VoiceState State(int voice) const = 0;
    // Play position in seconds within the clip (0 once Ended).
    virtual double Position(int voice) const = 0;
    // Whether Position is where the sound really is (a mixer's count of what
    // it played) rather than a count of the frame time handed to Advance.
    // A run's clock follows the music only on a device that reports.
    virtual bool ReportsPosition() const { return true; }
    // Gain applied to the whole mix.
    virtual void SetMasterGain(float gain) = 0;
    // Time passed since the last call, for devices that keep their own clock.
    virtual void Advance(double /*seconds*/) {}
    // Mixes `frames` stereo frames into `out` (interleaved). Only the loopback
    // device can; the others return false.
    virtual bool Render(float* /*out*/, int /*frames*/) { return false; }
    // Clip buffers the device holds (uploaded once per clip).
    virtual int bufferCount() const { return 0; }
};

// Backends. Each returns null (and sets `error`) when it cannot open.
std::unique_ptr<AudioDevice> OpenSystemAudioDevice(std::string& error);
// Keeps the sound libraries' own messages (a dozen lines from OpenAL's ALSA
// back end and ALSA on a machine without a sound card) off the terminal, so
// that the audio system's one warning says what happened; a player who asked
// for OpenAL's log (ALSOFT_LOGLEVEL) gets both. It sets an environment
// variable, so call it first thing in main, before any thread starts.
void QuietSoundLibraries();
std::unique_ptr<AudioDevice> OpenLoopbackAudioDevice(int sampleRate, std::string& error);
std::unique_ptr<AudioDevice> MakeSilentAudioDevice();
// For tests and benchmarks of clocks that follow the music: the silent
// device's voices, advanced `rate` times as fast as frame time, standing still
// for `stallSeconds` every `stallEvery` seconds, with reported positions.
std::unique_ptr<AudioDevice> MakeSkewedAudioDevice(double rate, double stallEvery,
                                                   double stallSeconds);

}  // namespace engine
