#include "game/core/sound_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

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
