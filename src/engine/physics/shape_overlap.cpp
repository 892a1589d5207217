// Overlap tests between placed shapes, swept by their relative motion over
// the step so that a fast ball cannot pass through a thin volume: sphere-sphere
// as a segment-to-point distance, sphere-box as a segment-to-box distance in
// the box's frame, box-box as a separating-axis test on the moved centre.
#include "engine/physics/shape_overlap.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

float SegmentPointDistanceSquared(Vec3 from, Vec3 to, Vec3 p) {
    const Vec3 d = to - from;
    const float len2 = glm::dot(d, d);
    const float t = len2 > 0.f ? Clamp01(glm::dot(p - from, d) / len2) : 0.f;
    const Vec3 q = from + d * t - p;
    return glm::dot(q, q);
}

bool SphereSphere(const WorldShape& a, const WorldShape& b, Vec3 motionOfA) {
    const float r = a.radius + b.radius;
    return SegmentPointDistanceSquared(a.center - motionOfA, a.center, b.center) <= r * r;
}

// `sphere` travelled by `motion` (relative to the box), ending where it stands.
bool SphereBox(const WorldShape& sphere, Vec3 motion, const WorldShape& box) {
    const float r = sphere.radius;
    return SegmentBoxDistanceSquared(sphere.center - motion, sphere.center, box) <= r * r;
}

bool BoxBox(const WorldShape& a, const WorldShape& b, Vec3 motionOfA) {
    // A's centre relative to B's at the start of the step; it moves by motionOfA.
    const Vec3 start = a.center - motionOfA - b.center;
    float enter = 0.f;
    float exit = 1.f;
    auto overlapOn = [&](Vec3 axis) {
        if (glm::dot(axis, axis) < 1e-12f) return true;  // parallel edges: no new axis
        float reach = 0.f;
        for (int k = 0; k < 3; ++k) {
            reach += a.halfExtents[k] * std::abs(glm::dot(a.axes[k], axis));
            reach += b.halfExtents[k] * std::abs(glm::dot(b.axes[k], axis));
        }
        const float s0 = glm::dot(start, axis);
        const float v = glm::dot(motionOfA, axis);
        if (std::abs(v) < 1e-12f) return std::abs(s0) <= reach;
        float t0 = (-reach - s0) / v;
        float t1 = (reach - s0) / v;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        return enter <= exit;
    };
    for (int i = 0; i < 3; ++i)
        if (!overlapOn(a.axes[i]) || !overlapOn(b.axes[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!overlapOn(glm::cross(a.axes[i], b.axes[j]))) return false;
    return true;
}

}  // namespace

float SegmentBoxDistanceSquared(Vec3 from, Vec3 to, const WorldShape& box) {
    // In the box's frame the box is [-e, e] and the segment is s + t d, t in [0, 1].
    // The squared distance is a sum of per-axis terms, each zero inside the slab
    // and a quadratic outside it: between the moments the segment crosses a slab
    // face it is one quadratic, whose minimum on that piece is found directly.
    Vec3 s, d;
    for (int i = 0; i < 3; ++i) {
        s[i] = glm::dot(from - box.center, box.axes[i]);
        d[i] = glm::dot(to - from, box.axes[i]);
    }
    const Vec3 e = box.halfExtents;
    float cuts[8] = {0.f, 1.f};
    int n = 2;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.f) continue;
        for (float face : {-e[i], e[i]}) {
            const float t = (face - s[i]) / d[i];
            if (t > 0.f && t < 1.f) cuts[n++] = t;
        }
    }
    for (int i = 1; i < n; ++i)  // at most eight: an insertion sort
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
    float best = std::numeric_limits<float>::infinity();
    for (int k = 0; k + 1 < n; ++k) {
        const float t0 = cuts[k];
        const float t1 = cuts[k + 1];
        const float mid = 0.5f * (t0 + t1);
        Vec3 offset{0.f};  // per axis: distance term is (offset + t d) outside, 0 inside
        Vec3 outside{0.f};
        float a2 = 0.f;
        float ab = 0.f;
        for (int i = 0; i < 3; ++i) {
            const float v = s[i] + mid * d[i];
            if (v > e[i])
                offset[i] = s[i] - e[i];
            else if (v < -e[i])
                offset[i] = s[i] + e[i];
            else
                continue;
            outside[i] = 1.f;
            a2 += d[i] * d[i];
            ab += offset[i] * d[i];
        }
        const float t = a2 > 0.f ? Clamp(-ab / a2, t0, t1) : t0;
        float f = 0.f;
        for (int i = 0; i < 3; ++i) {
            const float term = (offset[i] + t * d[i]) * outside[i];
            f += term * term;
        }
        best = std::min(best, f);
        if (best == 0.f) break;
    }
    return best;
}

bool ShapesTouch(const WorldShape& a, const WorldShape& b, Vec3 motionOfA) {
    if (a.kind == ShapeKind::Sphere) {
        if (b.kind == ShapeKind::Sphere) return SphereSphere(a, b, motionOfA);
        return SphereBox(a, motionOfA, b);
    }
    if (b.kind == ShapeKind::Sphere) return SphereBox(b, -motionOfA, a);
    return BoxBox(a, b, motionOfA);
}

}  // namespace engine
