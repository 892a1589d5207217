// HitNotes: the note an own-colour hit plays along with the song — which
// pitch, when, and the small bank of clips it is played from.
//
// The pitch is a tone of the chord sounding at the hit (root, third, fifth,
// the octave, and back down, one step per hit, so a run of hits climbs and
// falls over the chord), an octave above the chord, in the song's key because
// the chord is. The note waits for the next sixteenth of the song's grid
// (swing included), so a hit a little early or late still lands in time.
//
// The bank is rendered once per process: one short bell-like pluck per MIDI
// pitch in [kLowest, kHighest], mono, immutable; playing a note takes no
// allocation. The switch is the stored key "hitsound" (1 on, the default; 0
// off), beside the other sound settings.
#pragma once

#include "engine/audio/audio_clip.h"
#include "game/core/stored_keys.h"
#include "game/music/music_map.h"

namespace music {

class HitNotes {
  public:
    HitNotes() = delete;

    static constexpr int kLowest = 60;
    static constexpr int kHighest = 96;
    static constexpr const char* kStoreKey = stored_keys::kHitNotes;

    struct Plan {
        int pitch = 72;
        // Song time the note is due.
        double at = 0.0;
    };
    // The note for the `count`-th hit (from 0) at song time `time`.
    static Plan PlanHit(const MusicMap& map, double time, int count);
    // The clip of `pitch` (folded by octaves into the bank's range).
    static const engine::AudioClipPtr& Clip(int pitch);

    // The stored switch of the current world.
    static bool Enabled();
    static void SetEnabled(bool on);
};

}  // namespace music
