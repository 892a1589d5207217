// The loopback device: OpenAL Soft mixing into memory instead of a sound card
// (ALC_SOFT_loopback). Nothing plays until someone asks for samples, so play
// positions advance exactly with the samples rendered, never with wall time,
// which makes sound testable: tests render and measure the real mix.
//
// The output is stereo 32-bit float; HRTF and the output limiter are turned
// off so the mix is the plain sum of the voices (a limiter would squash the
// very loudness differences tests look for).
#include "engine/audio/audio_device.h"

#if CHROMA_HAVE_OPENAL
#include "engine/audio/al_audio_device.h"
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif
#endif

namespace engine {

#if CHROMA_HAVE_OPENAL && defined(ALC_SOFT_loopback)
namespace {

class LoopbackAudioDevice final : public AlAudioDevice {
  public:
    LoopbackAudioDevice(ALCdevice* device, ALCcontext* context, LPALCRENDERSAMPLESSOFT render)
        : AlAudioDevice(AudioDeviceKind::Loopback, device, context), render_(render) {}

    bool Render(float* out, int frames) override {
        if (frames <= 0) return true;
        Bind();
        render_(alcDevice(), out, frames);
        return true;
    }

  private:
    LPALCRENDERSAMPLESSOFT render_;
};

template <class F>
F Proc(const char* name) {
    return reinterpret_cast<F>(alcGetProcAddress(nullptr, name));
}

}  // namespace

std::unique_ptr<AudioDevice> OpenLoopbackAudioDevice(int sampleRate, std::string& error) {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        error = "this OpenAL has no loopback device (ALC_SOFT_loopback)";
        return nullptr;
    }
    auto open = Proc<LPALCLOOPBACKOPENDEVICESOFT>("alcLoopbackOpenDeviceSOFT");
    auto supported = Proc<LPALCISRENDERFORMATSUPPORTEDSOFT>("alcIsRenderFormatSupportedSOFT");
    auto render = Proc<LPALCRENDERSAMPLESSOFT>("alcRenderSamplesSOFT");
    if (!open || !supported || !render) {
        error = "this OpenAL lacks the loopback functions";
        return nullptr;
    }
    ALCdevice* device = open(nullptr);
    if (!device) {
        error = "OpenAL could not open a loopback device";
        return nullptr;
    }
    if (supported(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
        error = "OpenAL cannot render stereo float at " + std::to_string(sampleRate) + " Hz";
        alcCloseDevice(device);
        return nullptr;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
#ifdef ALC_HRTF_SOFT
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
#endif
#ifdef ALC_OUTPUT_LIMITER_SOFT
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
#endif
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        error = "OpenAL could not make a loopback context";
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<LoopbackAudioDevice>(device, context, render);
}

#else

std::unique_ptr<AudioDevice> OpenLoopbackAudioDevice(int /*sampleRate*/, std::string& error) {
    error = "this build has no OpenAL loopback device";
    return nullptr;
}

#endif

}  // namespace engine
