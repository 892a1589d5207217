// The machine's sound output, through OpenAL's default device. Window builds
// use it; a machine without a sound card gets null here and the audio system
// falls back to the silent device.
#include "engine/audio/audio_device.h"

#if CHROMA_HAVE_OPENAL
#include "engine/audio/al_audio_device.h"
#endif

#if CHROMA_HAVE_OPENAL && defined(__linux__)
#include <dlfcn.h>

#include <cstdlib>
#endif

namespace engine {
namespace {

#if CHROMA_HAVE_OPENAL && defined(__linux__)
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
#endif

}  // namespace

#if CHROMA_HAVE_OPENAL && defined(__linux__)
void QuietSoundLibraries() {
    if (std::getenv("ALSOFT_LOGLEVEL")) return;
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    // ALSA is in the process only as OpenAL's dependency, so it is looked up
    // rather than linked.
    if (void* set = dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler"))
        reinterpret_cast<SetHandler>(set)(&IgnoreAlsaMessage);
}
#else
void QuietSoundLibraries() {}
#endif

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
