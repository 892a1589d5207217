// The autopilot's choice of lane, from the chart alone: which spawn counts as
// the next one (spawns listed out of order, two at one z, one the ball has
// only just passed) and which colour the ball has there (the last plane before
// it, two planes at one z, planes at or behind z = -1 that count for nothing).
// Each ball group below puts its three colours on lanes of its own, so the
// lane the autopilot picks names both the spawn and the colour.
#include <gtest/gtest.h>

#include <vector>

#include "game/scenes/chart.h"
#include "game/scenes/chart_autopilot.h"

namespace {

ChartSpawn Group(float z, float red, float blue, float yellow) {
    ChartSpawn s;
    s.kind = ChartSpawn::Kind::BallGroup;
    s.z = z;
    s.a = {red, 0.f, 0.f};
    s.b = {blue, 0.f, 0.f};
    s.c = {yellow, 0.f, 0.f};
    return s;
}

ChartPlane Plane(float z, ChartColour colour) {
    ChartPlane p;
    p.z = z;
    p.colour = colour;
    return p;
}

struct LaneCase {
    const char* what;
    std::vector<ChartSpawn> spawns;
    std::vector<ChartPlane> planes;
    float ballZ;
    float wantX;
};

TEST(ChartAutopilot, PicksTheNextSpawnAndTheColourTheBallHasThere) {
    using C = ChartColour;
    const ChartSpawn near = Group(10.f, -3.f, 0.f, 3.f);
    const ChartSpawn far = Group(30.f, -2.f, 1.f, 4.f);
    const ChartSpawn twin = Group(10.f, -2.f, 1.f, 4.f);
    const LaneCase cases[] = {
        {"the nearest spawn ahead, though listed last", {far, near}, {}, 0.f, -3.f},
        {"of two spawns at one z, the one listed first", {near, twin}, {}, 0.f, -3.f},
        {"the other order of the same two", {twin, near}, {}, 0.f, -2.f},
        {"a spawn passed by less than a ball's reach is still next", {near, far}, {}, 11.f, -3.f},
        {"one passed by more is not", {near, far}, {}, 11.5f, -2.f},
        {"the last plane before the spawn",
         {far},
         {Plane(20.f, C::Yellow), Plane(5.f, C::Blue)},
         0.f,
         4.f},
        {"a plane at the spawn's own z is not before it",
         {near},
         {Plane(10.f, C::Yellow), Plane(2.f, C::Blue)},
         0.f,
         0.f},
        {"of two planes at one z, the one listed first",
         {far},
         {Plane(20.f, C::Blue), Plane(20.f, C::Yellow)},
         0.f,
         1.f},
        {"a plane at z = -1 leaves the starting colour", {near}, {Plane(-1.f, C::Blue)}, 0.f, -3.f},
        {"so does one behind it", {near}, {Plane(-6.f, C::Yellow)}, 0.f, -3.f},
        {"a plane just ahead of -1 counts", {near}, {Plane(-0.5f, C::Yellow)}, 0.f, 3.f},
        {"nothing left ahead: the middle", {near}, {}, 40.f, 0.f},
    };
    for (const LaneCase& c : cases) {
        Chart chart;
        chart.startColour = C::Red;
        chart.spawns = c.spawns;
        chart.planes = c.planes;
        const ChartAutopilot pilot(chart);
        EXPECT_FLOAT_EQ(pilot.TargetX(c.ballZ, 0.f), c.wantX) << c.what;
    }
}

}  // namespace
