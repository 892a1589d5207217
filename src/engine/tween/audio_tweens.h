// Tween shortcut for audio: a source's volume (music fades, ducking). The
// source is the target: destroying it stops the fade.
#pragma once

#include "engine/tween/tween.h"

namespace engine {

class AudioSource;

Tween DoFade(AudioSource& source, float volume, float duration);

}  // namespace engine
