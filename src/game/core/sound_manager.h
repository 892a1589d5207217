// SoundManager: the game's two audio sources, kept across every scene change.
//
// `music` carries the song of the run: the song list puts the song's clip on it
// in the home scene and the play scene plays it, so the source must outlive the
// switch between them. `sound` plays the effect clips of `listSound` by number,
// each as a one-shot so that effects overlap rather than cut each other off.
// A copy that comes with a reloaded scene destroys itself as it is created.
//
// Hit notes (beside the effects, which stay as they are): `songMap` is where
// the music's chords and grid fall, handed over with the song's clip; an
// own-colour hit calls PlayHitNote, which waits for the song's next sixteenth
// (read off the music source's play position) and plays a note of the chord
// then, on `sound`. Waiting notes sit in a fixed queue: no allocation.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "game/music/music_map.h"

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

    // The music's map for the song on `music`; null plays no hit notes.
    std::shared_ptr<const music::MusicMap> songMap;
    // A note of the song's current chord, on its next sixteenth; nothing when
    // the stored switch is off, there is no map, or the song is not playing.
    void PlayHitNote();
    // Notes waiting for their sixteenth.
    int pendingHitNotes() const;

  protected:
    void OnCreate() override;
    void OnFrame() override;

  private:
    struct PendingNote {
        double at = -1.0;  // song time; below 0: a free slot
        int pitch = 0;
    };
    std::array<PendingNote, 8> pending_{};
    int hitCount_ = 0;
    // The map hits were counted for: a new song starts its walk again.
    const music::MusicMap* countedFor_ = nullptr;
};
