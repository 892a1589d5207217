// ColorSymbols: a shape for each ball colour, so that the three colours tell
// apart without seeing colour: a bar for "Red", a ring for "Blue", a
// triangle for "Yellow".
//
// The shapes are the render settings' marks (engine/render/render_settings.h)
// keyed by the colour names, so a ball whose renderer asks for its tag's mark
// shows the symbol of whatever colour its spawner tagged it, is culled with
// it and disappears with it when a hit switches its renderer off. Colour
// planes name their colour as their mark key; the player's ball spins, so its
// symbol rides on an object of its own (PlayerSymbol).
//
// The symbols are flat, facing -z (the way the camera looks at everything it
// meets), one unit across, unlit and fogged like the balls. They are near
// black: a luminance step from every ball colour (what survives every kind of
// colour blindness), and apart from the skins' patterns, which are all light.
//
// On by default; the player turns them off in the settings, stored under
// kStoreKey (1 on, 0 off; a missing key reads as on).
#pragma once

#include <string_view>

#include "engine/math/vec.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "game/core/colour_names.h"
#include "game/core/stored_keys.h"

namespace engine {
class Store;
class World;
}  // namespace engine

class ColorSymbols {
  public:
    ColorSymbols() = delete;

    static constexpr const char* kStoreKey = stored_keys::kColorSymbols;
    static constexpr std::array<const char*, 3> kColourNames = colour_names::kByIndex;

    static bool On(const engine::Store& store);
    static void SetOn(engine::Store& store, bool on);

    // The shape of colour 0 (Red), 1 (Blue) or 2 (Yellow); shared, made once.
    static engine::MeshPtr Shape(int colour);
    // Its look, a fresh material (one set per world, made by Install).
    static engine::MaterialPtr Look(int colour);
    // The colour index of a colour name, or -1.
    static int IndexOf(std::string_view name);

    // Puts the three marks into the world's render settings and shows them
    // when the stored setting is on. Called as a play scene loads, so a
    // setting changed at home takes effect on the next run.
    static void Install(engine::World& world);

    // Where a ball's symbol goes in the ball's own space (diameter 1): just
    // off the face the camera sees, tipped back to meet its downward look.
    static engine::Mat4 BallPlacement();
    // The same as its parts, for an object of its own.
    static constexpr float kBallTilt = 24.f;
    static constexpr float kBallSymbolSize = 0.58f;
    static engine::Vec3 BallSymbolOffset();
};
