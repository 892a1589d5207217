// LevelGenerator: a song's level laid out from its music.
//
// Needs the song's MusicMap (where its beats, notes and sections fall) and
// the song's place in the list, its starting speed and colour. Deterministic:
// the same map and plan give the same chart (one seeded generator).
//
// The road is walked in time. Each section runs at its own speed (the song's
// speed, plus more for a section of higher energy and for a song further down
// the list); a colour plane at every section boundary brings the new colour
// and speed, and the road stays empty for kPlaneQuiet seconds after it. In a
// section, content lands on the music:
//   - a held lead note (a beat and a half or longer): a moving ball, of the
//     own colour to take or of another colour on one side, with the other
//     side free;
//   - two lead notes close together (a fast run): a quick pair of groups, the
//     own ball in the same lane for both;
//   - in a quiet section, the lead's phrases: a trail of coins whose lane
//     follows the melody's pitch;
//   - otherwise the strong onsets (kicks, snares, lead notes) as ball groups,
//     no closer than a gap that shrinks with the section's energy and the
//     song's place;
//   - in the loudest section, once: a speed-burst coin, a pad back to the
//     section's speed and an empty stretch after it.
// Every group keeps the own ball 3 units or more from the others; layouts that
// put another colour at an edge or in the middle come first until the level
// has one of each, so no still ball wins. Star points end the first, second
// and third thirds of the road; the finish follows the last section.
// Each content's z is where the road is at its onset's time, with every
// speed change counted from the moment the ball meets its marker
// (LevelCheck's timeline), so the rig meets it on the beat.
#pragma once

#include <cstdint>
#include <string>

#include "game/music/music_map.h"
#include "game/scenes/chart.h"

struct LevelPlan {
    std::string name;
    std::string title;
    std::string artist;
    // 0 for the first song of the list; density and speed grow with it.
    int place = 0;
    // The song's starting speed (its button's speedSong).
    int speed = 15;
    ChartColour startColour = ChartColour::Red;
    uint64_t seed = 1;
};

class LevelGenerator {
  public:
    LevelGenerator() = delete;

    // Empty road after a colour plane, in seconds.
    static constexpr double kPlaneQuiet = 1.4;
    // Content needs the spawn trigger's reach: nothing but ball groups before it.
    static constexpr float kSpawnAhead = 72.f;
    static constexpr int kBurstSpeed = 71;

    static Chart Generate(const music::MusicMap& map, const LevelPlan& plan);
    // The speed a section of `energy` runs at in a song of `plan`.
    static int SectionSpeed(const LevelPlan& plan, float energy, float firstEnergy);
};
