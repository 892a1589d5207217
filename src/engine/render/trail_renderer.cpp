// Needs: the world's clock (scaled time) for each point's birth. The points
// sit in a ring sized to maxPoints: first_ is the oldest, count_ how many;
// expiry moves first_ on, and a full ring drops its oldest for the new point.
// The ring is made again only when maxPoints changes, keeping the newest
// points that fit. The head (the object where it is now) is never stored: it
// is added while emitting when the vertices are handed out, unless it sits on
// the newest point.
#include "engine/render/trail_renderer.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

void TrailRenderer::OnCreate() {
    Resize();
}
void TrailRenderer::OnEnable() {
    Clear();
}
void TrailRenderer::OnDisable() {
    Clear();
}
void TrailRenderer::OnLateFrame() {
    Record();
}

void TrailRenderer::Clear() {
    first_ = 0;
    count_ = 0;
}

double TrailRenderer::Now() const {
    return world().time().time;
}

void TrailRenderer::Resize() {
    const size_t wanted = size_t(std::max(maxPoints, 2));
    if (ring_.size() == wanted) return;
    // Keep the newest points that fit.
    std::vector<Stored> next(wanted);
    const int keep = std::min(count_, int(wanted));
    for (int i = 0; i < keep; ++i) next[size_t(i)] = At(count_ - keep + i);
    ring_ = std::move(next);
    first_ = 0;
    count_ = keep;
}

void TrailRenderer::Expire(double now) {
    while (count_ > 0 && now - At(0).born >= double(time)) {
        first_ = (first_ + 1) % int(ring_.size());
        --count_;
    }
}

void TrailRenderer::Record() {
    Resize();
    const double now = Now();
    Expire(now);
    if (!emitting) return;
    const Vec3 here = transform().position();
    if (count_ > 0 && Distance(At(count_ - 1).position, here) < minVertexDistance) return;
    if (count_ == int(ring_.size())) {
        first_ = (first_ + 1) % int(ring_.size());
        --count_;
    }
    ring_[size_t((first_ + count_) % int(ring_.size()))] = {here, now};
    ++count_;
}

Vec3 TrailRenderer::PointPosition(int i) const {
    return At(i).position;
}

float TrailRenderer::PointAge(int i) const {
    return float(Now() - At(i).born);
}

float TrailRenderer::WidthAt(float normalisedAge) const {
    return Lerp(startWidth, endWidth, normalisedAge);
}

Color TrailRenderer::ColorAt(float normalisedAge) const {
    return colorGradient.Evaluate(Clamp01(normalisedAge));
}

int TrailRenderer::AppendVertices(std::vector<TrailVertex>& out) const {
    const Vec3 head = transform().position();
    const bool withHead =
        emitting && (count_ == 0 || Distance(At(count_ - 1).position, head) > 1e-5f);
    const int n = count_ + (withHead ? 1 : 0);
    if (n < 2) return 0;
    const double now = Now();
    const float life = std::max(time, 1e-6f);
    auto push = [&](Vec3 p, float age) {
        const float t = Clamp01(age / life);
        out.push_back({p, age, WidthAt(t), ColorAt(t)});
    };
    for (int i = 0; i < count_; ++i) push(At(i).position, float(now - At(i).born));
    if (withHead) push(head, 0.f);
    return n;
}

}  // namespace engine
