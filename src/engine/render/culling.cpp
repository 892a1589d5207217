// Needs: the camera's view. A sphere is behind when it lies wholly before
// the near plane, far when wholly past the farthest distance, outside when
// wholly behind one of the four side planes (worked out once per view from
// the field of view and aspect); the cheap tests come first.
#include "engine/render/culling.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace engine {

CullView CullView::FromCamera(const Camera& camera, float aspect, float fogEnd) {
    CullView v;
    const Transform& t = camera.transform();
    v.position = t.position();
    v.forward = t.forward();
    v.nearPlane = camera.nearClipPlane;
    v.maxDistance = camera.farClipPlane;
    if (fogEnd > 0.f) v.maxDistance = std::min(v.maxDistance, fogEnd);
    if (aspect > 0.f) {
        // Rows of the clip matrix: left = w + x, right = w - x, bottom = w + y,
        // top = w - y (each plane's inside is where the sum is positive).
        const Mat4 m = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
        const Vec4 rx(m[0][0], m[1][0], m[2][0], m[3][0]);
        const Vec4 ry(m[0][1], m[1][1], m[2][1], m[3][1]);
        const Vec4 rw(m[0][3], m[1][3], m[2][3], m[3][3]);
        const Vec4 raw[4] = {rw + rx, rw - rx, rw + ry, rw - ry};
        for (int i = 0; i < 4; ++i) {
            const float len = glm::length(Vec3(raw[i]));
            v.planes[size_t(i)] = len > 0.f ? raw[i] / len : raw[i];
        }
        v.sidePlanes = true;
    }
    return v;
}

CullResult CullView::Test(Vec3 center, float radius) const {
    const Vec3 d = center - position;
    if (glm::dot(d, forward) + radius < nearPlane) return CullResult::Behind;
    if (glm::length(d) - radius > maxDistance) return CullResult::Far;
    if (sidePlanes)
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), center) + p.w < -radius) return CullResult::Outside;
    return CullResult::Visible;
}

int PickLod(float distance, float radius, std::span<const float> lodDistances, float bias,
            int lodCount) {
    if (!(radius > 0.f) || lodCount <= 1) return 0;
    const float scale = radius * (bias > 0.f ? bias : 1.f);
    int lod = 0;
    for (float threshold : lodDistances) {
        if (lod + 1 >= lodCount || distance < threshold * scale) break;
        ++lod;
    }
    return lod;
}

}  // namespace engine
