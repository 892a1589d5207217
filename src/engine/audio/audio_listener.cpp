/*
 * Passes the master volume through to the current world's audio system, which clamps and stores
 * it.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"

namespace engine {

float AudioListener::Volume() {
    return AudioSystem::Current().masterVolume();
}

void AudioListener::SetVolume(float volume) {
    AudioSystem::Current().SetMasterVolume(volume);
}

}  // namespace engine
