// TrailRenderer: the streak behind a moving object.
//
// While emitting, it records its object's world position late in every frame
// (OnLateFrame, after the frame hooks and physics have moved it; a move made
// by a tween shows a frame later) whenever the object has moved at least
// minVertexDistance from the newest point; each point lives `time` seconds of
// scaled time. The renderer draws a camera-facing ribbon through the points,
// oldest first, ending at the object itself (the head), so the trail stays
// attached even between recorded points.
//
// Width and colour run over the normalised age of a point: 0 at the head, 1
// where a point is about to expire (startWidth to endWidth, colorGradient from
// its start to its end), so a trail fades out behind the object.
//
// Disabled, it records nothing and draws nothing, and it forgets its points:
// enabling it starts a fresh trail from where the object is then (no streak
// from where it was switched off). Points live in a ring of maxPoints made up
// front; when it is full the oldest point gives way (no allocation per frame).
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/gradient.h"
#include "engine/math/vec.h"
#include "engine/render/material.h"

namespace engine {

// One point of the ribbon as the renderer needs it.
struct TrailVertex {
    Vec3 position{0.f};
    float age = 0.f;  // seconds
    float width = 1.f;
    Color color = Color::White();
};

class TrailRenderer final : public Behaviour {
  public:
    // Seconds a point lives.
    float time = 5.f;
    float minVertexDistance = 0.1f;
    float startWidth = 1.f;
    float endWidth = 0.f;
    Gradient colorGradient;
    // Recording new points; existing ones expire either way.
    bool emitting = true;
    int maxPoints = 256;
    // Optional; the renderer's default "Trail" material when null.
    MaterialPtr material;

    // Forgets every point.
    void Clear();

    // Recorded points, not counting the head.
    int pointCount() const { return count_; }
    // Point i, 0 the oldest.
    Vec3 PointPosition(int i) const;
    float PointAge(int i) const;

    // Width and colour at a normalised age (0 head, 1 expiring).
    float WidthAt(float normalisedAge) const;
    Color ColorAt(float normalisedAge) const;

    // Appends the ribbon's points, oldest first, with the head last while
    // emitting; returns how many were appended (0 or at least 2: a single
    // point draws nothing). Keeps `out`'s capacity.
    int AppendVertices(std::vector<TrailVertex>& out) const;

    // Records the object's position now (OnLateFrame calls it each frame).
    void Record();

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;

  private:
    struct Stored {
        Vec3 position;
        double born;
    };
    void Resize();
    void Expire(double now);
    const Stored& At(int i) const { return ring_[size_t((first_ + i) % int(ring_.size()))]; }
    double Now() const;

    std::vector<Stored> ring_;
    int first_ = 0;
    int count_ = 0;
};

}  // namespace engine
