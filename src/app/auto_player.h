// AutoPlayer: the app's stand-in for a player's hands in a play scene, for
// screenshots, soak runs and figures taken from the real app.
//
// Once a play scene's HUD has been up for kTapAfterSeconds of game time (the
// scene is still fading in, as a player would tap), it taps the start button
// through the UI's event system. In Steer mode it then drives the chart
// autopilot before every frame: a held finger moves the ball into every ball of
// its own colour, and once the win panel has been up for kReplayAfterSeconds
// it taps Replay, so a long run goes on playing the song (soak runs, memory
// figures). In TapStart mode it does nothing more, so the ball rolls straight
// on into a ball of another colour and the continue countdown shows.
//
// Call BeforeFrame before every world step; it works out which song is playing
// from the active scene's name ("1" plays the first chart of the build list)
// and starts over whenever a new play scene comes up (a replay).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "command_line.h"
#include "engine/core/object.h"

class ChartAutopilot;
class InGameUI;
struct Chart;

namespace engine {
class RectTransform;
class World;
}  // namespace engine

namespace chroma {

// The song number of a play scene's name ("1" is the first of `songs`), 0
// for any other scene.
int PlaySceneNumber(const std::string& sceneName, int songs);

class AutoPlayer {
  public:
    static constexpr double kTapAfterSeconds = 0.5;
    static constexpr double kReplayAfterSeconds = 3.0;

    // `charts`: the play scenes' chart names in build order (what
    // GameBuildList::Register returns).
    AutoPlayer(AutoPlay mode, std::vector<std::string> charts);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    void BeforeFrame(engine::World& world);
    bool tapped() const { return tapped_; }

  private:
    // The steering finger is ScriptedInput's default one.
    static constexpr int kTapFinger = 2;
    static void Tap(engine::World& world, const engine::RectTransform& target);
    void StartSteering(engine::World& world);
    void ReplayAfterWin(engine::World& world, const InGameUI& hud);

    AutoPlay mode_;
    std::vector<std::string> charts_;
    engine::Ref<InGameUI> hud_;
    double hudSeenAt_ = 0.0;
    // When the win panel came up; negative while it is not up.
    double wonAt_ = -1.0;
    bool replayed_ = false;
    bool tapped_ = false;
    // The autopilot holds the chart by reference: both live as long as the scene.
    std::unique_ptr<Chart> chart_;
    std::unique_ptr<ChartAutopilot> pilot_;
};

}  // namespace chroma
