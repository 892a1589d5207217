// GameEffects: the game's own effect sounds, one for each effect clip number
// of the sound manager, designed for what the number marks:
//   0 "tap"      (not used by the game; a soft tap, so the slot is never silent)
//   1 "crash"    the player fails: a low thud under a burst of noise
//   2 "chime"    a star point, a claimed prize: bright bell notes going up
//   3 "rise"     set-up and continue: a whoosh that rises and brightens
//   4 "open"     a home panel opens: a soft click that lifts
//   5 "rush"     a fast coin: a short, quick whoosh
//   6 "close"    a panel closes, a shop item is tapped: a soft click that falls
//   7 "fanfare"  the win screen: a rising major arpeggio to a held chord
// The engine supplies the instruments and note rendering; the designs and
// their numbering is EffectClip's, so listSound is built in the game's own order.
#pragma once

#include <string_view>

#include "engine/audio/audio_clip.h"
#include "game/core/effect_clip.h"

namespace music {

class GameEffects {
  public:
    GameEffects() = delete;

    static constexpr int kCount = effect_clip::kCount;
    static constexpr int kSampleRate = 48000;

    // The effect for clip number `number`, made fresh (null, logged, for a
    // number outside 0..7).
    static engine::AudioClipPtr Make(int number);
    // "crash", "chime" ...; nullptr outside 0..7.
    static const char* Name(int number);
    // The number of an effect by name; -1 for a name that is none of them.
    static int Number(std::string_view name);
};

}  // namespace music
