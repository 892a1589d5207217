// The play scene of a song, built from its chart.
//
// BuildPlayScene lays out one level in `scene`: the run's services (made when
// missing), the physics layers, the sky, fog and sun, the border and sky
// pickers, the rig with the ball, the camera, the HUD, the colour planes, star
// points, speed pads and the finish where the chart puts them, and a spawn
// point for everything that is taken from the pool as the ball comes: ball
// groups, moving balls, coins, coin holders, road pieces, snow, ships, portals
// and swooping arches.
//
// Content within the spawn trigger's reach at the start (closer than
// RunTemplates::kSpawnAhead) spawns on the spawn point's first frame where its
// spawner can; coins and portals cannot, and are reported.
//
// RegisterPlayScenes adds the scenes "1", "2", ... to the world's build list,
// one per chart named in data/charts/index.json, in that order (song index i
// plays scene i + 1). A chart that cannot be read keeps its scene number,
// with an error in the log and an empty scene, so the songs after it still
// load their own levels.
#pragma once

#include <string>
#include <vector>

struct Chart;

namespace engine {
class Scene;
class World;
}  // namespace engine

void BuildPlayScene(engine::Scene& scene, const Chart& chart);

// The chart names of the scenes added, in build order.
std::vector<std::string> RegisterPlayScenes(engine::World& world);
