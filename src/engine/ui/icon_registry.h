// IconRegistry: the icons an Image can show (ImageShape::Icon with the
// sprite's iconName), by name.
//
// An icon is a signed distance function on the square [-1, 1]^2 (y up,
// negative inside); the UI atlas paints every registered icon into coverage
// once, so that drawing one costs a textured quad, like a glyph, in the order
// registered. A game registers its icons at start-up, before its first frame
// is drawn. The engine has one of its own, "close" (the ad overlay's button),
// listed after the registered ones unless a game registers it itself
// (IconRegistry::Close) to give it a place in its own order. icon_sdf.h has
// the primitives icons are made of.
//
// The registry is one for the process, safe from any thread. Its generation
// changes with every new icon: an atlas baked before an icon arrived knows it
// is out of date.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec.h"

namespace engine {

// The icon's signed distance at p, in icon units.
using IconDistance = float (*)(Vec2 p);

class IconRegistry {
  public:
    IconRegistry() = delete;

    struct Entry {
        std::string name;
        IconDistance distance = nullptr;
    };

    // Makes the icon known. The same name with the same function again
    // changes nothing; another function under a taken name, an empty name or
    // no function is a programming error (engine::Error).
    static void Register(std::string_view name, IconDistance distance);
    // Null for a name that is no icon.
    static IconDistance Find(std::string_view name);
    // Every icon: the registered ones in order, then the engine's own that
    // were not registered.
    static std::vector<Entry> All();
    static uint64_t Generation();

    // The engine's own "close": a cross.
    static float Close(Vec2 p);
};

}  // namespace engine
