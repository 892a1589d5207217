// Needs: the icon registry. One sample of the distance per pixel centre; the
// coverage is 0.5 minus the distance in pixels, clamped (a one-pixel ramp).
#include "engine/render/gl_icon_painter.h"

#include <cmath>

#include "engine/math/vec.h"
#include "engine/ui/icon_sdf.h"

namespace engine {
namespace {

// Samples an icon's distance function into 8-bit coverage; names go through DistanceOf, which
// falls back to this rounded square, so painting by name always has a function to call.
float Fallback(Vec2 p) {
    return IconSdf::Box(p, {0.f, 0.f}, {0.7f, 0.7f}, 0.2f);
}

IconDistance DistanceOf(std::string_view name) {
    const IconDistance d = IconRegistry::Find(name);
    return d ? d : Fallback;
}

}  // namespace

std::vector<IconRegistry::Entry> GlIconPainter::Icons() {
    std::vector<IconRegistry::Entry> icons = IconRegistry::All();
    icons.push_back({kFallbackName, Fallback});
    return icons;
}

bool GlIconPainter::IsKnown(std::string_view name) {
    return IconRegistry::Find(name) != nullptr;
}

float GlIconPainter::Distance(std::string_view name, float x, float y) {
    return DistanceOf(name)(Vec2(x, y));
}

void GlIconPainter::Paint(std::string_view name, int size, uint8_t* out, int stride) {
    Paint(DistanceOf(name), size, out, stride);
}

void GlIconPainter::Paint(IconDistance distance, int size, uint8_t* out, int stride) {
    const float pixelsPerUnit = float(size) * 0.5f;
    for (int row = 0; row < size; ++row) {
        // Icon space runs from -1 to 1 with y up, so row 0 is the top: at size 4 the rows sample y
        // at 0.75, 0.25, -0.25 and -0.75.
        const float y = 1.f - (float(row) + 0.5f) / pixelsPerUnit;
        for (int col = 0; col < size; ++col) {
            const float x = (float(col) + 0.5f) / pixelsPerUnit - 1.f;
            // A pixel centre on the outline gets 0.5, stored as 128; half a pixel inside gives 255
            // and half a pixel outside 0.
            const float coverage = Clamp01(0.5f - distance(Vec2(x, y)) * pixelsPerUnit);
            out[row * stride + col] = uint8_t(std::lround(coverage * 255.f));
        }
    }
}

}  // namespace engine
