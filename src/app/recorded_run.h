// Recorded runs: the headless play of one song's scene to its outcome, a
// recorder that writes down everything such a run (or a windowed one) was
// made of, and the replay that plays a recording back frame for frame.
//
// A replay runs on a store in memory: playing a recording back never pays its
// coins into the player's save, and the player's save cannot make the replay
// differ from the run it was recorded from. Before a frame is played the
// recording's game data is compared with the data now on disk; a changed chart,
// song or palette is named and nothing is played, since the same input on other
// data is another run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game_start.h"
#include "run_recording.h"
#include "run_summary.h"

namespace engine {
class World;
}

namespace chroma {

class AutoPlayer;

class RunRecorder {
  public:
    // Starts recording `world`'s raw input; `game` is what StartGame gave.
    RunRecorder(engine::World& world, const StartedGame& game, const std::string& scene);
    ~RunRecorder();
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    // After every frame: its length and the screen size.
    void AfterFrame(engine::World& world);
    // The recording as it stands, ended at the world's current frame.
    RunRecording Finish(engine::World& world, const RunWatch& watch);

  private:
    engine::World& world_;
    RunRecording recording_;
};

struct PlayLimits {
    int frames = -1;      // -1: none
    float runFor = -1.f;  // game seconds; -1: none
    // A run that neither wins nor loses in this much game time is stopped.
    double maxGameSeconds = 3600.0;
};

// Steps `world` (a started song's scene) with the auto player's hands until
// the run is won or lost, or a limit is reached.
RunWatch PlayToOutcome(engine::World& world, AutoPlayer& player, RunRecorder* recorder,
                       const PlayLimits& limits);

struct ReplayError {
    std::string text;
};

// Plays `recording` back in a fresh headless world; empty with the reason when
// it cannot be played as recorded (other game data, a scene not in this build).
std::optional<RunWatch> Replay(const RunRecording& recording, ReplayError& error);

}  // namespace chroma
