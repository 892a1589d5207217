// The whole-run tests' few helpers: the shipped test chart, a ball spawn
// point by name and the group it put on the road last, and a run loaded and
// started with its first tap.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../run_harness.h"
#include "../test_levels.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/run/color_ball_controller.h"
#include "game/run/spawn_ball.h"
#include "game/scenes/chart.h"

namespace {

inline Chart TestChart() {
    std::string error;
    std::optional<Chart> c = Chart::Load("test", error);
    EXPECT_TRUE(c) << error;
    return c ? *c : Chart{};
}

using test_levels::Group;
using test_levels::Level;

// A ball spawn point by name ("S3" stands for the chart's spawn 3), asleep or awake.
inline SpawnBall* Spawner(RunHarness& run, const std::string& name) {
    for (SpawnBall* s : run.world().FindObjectsOfType<SpawnBall>(true))
        if (s->gameObject().name == name) return s;
    return nullptr;
}

// The group a ball spawn point put on the road last.
inline ColorBallController* GroupOf(RunHarness& run, const std::string& spawnPoint) {
    SpawnBall* s = Spawner(run, spawnPoint);
    return s ? s->ColorBalls.Get() : nullptr;
}

inline void Start(RunHarness& run) {
    run.Load();
    run.RunFor(0.5f);
    run.TapFirstTap();
}

}  // namespace
