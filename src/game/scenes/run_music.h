// RunMusic: the song a run plays, synthesised from a short score.
//
// No recorded music ships with the game. Until the song list brings each
// song's own score, a run plays a groove at its chart's tempo: four-on-the-
// floor kick, off-beat hats, a bass walking the chord roots and a plucked
// pentatonic line, as long as the level lasts. Clips are rendered at a lower
// sample rate than the effects (music needs less), once per world and name.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/note.h"

class RunMusic {
  public:
    RunMusic() = delete;

    static constexpr int kSampleRate = 22050;

    // The groove, `seconds` long (rounded up to whole bars).
    static engine::AudioClipPtr Render(int bpm, float seconds);
    // The groove's notes for `bars` bars at `beat` seconds a beat.
    static std::vector<engine::Note> Notes(float beat, int bars);
    // The same, made once per world under the resource name `name`.
    static engine::AudioClipPtr Groove(const std::string& name, int bpm, float seconds);
};
