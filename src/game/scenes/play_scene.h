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
// The build list (game_build_list.h) adds one such scene per song.
#pragma once

struct Chart;

namespace engine {
class Scene;
}  // namespace engine

void BuildPlayScene(engine::Scene& scene, const Chart& chart);
