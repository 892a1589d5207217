// The primitives icons are drawn from (icon_registry.h): signed distances in
// icon units (the square [-1, 1]^2, y up; < 0 inside) and the two ways of
// combining them. Distances outside convex polygons are the largest edge
// distance (exact near edges, short at the corners), which is all
// anti-aliasing needs.
#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/math/vec.h"

namespace engine::IconSdf {

inline float Circle(Vec2 p, Vec2 c, float r) {
    return glm::length(p - c) - r;
}

// A box of half size `half` round `c`, its corners rounded by `radius`.
inline float Box(Vec2 p, Vec2 c, Vec2 half, float radius = 0.f) {
    const Vec2 d = glm::abs(p - c) - (half - Vec2(radius));
    return glm::length(glm::max(d, Vec2(0.f))) + std::min(std::max(d.x, d.y), 0.f) - radius;
}

// A line from a to b, r thick either side, with round ends.
inline float Capsule(Vec2 p, Vec2 a, Vec2 b, float r) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = Clamp01(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-8f));
    return glm::length(pa - ba * h) - r;
}

inline float Ring(Vec2 p, Vec2 c, float r, float halfWidth) {
    return std::abs(glm::length(p - c) - r) - halfWidth;
}

// A convex polygon, its corners in either turning order.
inline float Convex(Vec2 p, std::initializer_list<Vec2> points) {
    Vec2 centre(0.f);
    for (Vec2 q : points) centre += q;
    centre /= float(points.size());
    float d = -1e9f;
    const Vec2* pts = points.begin();
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = pts[i], b = pts[(i + 1) % n];
        Vec2 normal = glm::normalize(Vec2(b.y - a.y, a.x - b.x));
        if (glm::dot(normal, centre - a) > 0.f) normal = -normal;
        d = std::max(d, glm::dot(p - a, normal));
    }
    return d;
}

inline float Union(std::initializer_list<float> ds) {
    return std::min(ds);
}

inline float Cut(float shape, float hole) {
    return std::max(shape, -hole);
}

}  // namespace engine::IconSdf
