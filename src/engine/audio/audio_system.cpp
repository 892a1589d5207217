// Needs: one of the devices (audio_device.h). Opening falls back to the
// silent device with one line naming why, so no caller ever holds "no
// device". Voices live in one list with the gain and loop last sent; the
// sync walks it once a frame without allocating, sends what changed and
// retires the voices that ended, telling a source when its own voice did.
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

namespace engine {

const char* ToString(AudioDeviceKind kind) {
    switch (kind) {
        case AudioDeviceKind::Default:
            return "default";
        case AudioDeviceKind::OpenAL:
            return "OpenAL";
        case AudioDeviceKind::Loopback:
            return "loopback";
        case AudioDeviceKind::Silent:
            return "silent";
    }
    return "?";
}

AudioSystem::AudioSystem(World& world) : WorldService(world) {
    // More than a busy run plays at once: a burst of effects mid-run does not
    // grow the list.
    voices_.reserve(64);
}

// Sources forget the system first and the list is emptied, so CloseDevice has only the voices and
// the device left to deal with.
AudioSystem::~AudioSystem() {
    for (AudioSource* s : sources_) s->ForgetSystem();
    sources_.clear();
    CloseDevice();
}

AudioSystem& AudioSystem::Current() {
    return World::Current().Service<AudioSystem>();
}

// Closes the current device first, even one of the same kind, so every voice is lost. Returns the
// kind that really opened: asking for OpenAL on a machine without sound output gives Silent.
AudioDeviceKind AudioSystem::Open(AudioDeviceKind kind) {
    CloseDevice();
    if (kind == AudioDeviceKind::Default)
        kind = world().options().headless ? AudioDeviceKind::Silent : AudioDeviceKind::OpenAL;
    std::string error;
    switch (kind) {
        case AudioDeviceKind::OpenAL:
            device_ = OpenSystemAudioDevice(error);
            if (!device_)
                Log::Warning("No sound device (" + error + "); the game plays on silently");
            break;
        case AudioDeviceKind::Loopback:
            device_ = OpenLoopbackAudioDevice(kLoopbackSampleRate, error);
            if (!device_)
                Log::Error("The loopback sound device did not open (" + error +
                           "); sound goes to the silent device");
            break;
        case AudioDeviceKind::Default:
        case AudioDeviceKind::Silent:
            break;
    }
    // Reached with no device both when Silent was asked for and when another kind failed to open.
    if (!device_) device_ = MakeSilentAudioDevice();
    // A new device knows nothing of the volume set earlier, so it is sent again after each
    // opening.
    device_->SetMasterGain(master_);
    return device_->kind();
}

AudioDeviceKind AudioSystem::Use(std::unique_ptr<AudioDevice> device) {
    if (!device) return Open(AudioDeviceKind::Silent);
    CloseDevice();
    device_ = std::move(device);
    device_->SetMasterGain(master_);
    return device_->kind();
}

void AudioSystem::CloseDevice() {
    // Sources that were not sounding keep their clip position for the next Play.
    for (AudioSource* s : sources_)
        if (s->mainVoice_ >= 0 || s->paused_) s->MainVoiceEnded();
    // Handles mean something only to the device that gave them out, so they are released before it
    // goes and the list is emptied with it.
    if (device_)
        for (const Voice& v : voices_) device_->Release(v.handle);
    voices_.clear();
    device_.reset();
}

// Opens the default device on first need, so callers need no Open beforehand.
AudioDevice& AudioSystem::device() {
    if (!device_) Open(AudioDeviceKind::Default);
    return *device_;
}

AudioDeviceKind AudioSystem::deviceKind() {
    return device().kind();
}

std::vector<float> AudioSystem::RenderLoopback(int frames) {
    if (device().kind() != AudioDeviceKind::Loopback)
        throw Error(std::string("RenderLoopback needs the loopback device, but the ") +
                    ToString(device_->kind()) +
                    " device is open; call AudioSystem::Open(AudioDeviceKind::Loopback) first");
    // Two floats per frame: 480 frames give 960 values. A negative count gives an empty result.
    std::vector<float> out(size_t(std::max(0, frames)) * 2, 0.f);
    // The first sync sends volume, mute and loop changes made since the last frame, so the mix
    // includes them. The second retires voices that ended during the render, so their sources read
    // as stopped at once.
    Sync();
    device_->Render(out.data(), std::max(0, frames));
    Sync();
    return out;
}

// Kept in master_ even with no device open; Open and Use apply it later.
void AudioSystem::SetMasterVolume(float volume) {
    master_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
    if (device_) device_->SetMasterGain(master_);
}

void AudioSystem::BeginFrame() {
    // Unscaled time, so slowing or stopping the game's clock does not slow the play positions of a
    // device that counts time itself.
    if (device_) device_->Advance(world().time().unscaledDeltaTime);
}

void AudioSystem::EndFrame() {
    Sync();
}

void AudioSystem::Register(AudioSource& source) {
    sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    // Voices go first: a voice left in the list would keep a pointer to a dead source, which Sync
    // reads every frame.
    ReleaseVoicesOf(source, false);
    std::erase(sources_, &source);
}

// Returns the device's handle, or -1 when the sound is dropped. At the limit the oldest one-shot
// makes room; a source's own clip is never taken for that.
int AudioSystem::StartVoice(AudioSource& owner, bool oneShot, const AudioClipPtr& clip,
                            double offset, float scale) {
    AudioDevice& d = device();
    if (int(voices_.size()) >= kMaxVoices && !StealOldestOneShot()) {
        if (!warnedNoVoice_)
            Log::Warning(
                "Every sound voice is taken by a source's own clip; a sound was dropped "
                "(stop some sources first)",
                &owner);
        // Remembered so that a game staying at the limit does not log the same line for each
        // dropped sound.
        warnedNoVoice_ = true;
        return -1;
    }
    // A source at volume 0.5 playing a one-shot at scale 0.5 starts at 0.25. A muted one starts at
    // 0 but still takes a voice, so unmuting brings it in partway.
    const float gain = owner.Gain() * scale;
    const bool loop = !oneShot && owner.loop;
    int handle = d.Start(clip, offset, gain, loop);
    // The device may run out of voices before the list reaches kMaxVoices, so one more one-shot is
    // given up and the start is tried once again.
    if (handle < 0 && StealOldestOneShot()) handle = d.Start(clip, offset, gain, loop);
    if (handle < 0) {
        Log::Warning("The sound device could not start '" + clip->name + "'", &owner);
        return -1;
    }
    // The gain and loop just sent are stored for Sync to compare against. The serial gives the
    // age, which the handle cannot, as devices may hand out a freed handle again.
    voices_.push_back(Voice{handle, &owner, oneShot, scale, gain, loop, ++serial_});
    return handle;
}

bool AudioSystem::StealOldestOneShot() {
    auto oldest = voices_.end();
    // The lowest serial among one-shots wins: with an own clip at 3 and one-shots at 5 and 7, the
    // voice at 5 goes.
    for (auto it = voices_.begin(); it != voices_.end(); ++it)
        if (it->oneShot && (oldest == voices_.end() || it->serial < oldest->serial)) oldest = it;
    if (oldest == voices_.end()) return false;
    ReleaseVoice(oldest->handle);
    return true;
}

// An unknown handle is ignored. For an own clip only the source's handle is cleared here; its
// playing and paused flags are left to the caller, which either restarts the clip or calls
// MainVoiceEnded.
void AudioSystem::ReleaseVoice(int handle) {
    auto it = std::find_if(voices_.begin(), voices_.end(),
                           [&](const Voice& v) { return v.handle == handle; });
    if (it == voices_.end()) return;
    if (!it->oneShot) it->owner->mainVoice_ = -1;
    voices_.erase(it);
    if (device_) device_->Release(handle);
}

void AudioSystem::ReleaseVoicesOf(AudioSource& owner, bool oneShotsOnly) {
    // Handles are collected first because ReleaseVoice erases from voices_, which would break a
    // loop over it.
    std::vector<int> doomed;
    for (const Voice& v : voices_)
        if (v.owner == &owner && (v.oneShot || !oneShotsOnly)) doomed.push_back(v.handle);
    for (int h : doomed) ReleaseVoice(h);
}

void AudioSystem::PauseVoicesOf(AudioSource& owner, bool paused) {
    if (!device_) return;
    for (const Voice& v : voices_)
        if (v.owner == &owner) device_->SetPaused(v.handle, paused);
}

int AudioSystem::OneShotsOf(const AudioSource& owner) const {
    // Voices that ended since the last sync are still listed, so the device is asked about each.
    // Voices exist only while a device is open, so an empty list never touches device_.
    int n = 0;
    for (const Voice& v : voices_)
        n += v.owner == &owner && v.oneShot &&
             device_->State(v.handle) != AudioDevice::VoiceState::Ended;
    return n;
}

void AudioSystem::Sync() {
    if (!device_) return;
    // Kept between calls: this runs every frame and must not allocate.
    std::vector<int>& ended = ended_;
    ended.clear();
    for (Voice& v : voices_) {
        if (device_->State(v.handle) == AudioDevice::VoiceState::Ended) {
            // Only noted here; releasing would erase from the list being walked.
            ended.push_back(v.handle);
            continue;
        }
        const float gain = v.owner->Gain() * v.scale;
        // Exact comparison is enough, as unchanged inputs give the same product. Volume going from
        // 0.8 to 0.4 on a voice of scale 0.5 sends 0.2 once, then nothing until the next change.
        if (gain != v.gain) {
            device_->SetGain(v.handle, gain);
            v.gain = gain;
        }
        // One-shots are skipped: they never loop, whatever their source's flag says.
        if (!v.oneShot && v.loop != v.owner->loop) {
            device_->SetLooping(v.handle, v.owner->loop);
            v.loop = v.owner->loop;
        }
    }
    for (int h : ended) {
        auto it = std::find_if(voices_.begin(), voices_.end(),
                               [&](const Voice& v) { return v.handle == h; });
        // The source is told before the release, which erases the entry that names it. The lookup
        // is repeated for each handle because every erase shifts the list.
        if (it != voices_.end() && !it->oneShot) it->owner->MainVoiceEnded();
        ReleaseVoice(h);
    }
}

}  // namespace engine
