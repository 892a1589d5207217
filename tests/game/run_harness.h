// RunHarness: a whole play scene run headless, the way a player meets it.
//
// It makes a world (seeded), hands the chart's song to the run as the song
// list would, builds and loads the play scene, and then drives it only through
// what a player has: taps on the HUD's buttons through the event system, and a
// finger held on the screen and dragged sideways (scripted touches). Between
// frames a test reads what there is to see: where the rig and the ball are,
// the ball's colour, the coins, which panels show, and the bus events heard
// so far with the time they came.
//
// The autopilot (ChartAutopilot) steers along the chart: before every frame it
// picks the next thing ahead of the ball and moves a finger so the ball heads
// for the lane it should take there.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/math/vec.h"
#include "game/core/event_id.h"
#include "game/scenes/chart.h"
#include "game/scenes/chart_autopilot.h"

class CameraFollow;
class DragPlayer;
class GameManager;
class InGameUI;
class Movement;
class PauseController;
class RunProgress;

namespace engine {
class AudioSource;
class SceneObject;
class SphereCollider;
}  // namespace engine

class RunHarness {
  public:
    struct Heard {
        Observer::EventID id;
        double time;
    };

    explicit RunHarness(Chart chart, uint64_t seed = 20261222, int levelIndex = 0);
    ~RunHarness();
    RunHarness(const RunHarness&) = delete;
    RunHarness& operator=(const RunHarness&) = delete;

    // Stored values a test wants in place before the scene loads ("Star0"...).
    // Then builds and loads the scene (the constructor does not).
    void Load();

    // Frames --------------------------------------------------------------
    void Step(int frames = 1);
    void RunFor(float seconds);
    // Steps until `done` holds (true) or `maxSeconds` of game time pass (false).
    bool RunUntil(const std::function<bool()>& done, float maxSeconds);
    double Now() const;

    // The player's hands ---------------------------------------------------
    void TapFirstTap();
    void TapContinue();
    void TapNoThanks();
    // The HUD's corner pause button, and a button of the pause panel
    // ("Resume", "Restart", "Home").
    void TapPauseButton();
    void TapPausePanel(const char* button);
    // A finger down (at the lower middle of the screen), moved, lifted.
    void HoldFinger();
    void MoveFinger(float dxPixels);
    void ReleaseFinger();
    bool fingerDown() const { return fingerDown_; }
    // Steers along the chart before every frame while on (holds the finger).
    void SetAutopilot(bool on);

    // What there is to see -------------------------------------------------
    DragPlayer& player() const;
    InGameUI& hud() const;
    GameManager& manager() const;
    Movement& movement() const;
    CameraFollow& camera() const;
    PauseController& pause() const;
    RunProgress& progress() const;
    // The run's music source (the sound manager's).
    engine::AudioSource& music() const;
    engine::Vec3 RigPosition() const;
    engine::Vec3 BallLocal() const;
    engine::Vec3 CameraPosition() const;
    const std::string& BallColor() const;
    int StoredCoins() const;
    int BonusCoin() const;
    bool ColliderOn() const;
    static bool Shown(const engine::SceneObject* object);
    int Count(Observer::EventID id) const;
    // When `id` was first (nth, from 0) heard; nullopt when it was not.
    std::optional<double> TimeOf(Observer::EventID id, int nth = 0) const;
    const std::vector<Heard>& heard() const { return heard_; }
    // A hash of the run's visible state, for determinism checks.
    uint64_t StateHash() const;

    const Chart& chart() const { return chart_; }
    engine::World& world() { return world_; }

  private:
    class Recorder;

    Chart chart_;
    int levelIndex_;
    engine::World world_;
    std::vector<Heard> heard_;
    engine::Vec2 finger_{540.f, 400.f};
    bool fingerDown_ = false;
    std::optional<ChartAutopilot> autopilot_;
};
