// Short levels written in a test, for one rule at a time: ball groups placed
// by hand on a road the ball rolls straight down (at x 0 unless steered).
#pragma once

#include <utility>
#include <vector>

#include "engine/math/vec.h"
#include "game/scenes/chart.h"

namespace test_levels {

// A group of three balls at `z`, each colour at its own x.
inline ChartSpawn Group(float z, float red, float blue, float yellow) {
    ChartSpawn s;
    s.kind = ChartSpawn::Kind::BallGroup;
    s.z = z;
    s.a = engine::Vec3(red, 0.5f, 0.f);
    s.b = engine::Vec3(blue, 0.5f, 0.f);
    s.c = engine::Vec3(yellow, 0.5f, 0.f);
    return s;
}

// A red-starting level at speed 15 with its three stars just before the finish.
inline Chart Level(std::vector<ChartSpawn> spawns, std::vector<ChartPlane> planes = {},
                   float finish = 400.f) {
    Chart c;
    c.name = "scenario";
    c.title = "Scenario";
    c.speed = 15;
    c.startColour = ChartColour::Red;
    c.spawns = std::move(spawns);
    c.planes = std::move(planes);
    c.finish = finish;
    c.stars = {finish - 30.f, finish - 20.f, finish - 10.f};
    return c;
}

}  // namespace test_levels
