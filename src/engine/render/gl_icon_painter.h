// GlIconPainter: the UI's icons, painted once on the CPU into the UI atlas
// (so that drawing one costs a textured quad, like a glyph).
//
// Each icon is a signed distance function on the square [-1, 1]^2 (y up)
// made of circles, boxes, capsules and convex polygons; painting turns the
// distance into anti-aliased coverage. The names are the ones sprite.h
// lists; anything else gets the plain rounded square ("?"), so a typo shows.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

class GlIconPainter {
  public:
    // The names known, in atlas order; the fallback square comes last as "?".
    static std::span<const char* const> Names();
    static bool IsKnown(std::string_view name);

    // Paints `name` as coverage (0 outside, 255 inside) into a size x size
    // block starting at `out`, rows `stride` bytes apart, top row first.
    static void Paint(std::string_view name, int size, uint8_t* out, int stride);

    // The signed distance of the icon at p (icon units; < 0 inside).
    static float Distance(std::string_view name, float x, float y);
};

}  // namespace engine
