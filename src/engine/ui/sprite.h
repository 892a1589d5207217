// Sprite: a picture an Image shows. Pictures are drawn procedurally, so a
// sprite is a shape description rather than pixels: designers' data files name
// the shape (ui_shape.h: the engine's and the ones a game registers), its
// colours and, for icons, the icon (icon_registry.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/ui/ui_shape.h"

namespace engine {

// The scene's patterns (gl_scene_pass.h), for shapes that draw a surface of
// the scene (a registered style with `patterned`): in `accentColor` (its
// alpha the strength), `patternScale` to a unit of the surface's mesh.
enum class SpritePattern { None, Bands, Segments, Dots, Stripes };

// Icons are the ones registered (icon_registry.h); another name draws a plain
// rounded square, so a typo shows rather than vanishes.

struct Sprite {
    ImageShape shape = ImageShape::Rect;
    // RoundedRect: corner radius in the image's local units.
    float cornerRadius = 0.f;
    // Ring: line width as a fraction of the radius; a registered shape may read it too.
    float thickness = 0.2f;
    std::string iconName;
    // The picture's own colours; the Image's colour tints them.
    Color color = Color::White();
    Color accentColor = Color::Gray();
    SpritePattern pattern = SpritePattern::None;
    float patternScale = 4.f;

    friend bool operator==(const Sprite&, const Sprite&) = default;
};

// "None", "Bands", "Segments", "Dots", "Stripes" (any case), else nullopt.
std::optional<SpritePattern> ParseSpritePattern(std::string_view name);

}  // namespace engine
