// The home scene's builders, one file per part of the screen, and what they
// share while the scene is being laid out: the world, the scene's
// controllers and the menu's canvas. Each builder places its objects under
// the canvas (the calendar on a canvas of its own), sets every designer field
// of the components it adds, and wires its controls to their handlers.
#pragma once

namespace engine {
class Scene;
class SceneObject;
class World;
}  // namespace engine

class AchivementManager;
class GameController;

namespace HomeParts {

struct Home {
    engine::World& world;
    GameController* controller = nullptr;
    AchivementManager* achievements = nullptr;
    engine::SceneObject* canvas = nullptr;
    engine::SceneObject* coinIcon = nullptr;
};

// The calendar, on a canvas above the menu; returns that canvas.
engine::SceneObject& BuildDailyReward(engine::Scene& scene);
// The selected song's title and the scrolling list of song cards.
void BuildSongList(Home& home);
// Each returns its panel, hidden.
engine::SceneObject& BuildSettings(Home& home);
engine::SceneObject& BuildShop(Home& home);
engine::SceneObject& BuildAchievements(Home& home);

}  // namespace HomeParts
