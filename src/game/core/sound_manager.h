// SoundManager: the game's two audio sources, kept across every scene change.
//
// `music` carries the song of the run: the song list puts the song's clip on it
// in the home scene and the play scene plays it, so the source must outlive the
// switch between them. `sound` plays the effect clips of `listSound` by number,
// each as a one-shot so that effects overlap rather than cut each other off.
// A copy that comes with a reloaded scene destroys itself as it is created.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"

class SoundManager : public engine::Behaviour {
  public:
    static inline engine::Ref<SoundManager> instance;

    engine::Ref<engine::AudioSource> music;
    engine::Ref<engine::AudioSource> sound;
    // The effect clips by effect number (0 is not used).
    std::vector<engine::AudioClipPtr> listSound;

    // Plays effect `id` once on `sound`, over whatever already sounds there. An
    // id outside listSound, or no `sound` source, is logged and plays nothing.
    void PlaySound(int id);
    void StopMusic();

  protected:
    void OnCreate() override;
};
