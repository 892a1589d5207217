// The game's build list: the boot scene (build index 0), the home scene "Home"
// (1), then one play scene per song, "1", "2" ... in song-list order.
#pragma once

#include <string>
#include <vector>

namespace engine {
class World;
}  // namespace engine

namespace GameBuildList {

// Adds every scene of the game to `world`'s build list. Returns the names of
// the play scenes added (the song list's order). Call once per world.
std::vector<std::string> Register(engine::World& world);

// Adds the play scenes "1", "2", ... alone, one per chart named in
// data/charts/index.json, in that order (song index i plays scene i + 1). A
// chart that cannot be read keeps its scene number, with an error in the log
// and an empty scene, so the songs after it still load their own levels; a
// scene name already in the build list is left as it is. Returns the chart
// names, in build order.
std::vector<std::string> RegisterPlayScenes(engine::World& world);

}  // namespace GameBuildList
