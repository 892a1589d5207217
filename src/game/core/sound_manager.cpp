// SoundManager's effects and hit notes (see sound_manager.h).
//
// An effect is a one-shot on the effects source, so effects overlap; an id
// outside listSound or a missing source is logged and plays nothing. Hit notes
// wait in a fixed array of slots for their grid time on the music's clock and
// are played from OnFrame, so a hit allocates nothing.
#include "game/core/sound_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/music/hit_notes.h"

void SoundManager::OnCreate() {
    if (SoundManager* current = instance.Get(); current && current != this) {
        world().DestroyImmediate(gameObject());
        return;
    }
    instance = this;
    world().KeepAcrossScenes(gameObject());
}

void SoundManager::PlaySound(int id) {
    if (id < 0 || id >= int(listSound.size())) {
        engine::Log::Error("SoundManager.PlaySound(" + std::to_string(id) +
                               "): there is no effect " + std::to_string(id) +
                               " (listSound holds " + std::to_string(listSound.size()) +
                               "); nothing is played",
                           this);
        return;
    }
    engine::AudioSource* effects = sound.Get();
    if (!effects) {
        engine::Log::Error("SoundManager.PlaySound(" + std::to_string(id) +
                               "): the sound source is not set; nothing is played",
                           this);
        return;
    }
    effects->PlayOneShot(listSound[size_t(id)]);
}

void SoundManager::StopMusic() {
    if (engine::AudioSource* source = music.Get()) source->Stop();
}

void SoundManager::PlayHitNote() {
    engine::AudioSource* song = music.Get();
    engine::AudioSource* effects = sound.Get();
    if (!songMap || !song || !effects || !song->isPlaying() || !music::HitNotes::Enabled()) return;
    if (countedFor_ != songMap.get()) {
        countedFor_ = songMap.get();
        hitCount_ = 0;
    }
    const music::HitNotes::Plan plan =
        music::HitNotes::PlanHit(*songMap, double(song->time()), hitCount_++);
    for (PendingNote& p : pending_) {
        if (p.at >= 0.0) continue;
        p = {plan.at, plan.pitch};
        return;
    }
    // A burst of hits faster than sixteenths: the queue is full, and one
    // more note on the same sixteenth would only be louder.
}

int SoundManager::pendingHitNotes() const {
    int n = 0;
    for (const PendingNote& p : pending_) n += p.at >= 0.0 ? 1 : 0;
    return n;
}

void SoundManager::OnFrame() {
    engine::AudioSource* song = music.Get();
    engine::AudioSource* effects = sound.Get();
    if (pendingHitNotes() == 0) return;
    // Notes of a song that stopped (a failure, the finish) are dropped.
    if (!song || !effects || !song->isPlaying()) {
        for (PendingNote& p : pending_) p.at = -1.0;
        return;
    }
    const double now = double(song->time());
    // Played within this frame rather than on its sixteenth exactly: the
    // frame is the finest time the game acts on.
    for (PendingNote& p : pending_) {
        if (p.at < 0.0) continue;
        // The song went back (a continue rewinds it): the note is stale.
        if (p.at - now > 1.0) {
            p.at = -1.0;
            continue;
        }
        if (now + 0.5 / 60.0 < p.at) continue;
        effects->PlayOneShot(music::HitNotes::Clip(p.pitch));
        p.at = -1.0;
    }
}
