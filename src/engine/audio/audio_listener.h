// AudioListener: the ear of the current world. Its volume is the master
// volume over every source (the settings' mute is per source instead).
#pragma once

namespace engine {

class AudioListener {
  public:
    static float Volume();
    // 0..1; values outside are clamped.
    static void SetVolume(float volume);
};

}  // namespace engine
