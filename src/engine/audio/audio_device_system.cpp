// The machine's sound output, through OpenAL's default device. Window builds
// use it; a machine without a sound card gets null here and the audio system
// falls back to the silent device.
#include "engine/audio/audio_device.h"

#if CHROMA_HAVE_OPENAL
#include "engine/audio/al_audio_device.h"
#endif

namespace engine {

std::unique_ptr<AudioDevice> OpenSystemAudioDevice(std::string& error) {
#if CHROMA_HAVE_OPENAL
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "OpenAL found no sound output device";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        error = "OpenAL could not make a context on its default device";
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<AlAudioDevice>(AudioDeviceKind::OpenAL, device, context);
#else
    error = "this build has no OpenAL";
    return nullptr;
#endif
}

}  // namespace engine
