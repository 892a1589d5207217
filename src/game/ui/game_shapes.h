// The game's own UI shapes, beside the engine's generic ones (ui_shape.h):
//   Coin    a gold coin: a disc with a ring in the accent colour
//   Disc    a record: a label in the accent colour (its size `thickness`
//           of the disc) round a spindle hole
//   Sphere  a ball as the run's camera sees one, lit, with the ball skin's
//           pattern (`pattern`, `patternScale` to the ball's diameter 1)
//   Swatch  a rounded square of road from above, with the road skin's
//           pattern (`patternScale` to the road mesh, 10 across)
// GameUi::ImageShape names every shape the game draws, the engine's and its
// own, with the spellings the game's code has always used
// (ImageShape::RoundedRect, ImageShape::Coin ...); it converts both ways with
// engine::ImageShape. RegisterShapes makes the game's shapes known to data
// files by name and its icons (game_icons.h) to the UI atlas: call it once
// at start-up, before data is read or a frame drawn (again is harmless).
#pragma once

#include "engine/ui/ui_shape.h"

namespace GameUi {

namespace styles {
extern const engine::UiShapeStyle kCoin, kDisc, kSphere, kSwatch;
}  // namespace styles

struct ImageShape : engine::ImageShape {
    constexpr ImageShape() = default;
    constexpr ImageShape(engine::ImageShape shape) : engine::ImageShape(shape) {}

    static constexpr engine::ImageShape Coin{styles::kCoin};
    static constexpr engine::ImageShape Disc{styles::kDisc};
    static constexpr engine::ImageShape Sphere{styles::kSphere};
    static constexpr engine::ImageShape Swatch{styles::kSwatch};
};

// The game's shapes and icons, registered with the engine (thread-safe, once).
void RegisterShapes();

}  // namespace GameUi
