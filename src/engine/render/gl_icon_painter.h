// GlIconPainter: paints the UI's icons (icon_registry.h) into coverage for
// the UI atlas, so that drawing one costs a textured quad, like a glyph.
//
// Painting turns an icon's signed distance into anti-aliased coverage, one
// sample per pixel centre. A name nobody registered paints the plain rounded
// square ("?", the atlas's last icon), so a typo shows rather than vanishes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/ui/icon_registry.h"

namespace engine {

class GlIconPainter {
  public:
    static constexpr const char* kFallbackName = "?";

    // What the atlas bakes, in its order: IconRegistry::All(), then the
    // fallback square as "?".
    static std::vector<IconRegistry::Entry> Icons();
    static bool IsKnown(std::string_view name);

    // Paints `name` as coverage (0 outside, 255 inside) into a size x size
    // block starting at `out`, rows `stride` bytes apart, top row first.
    static void Paint(std::string_view name, int size, uint8_t* out, int stride);
    static void Paint(IconDistance distance, int size, uint8_t* out, int stride);

    // The signed distance of the icon at p (icon units; < 0 inside).
    static float Distance(std::string_view name, float x, float y);
};

}  // namespace engine
