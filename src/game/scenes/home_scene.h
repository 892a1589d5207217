// The home scene "Home": the menu between runs.
//
// BuildHomeScene lays it out in code the way the designer would in a scene
// file: the game's services (made when missing), the daily-reward calendar's
// panel, the home canvas with the coin total, the record disc, the song list,
// the buttons for settings, shop, achievements and the bonus video, the
// panels they open, the loading screen and the fade that opens the scene, and
// wires every control to its handler.
//
// The song list, shop and settings panel are built from their own components
// and data (data/songs, data/shop); the achievement rows from
// data/achievements/achievements.json. A data file that cannot be read is
// reported and its part of the screen stays empty; the rest works.
#pragma once

#include <string>

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace HomeScene {

inline constexpr const char* kName = "Home";

// Paths of the objects that tests and tools look for, from the scene's root.
inline constexpr const char* kCanvas = "HomeCanvas";
inline constexpr const char* kController = "HomeController";

void Build(engine::Scene& scene);

}  // namespace HomeScene
