// ChartGenerator: long, regular charts for benchmarks and soak runs.
//
// `points` ball groups stand `spacing` units apart from z = 30; a colour plane
// stands half-way between two groups after every `planeEvery` groups, turning
// the player through red, blue and yellow in turn. The ball in the middle lane
// (x = 0) of every group is always the colour the player has by then, so a
// ball that never steers scores on every group and reaches the finish: a run
// can be played start to finish without a script.
#pragma once

#include "game/scenes/chart.h"

class ChartGenerator {
  public:
    ChartGenerator() = delete;

    static constexpr float kFirstZ = 30.f;
    static constexpr float kSideLane = 3.f;

    static Chart Generate(int points, float spacing, int planeEvery = 40, int speed = 15);
};
