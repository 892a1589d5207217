// Built only where OpenAL is.
#if CHROMA_HAVE_OPENAL
#include "engine/audio/al_audio_device.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif

namespace engine {
namespace {
#ifndef AL_FORMAT_MONO_FLOAT32
// Defined only when the headers lack these names. Whether the driver takes float samples is asked
// at run time and kept in floatBuffers_.
constexpr ALenum AL_FORMAT_MONO_FLOAT32 = 0x10010;
constexpr ALenum AL_FORMAT_STEREO_FLOAT32 = 0x10011;
#endif

int FrameAt(const AudioClip& clip, double seconds) {
    const int frames = clip.frames();
    // The small addition undoes rounding just below a whole frame: 0.29 s at 100 Hz computes as
    // 28.999999999999996 and would otherwise floor to 28 instead of 29.
    const double f = std::floor(seconds * clip.sampleRate + 1e-6);
    // Past the end gives the last frame, so 200 in a clip of 100 frames becomes 99. An empty clip
    // gives 0, as the inner max keeps the upper bound from going negative.
    return std::clamp(int(std::max(0.0, f)), 0, std::max(0, frames - 1));
}
}  // namespace

// Takes over device and context: the destructor destroys both. Bind comes first because the AL
// calls act on the current context.
AlAudioDevice::AlAudioDevice(AudioDeviceKind kind, ALCdevice* device, ALCcontext* context)
    : kind_(kind), device_(device), context_(context) {
    Bind();
    floatBuffers_ = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    // The game's sounds are not placed in space: the listener stays at the
    // origin and every source sits on it, so nothing is panned or attenuated.
    alDistanceModel(AL_NONE);
}

// The order matters: AL does not delete a buffer still attached to a source, so sources go first,
// then buffers, then the context, and the device last.
AlAudioDevice::~AlAudioDevice() {
    Bind();
    for (Voice& v : voices_) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
    }
    voices_.clear();
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
    buffers_.clear();
    // A context should not be destroyed while current. Another context that is current stays so.
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

// The current context is shared by the whole process, so public methods bind their own before they
// call AL.
void AlAudioDevice::Bind() const {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

ALuint AlAudioDevice::BufferFor(const AudioClipPtr& clip) {
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) {
        // The map key is a bare address, which a new clip can reuse after an old one is freed. The
        // weak pointer tells them apart; a stale entry is dropped below and the clip uploaded
        // again.
        if (it->second.clip.lock() == clip) return it->second.id;
    }
    DropExpiredBuffers();
    // Clears any older error, so the check below speaks for this call alone.
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    const bool stereo = clip->channels == 2;
    const ALsizei rate = clip->sampleRate;
    if (floatBuffers_) {
        alBufferData(id, stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32,
                     clip->samples.data(), ALsizei(clip->samples.size() * sizeof(float)), rate);
    } else {
        std::vector<int16_t> pcm(clip->samples.size());
        // Clamped before scaling, since 1.5 would give about 49150, beyond 16 bits. A sample of
        // 0.5 becomes 16384.
        for (size_t i = 0; i < pcm.size(); ++i)
            pcm[i] = int16_t(std::lround(std::clamp(clip->samples[i], -1.f, 1.f) * 32767.f));
        alBufferData(id, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                     ALsizei(pcm.size() * sizeof(int16_t)), rate);
    }
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        return 0;
    }
    buffers_[clip.get()] = Buffer{id, clip};
    return id;
}

// A voice holds its clip until Release has detached the buffer, so an expired clip's buffer is on
// no source and can be deleted.
void AlAudioDevice::DropExpiredBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.id);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

// A slot is free when it holds no clip, so a voice that has played out keeps its slot until
// Release. Slots are not removed before the destructor, which keeps the indices handed out by
// Start valid.
int AlAudioDevice::FreeVoice() {
    for (size_t i = 0; i < voices_.size(); ++i)
        if (!voices_[i].clip) return int(i);
    if (int(voices_.size()) >= kMaxVoices) return -1;
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return -1;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.f);
    voices_.push_back(Voice{source, nullptr});
    return int(voices_.size()) - 1;
}

const AlAudioDevice::Voice* AlAudioDevice::At(int voice) const {
    return voice >= 0 && voice < int(voices_.size()) && voices_[size_t(voice)].clip
               ? &voices_[size_t(voice)]
               : nullptr;
}

int AlAudioDevice::Start(const AudioClipPtr& clip, double offsetSeconds, float gain, bool loop) {
    Bind();
    const ALuint buffer = BufferFor(clip);
    if (!buffer) return -1;
    const int slot = FreeVoice();
    if (slot < 0) return -1;
    Voice& v = voices_[size_t(slot)];
    // Returns a reused source to its initial state, in which AL lets the buffer be changed and the
    // offset below set the start.
    alSourceRewind(v.source);
    alSourcei(v.source, AL_BUFFER, ALint(buffer));
    alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(v.source, AL_GAIN, gain);
    // An offset given to a source that has not started is where it starts.
    alSourcei(v.source, AL_SAMPLE_OFFSET, FrameAt(*clip, offsetSeconds));
    alSourcePlay(v.source);
    v.clip = clip;
    return slot;
}

// Stops before detaching, because AL refuses to change the buffer of a playing source. The index
// may be given to a later Start, so callers must forget it.
void AlAudioDevice::Release(int voice) {
    if (!At(voice)) return;
    Bind();
    Voice& v = voices_[size_t(voice)];
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    v.clip.reset();
}

void AlAudioDevice::SetPaused(int voice, bool paused) {
    if (!At(voice)) return;
    Bind();
    const ALuint s = voices_[size_t(voice)].source;
    // Checking the state keeps a resume from restarting a voice that has ended: playing a stopped
    // source begins it again.
    ALint state = AL_STOPPED;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    if (paused && state == AL_PLAYING) alSourcePause(s);
    if (!paused && state == AL_PAUSED) alSourcePlay(s);
}

void AlAudioDevice::SetGain(int voice, float gain) {
    if (!At(voice)) return;
    Bind();
    alSourcef(voices_[size_t(voice)].source, AL_GAIN, gain);
}

void AlAudioDevice::SetLooping(int voice, bool loop) {
    if (!At(voice)) return;
    Bind();
    alSourcei(voices_[size_t(voice)].source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AlAudioDevice::Seek(int voice, double seconds) {
    const Voice* v = At(voice);
    if (!v || State(voice) == VoiceState::Ended) return;
    Bind();
    alSourcei(v->source, AL_SAMPLE_OFFSET, FrameAt(*v->clip, seconds));
}

// An unknown or released index reads as Ended, like a source that has stopped.
AudioDevice::VoiceState AlAudioDevice::State(int voice) const {
    const Voice* v = At(voice);
    if (!v) return VoiceState::Ended;
    Bind();
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return VoiceState::Playing;
    if (state == AL_PAUSED) return VoiceState::Paused;
    return VoiceState::Ended;
}

double AlAudioDevice::Position(int voice) const {
    const Voice* v = At(voice);
    if (!v || State(voice) == VoiceState::Ended) return 0.0;
    // State has already bound the context. Frame 22050 at 44100 Hz gives 0.5 s.
    ALint frame = 0;
    alGetSourcei(v->source, AL_SAMPLE_OFFSET, &frame);
    return double(frame) / double(v->clip->sampleRate);
}

void AlAudioDevice::SetMasterGain(float gain) {
    Bind();
    alListenerf(AL_GAIN, gain);
}

}  // namespace engine

#endif  // CHROMA_HAVE_OPENAL
