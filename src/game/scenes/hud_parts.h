// The HUD template's builders beside the main column of widgets: the end
// panels (win and lose) and the pause parts (button, count-in, pause card).
// Each places its objects under the HUD's root and wires its buttons to the
// controller it is given or adds.
#pragma once

#include "engine/math/vec.h"

namespace engine {
class SceneObject;
}  // namespace engine

class PauseController;

namespace HudParts {

// Below the screen: where the end panels wait until they slide in.
inline constexpr engine::Vec2 kPanelWaiting{0.f, -2200.f};

// "Game Over" and "Level Complete!", hidden and parked below the screen, with
// their LoseController and WinController wired.
engine::SceneObject& BuildLosePanel(engine::SceneObject& root);
engine::SceneObject& BuildWinPanel(engine::SceneObject& root);

// Each returns its object, hidden, and hands it to `pause`.
engine::SceneObject& BuildCountIn(engine::SceneObject& root, PauseController& pause);
engine::SceneObject& BuildPauseButton(engine::SceneObject& root, PauseController& pause);
engine::SceneObject& BuildPausePanel(engine::SceneObject& root, PauseController& pause);

}  // namespace HudParts
