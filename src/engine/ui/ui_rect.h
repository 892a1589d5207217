// UiRect: an axis-aligned rectangle in screen pixels (origin bottom-left, y up).
#pragma once

#include <algorithm>

#include "engine/math/vec.h"

namespace engine {

struct UiRect {
    Vec2 min{0.f};
    Vec2 max{0.f};

    static UiRect FromMinSize(Vec2 min, Vec2 size) { return {min, min + size}; }

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool empty() const { return !(max.x > min.x) || !(max.y > min.y); }
    // Edges count as inside, so that a tap on the shared edge of two touching
    // buttons reaches one of them rather than falling between.
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    // The overlap; an empty rect (max below min) when they do not meet.
    UiRect Intersect(const UiRect& o) const {
        return {Vec2(std::max(min.x, o.min.x), std::max(min.y, o.min.y)),
                Vec2(std::min(max.x, o.max.x), std::min(max.y, o.max.y))};
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace engine
