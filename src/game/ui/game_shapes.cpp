// Each shape is a style: its name as data files write it, its distance
// function (shaders/<shape>.glsl, embedded at build time) and the sprite's
// fields its quad carries. Sphere and Swatch draw the scene's patterns, so
// their second parameter is the pattern's scale and they take no radial fill.
#include "game/ui/game_shapes.h"

#include <mutex>

#include "engine/math/vec.h"
#include "engine/ui/sprite.h"
#include "game/ui/game_icons.h"
#include "game/ui/shaders/coin.glsl.h"
#include "game/ui/shaders/disc.glsl.h"
#include "game/ui/shaders/sphere.glsl.h"
#include "game/ui/shaders/swatch.glsl.h"

namespace GameUi {
namespace {

engine::UiShapeParams LabelSize(const engine::Sprite& sprite, float) {
    return {engine::Clamp01(sprite.thickness), 0.f};
}

engine::UiShapeParams Pattern(const engine::Sprite& sprite, float) {
    return {float(int(sprite.pattern)), sprite.patternScale};
}

}  // namespace

namespace styles {
const engine::UiShapeStyle kCoin{.name = "Coin", .glsl = shaders::kCoinGlsl};
const engine::UiShapeStyle kDisc{.name = "Disc", .glsl = shaders::kDiscGlsl, .params = LabelSize};
const engine::UiShapeStyle kSphere{.name = "Sphere",
                                   .glsl = shaders::kSphereGlsl,
                                   .params = Pattern,
                                   .square = true,
                                   .patterned = true,
                                   .radialFill = false};
const engine::UiShapeStyle kSwatch{.name = "Swatch",
                                   .glsl = shaders::kSwatchGlsl,
                                   .params = Pattern,
                                   .patterned = true,
                                   .radialFill = false};
}  // namespace styles

void RegisterShapes() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const engine::UiShapeStyle* style :
             {&styles::kCoin, &styles::kDisc, &styles::kSphere, &styles::kSwatch})
            engine::UiShapeRegistry::Register(*style);
        RegisterIcons();
    });
}

}  // namespace GameUi
