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

}  // namespace GameBuildList
