// ChartAutopilot: a player's finger that knows the chart.
//
// Before every frame, Drive looks at the next thing ahead of the ball (a
// group, a moving ball, a coin, a coin holder), works out the colour the ball
// will have there from the chart's planes, picks the lane to take there (its
// own colour, the coin, or clear of every ball of another colour) and moves a
// held finger so that the ball heads for it. It only touches the screen while
// the rig rolls, so it never presses the HUD's first-tap button. For soak runs,
// benchmarks and scenario tests; the ball goes through exactly the steering
// code a real finger does.
#pragma once

#include <vector>

#include "engine/math/vec.h"
#include "game/scenes/chart.h"

class DragPlayer;

namespace engine {
class World;
}

class ChartAutopilot {
  public:
    // Where on the screen the finger goes down.
    static constexpr engine::Vec2 kFingerStart{540.f, 400.f};

    // Reads the chart's spawns and planes once; the chart must not change
    // while the autopilot drives.
    explicit ChartAutopilot(const Chart& chart);

    // The lane to take for the content after `ballZ` (0 when none is left).
    float TargetX(float ballZ, float ballX) const;
    // Schedules this frame's finger (call before world.Step()).
    void Drive(engine::World& world, const DragPlayer& player);
    // Lifts the finger if it is down.
    void Release(engine::World& world);
    bool fingerDown() const { return down_; }

  private:
    // One colour plane where the ball's colour becomes `colour`.
    struct PlaneAt {
        float z = 0.f;
        ChartColour colour = ChartColour::Red;
    };

    const Chart& chart_;
    // The chart's spawns by z (ties in chart order), and its planes by z with
    // only the first of each z kept: the lookups of every frame are searches.
    std::vector<const ChartSpawn*> spawnsByZ_;
    std::vector<PlaneAt> planesByZ_;
    engine::Vec2 finger_ = kFingerStart;
    bool down_ = false;
    bool wiggle_ = false;
};
