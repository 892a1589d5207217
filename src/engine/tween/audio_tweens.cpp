/*
 * Tweens a source's volume through its world's tween service; the callbacks hold a reference, so
 * the source must outlive their calls.
 */
#include "engine/tween/audio_tweens.h"

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"

namespace engine {

Tween DoFade(AudioSource& source, float volume, float duration) {
    return source.world().Service<Tweens>().AddValue<float>(
        &source, [&source] { return source.volume(); }, [&source](float v) { source.SetVolume(v); },
        volume, duration);
}

}  // namespace engine
