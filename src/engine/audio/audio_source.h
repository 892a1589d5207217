// AudioSource: plays clips from a scene object.
//
// A source has a clip of its own, played with Play and controlled with
// Stop / Pause / UnPause / SetTime, and any number of one-shots
// (PlayOneShot): each on its own voice, overlapping whatever already sounds,
// scaled by the source's volume, leaving the source's clip and play position
// alone. Stop ends both; Pause and UnPause hold and release both.
//
// Play positions: Stop rewinds to 0; SetTime on a stopped source sets where
// the next Play starts; Play on a paused source resumes, on a playing one
// starts over. A clip that ends (not looping) stops the source: isPlaying
// turns false and time() reads 0.
//
// Volume, `mute` and `loop` may be changed at any time; they reach the voices
// at the end of the frame (after the tweens have moved), and before a
// loopback render.
//
// A source plays only while it is active and enabled: playing one that is not
// logs a warning; disabling it stops it; enabling it plays its clip when
// `playOnAwake` is set.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"

namespace engine {

class AudioSystem;

class AudioSource : public Behaviour {
  public:
    AudioSource() = default;
    ~AudioSource() override;

    bool mute = false;
    bool loop = false;
    bool playOnAwake = true;

    const AudioClipPtr& clip() const { return clip_; }
    // A different clip stops the source's own clip and rewinds; the same one
    // changes nothing. One-shots play on.
    void SetClip(AudioClipPtr clip);

    // 0..1; values outside are clamped.
    float volume() const { return volume_; }
    void SetVolume(float volume);

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // The source's own clip is sounding (not paused, not ended).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }

    // Play position of the source's own clip, in seconds.
    float time() const;
    // time() is read from a device that reports where the sound is, and the
    // own clip is sounding: a clock may follow it.
    bool hasHeardTime() const;
    void SetTime(float seconds);

    // Plays `clip` once over whatever sounds, at volume() * volumeScale
    // (volumeScale clamped to 0..1).
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.f);
    // One-shots still sounding (or paused).
    int oneShotCount() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AudioSystem;

    AudioSystem& System();
    bool CanPlay(const AudioClipPtr& clip, const char* what);
    // Notices that the own clip ended since the last frame.
    void Refresh();
    void MainVoiceEnded();
    void ForgetSystem();
    float Gain() const { return mute ? 0.f : volume_; }

    AudioClipPtr clip_;
    float volume_ = 1.f;
    bool playing_ = false;
    bool paused_ = false;
    // The play position while no voice plays the own clip.
    double position_ = 0.0;
    int mainVoice_ = -1;
    AudioSystem* system_ = nullptr;
};

}  // namespace engine
