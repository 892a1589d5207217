// Sprite: a picture an Image shows. Pictures are drawn procedurally, so a
// sprite is a shape description rather than pixels: designers' data files name
// the shape, its colours and, for icons, the icon.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/math/color.h"

namespace engine {

enum class ImageShape { Rect, RoundedRect, Circle, Ring, Star, Coin, Disc, Icon, Sphere, Swatch };

// Sphere: a lit ball in `color` seen as the run's camera sees one; Swatch: a
// rounded square of a surface seen from above, in `color` as the run shows
// it. Either can carry the scene's pattern (gl_scene_pass.h) in
// `accentColor` (its alpha the strength), `patternScale` to a unit of the
// ball (diameter 1) or of the road mesh (10 across).
enum class SpritePattern { None, Bands, Segments, Dots, Stripes };

// Icon names the renderer knows: "play", "lock", "gear", "cart", "trophy",
// "gift", "music", "sound", "vibrate", "close", "video", "home", "replay", "symbols",
// and the colour marks "markBar", "markRing", "markTriangle".
// Another name draws a plain rounded square, so a typo shows rather than vanishes.

struct Sprite {
    ImageShape shape = ImageShape::Rect;
    // RoundedRect: corner radius in the image's local units.
    float cornerRadius = 0.f;
    // Ring: line width as a fraction of the radius. Disc: size of the label hole.
    float thickness = 0.2f;
    std::string iconName;
    // The picture's own colours; the Image's colour tints them.
    Color color = Color::White();
    Color accentColor = Color::Gray();
    SpritePattern pattern = SpritePattern::None;
    float patternScale = 4.f;

    friend bool operator==(const Sprite&, const Sprite&) = default;
};

// "Rect", "RoundedRect", ... as in the enum (any case); nullopt for anything else,
// so that a data loader can name the file and field in its error.
std::optional<ImageShape> ParseImageShape(std::string_view name);
// "None", "Bands", "Segments", "Dots", "Stripes" (any case), else nullopt.
std::optional<SpritePattern> ParseSpritePattern(std::string_view name);
const char* ToString(ImageShape shape);

}  // namespace engine
