// The game's single services as a play scene needs them, and the hand-over
// from the song list to a run.
//
// EnsureRunServices makes what the boot makes, in the order the game relies
// on: the run manager (with the run palette), then the player data store's
// component (its first-launch step reaches the run manager), then the sound
// manager with its music and effect sources, the eight synthesised effect
// clips and a groove on the music source. Each is kept across scenes; one
// that is already in service is left as it is, so calling this again (every
// play scene build does) changes nothing.
//
// PrerenderRunSounds starts synthesising those clips (the effects and the
// default groove) on worker threads; the app calls it first thing, so that
// the sound manager made while the home screen builds finds them ready
// instead of spending most of that build on synthesis. Without it the clips
// are made when the sound manager is, as before; either way they are made
// once per process and shared.
//
// ChooseSong does what tapping a playable song in the song list does before
// it loads the song's scene: the song on the music source, the song's index,
// title and speed on the run manager, the level number stored, and the
// level's starting colour stored as the ball colour (the song button's colour
// binding). The play scene reads all of it on its first frame.
#pragma once

#include <vector>

#include "engine/audio/clip_prerender.h"

struct Chart;
class GameData;
class GameManager;
class SoundManager;

namespace engine {
class World;
}

struct RunServices {
    GameManager* manager = nullptr;
    GameData* data = nullptr;
    SoundManager* sound = nullptr;
};

RunServices EnsureRunServices(engine::World& world);

void PrerenderRunSounds();
// The renders PrerenderRunSounds starts, one job per clip, for a platform
// that makes them itself (the browser build, between frames).
std::vector<engine::ClipPrerender::Job> RunSoundJobs();

void ChooseSong(engine::World& world, const Chart& chart, int levelIndex);
