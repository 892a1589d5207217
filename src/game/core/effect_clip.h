// EffectClip: the game's effect sounds by number.
//
// The number is an index into the sound manager's listSound, which the effect
// designs (music/game_effects) fill in this order; the callers that play an
// effect name it here instead of writing its number, so a new effect or a
// reordered list changes one place. The numbers themselves stay: the designer
// data and the clips are laid out by them.
#pragma once

namespace effect_clip {

enum class EffectClip : int {
    Tap = 0,         // not used by the game
    Failure = 1,     // the player hits a ball of another colour or an obstacle
    Star = 2,        // a star point passed, an achievement prize claimed
    SetUp = 3,       // the player set up at the start and again after a continue
    PanelOpen = 4,   // a home panel opens
    FastCoin = 5,    // a speed coin sets the speed above 70
    PanelClose = 6,  // a home panel closes, a shop item is tapped
    Win = 7,         // the win screen opens
};

inline constexpr int kCount = 8;

constexpr int Number(EffectClip clip) {
    return static_cast<int>(clip);
}

}  // namespace effect_clip

using effect_clip::EffectClip;
