// Needs: the world's AudioSystem, which owns the voices; a source keeps the
// handle of its own clip's voice. Each control first asks the device whether
// that voice ended (Refresh), so isPlaying and time() never lag the sound.
// Volume, mute and loop are read by the system's sync at the end of the
// frame, which sends only what changed to each voice.
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

// A source joins the system on first use, so one that never needed it has nothing to give back.
// Otherwise Unregister frees its voices, which hold a plain pointer to this object.
AudioSource::~AudioSource() {
    if (system_) system_->Unregister(*this);
}

// Looked up and registered once, on first use; later calls return the stored pointer.
AudioSystem& AudioSource::System() {
    if (!system_) {
        system_ = &world().Service<AudioSystem>();
        system_->Register(*this);
    }
    return *system_;
}

// Called while the system is being destroyed. Clearing the pointer keeps this source's own
// destructor from calling Unregister on a system that is gone.
void AudioSource::ForgetSystem() {
    MainVoiceEnded();
    system_ = nullptr;
}

// Resets the source's bookkeeping only. The voice itself must be released by the caller, since its
// handle is lost here.
void AudioSource::MainVoiceEnded() {
    mainVoice_ = -1;
    playing_ = false;
    paused_ = false;
    position_ = 0.0;
}

void AudioSource::Refresh() {
    if (system_ && mainVoice_ >= 0 &&
        system_->device().State(mainVoice_) == AudioDevice::VoiceState::Ended) {
        // Released before the reset, because MainVoiceEnded overwrites the handle this call needs.
        system_->ReleaseVoice(mainVoice_);
        MainVoiceEnded();
    }
}

bool AudioSource::CanPlay(const AudioClipPtr& clip, const char* what) {
    if (!isActiveAndEnabled()) {
        Log::Warning(std::string(what) + " on '" + gameObject().name +
                         "' did nothing: its audio source is disabled or its object inactive "
                         "(activate it first)",
                     this);
        return false;
    }
    if (!clip) {
        Log::Warning(std::string(what) + " on '" + gameObject().name +
                         "' did nothing: there is no clip (set one with SetClip)",
                     this);
        return false;
    }
    std::string error;
    if (!clip->Validate(error)) {
        Log::Error(error + "; it is not played", this);
        return false;
    }
    return true;
}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == clip_) return;
    if (system_ && mainVoice_ >= 0) system_->ReleaseVoice(mainVoice_);
    MainVoiceEnded();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // NaN and infinity become 0, as clamp would let NaN through.
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
}

void AudioSource::Play() {
    if (!CanPlay(clip_, "Play")) return;
    AudioSystem& audio = System();
    Refresh();
    // Resuming is enough if the own clip was held. If only the pause flag was set, with no own
    // clip started, playing_ is false and the code goes on to start a voice.
    if (paused_) {
        UnPause();
        if (playing_) return;
    } else if (playing_) {
        audio.ReleaseVoice(mainVoice_);
        // position_ is not cleared when a voice starts: after SetTime(2) and Play it still holds
        // 2, and a second Play would begin there instead of at 0.
        position_ = 0.0;
    }
    // A refused voice comes back as -1, which leaves the source stopped with position_ intact for
    // the next Play.
    mainVoice_ = audio.StartVoice(*this, false, clip_, position_, 1.f);
    playing_ = mainVoice_ >= 0;
}

void AudioSource::Stop() {
    if (system_) system_->ReleaseVoicesOf(*this, false);
    MainVoiceEnded();
}

void AudioSource::Pause() {
    Refresh();
    if (paused_) return;
    // Set even when nothing sounds; the next Play, PlayOneShot or UnPause clears it.
    paused_ = true;
    if (system_) system_->PauseVoicesOf(*this, true);
}

void AudioSource::UnPause() {
    Refresh();
    if (!paused_) return;
    paused_ = false;
    if (system_) system_->PauseVoicesOf(*this, false);
}

// Asks the device directly, since a const method cannot Refresh. A voice that has ended but is not
// yet retired therefore already counts as stopped.
bool AudioSource::isPlaying() const {
    return playing_ && !paused_ && mainVoice_ >= 0 && system_ &&
           system_->device().State(mainVoice_) != AudioDevice::VoiceState::Ended;
}

float AudioSource::time() const {
    if (mainVoice_ >= 0 && system_) return float(system_->device().Position(mainVoice_));
    return float(position_);
}

bool AudioSource::hasHeardTime() const {
    return isPlaying() && system_->device().ReportsPosition();
}

void AudioSource::SetTime(float seconds) {
    Refresh();
    if (!clip_) {
        Log::Warning("SetTime on '" + gameObject().name + "' did nothing: there is no clip", this);
        return;
    }
    const double length = clip_->length();
    double t = seconds;
    if (!std::isfinite(seconds) || seconds < 0.f || seconds > length) {
        Log::Warning(
            fmt::format("SetTime({:g}) on '{}' is outside clip '{}' (0 to {:g} s); clamped",
                        seconds, gameObject().name, clip_->name, length),
            this);
        // On a 5 s clip, 7 becomes 5 and -1 becomes 0; NaN and infinity go to 0.
        t = std::isfinite(seconds) ? std::clamp(t, 0.0, length) : 0.0;
    }
    if (mainVoice_ >= 0)
        system_->device().Seek(mainVoice_, t);
    else
        position_ = std::min(t, length);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    if (!CanPlay(clip, "PlayOneShot")) return;
    AudioSystem& audio = System();
    // The pause covers the whole source, so a new one-shot also resumes the own clip and the
    // earlier one-shots.
    if (paused_) UnPause();
    const float scale = std::isfinite(volumeScale) ? std::clamp(volumeScale, 0.f, 1.f) : 0.f;
    audio.StartVoice(*this, true, clip, 0.0, scale);
}

int AudioSource::oneShotCount() const {
    return system_ ? system_->OneShotsOf(*this) : 0;
}

void AudioSource::OnEnable() {
    // The clip is checked here because Play would log a warning without one.
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
