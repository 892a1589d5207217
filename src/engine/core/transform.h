// Transform: where a scene object stands, relative to its parent.
//
// Local position, rotation and scale are the stored truth; world values are
// derived through the parent chain and cached (a change marks the object and its
// descendants dirty). The hierarchy itself (who is whose child) is owned by
// SceneObject; Transform only reads it.
//
// Axes: x right, y up, z forward. Angles in degrees. Euler angles apply z
// first, then x, then y.
#pragma once

#include <string_view>

#include "engine/math/quaternion.h"
#include "engine/math/vec.h"

namespace engine {

class SceneObject;

enum class Space { Self, World };

class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& gameObject() const { return *owner_; }

    // Hierarchy (forwarded to the owning object).
    Transform* parent() const;
    // Re-parents the object. With worldPositionStays the world position,
    // rotation and scale are kept; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t childCount() const;
    Transform& GetChild(size_t index) const;
    Transform* Find(std::string_view path) const;

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return ToEuler(localRotation_); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Euler(degrees)); }

    Vec3 position() const;
    void SetPosition(Vec3 p);
    Quat rotation() const;
    void SetRotation(Quat q);
    Vec3 eulerAngles() const { return ToEuler(rotation()); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Euler(degrees)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return engine::Rotate(rotation(), kVec3Forward); }
    Vec3 right() const { return engine::Rotate(rotation(), kVec3Right); }
    Vec3 up() const { return engine::Rotate(rotation(), kVec3Up); }

    // Moves by `delta`, in the object's own axes (Self) or in world axes.
    void Translate(Vec3 delta, Space space = Space::Self);
    // Turns by Euler angles about the object's own axes (Self) or the world's.
    void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
    // Turns about `axis` (world axes) by `degrees`, keeping the position.
    void RotateAroundAxis(Vec3 axis, float degrees);
    // Turns about a world point and axis, moving the position with it.
    void RotateAround(Vec3 point, Vec3 axis, float degrees);
    // Points forward at `target`, with up as close to `worldUp` as it can be.
    void LookAt(Vec3 target, Vec3 worldUp = kVec3Up);

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const { return engine::Rotate(rotation(), d); }
    Vec3 InverseTransformDirection(Vec3 d) const;

    // Bumped on every change of this transform or of an ancestor; lets caches
    // (physics broadphase, renderers) skip objects that did not move.
    uint32_t version() const { return version_; }
    // Bumped on every change that version() counts except a turn of this
    // transform's own local rotation: what the world position and lossy scale
    // depend on. A shape that a turn about its own origin leaves as it is (a
    // sphere centred on the object) needs placing again only when this moves.
    uint32_t originVersion() const { return originVersion_; }

    // A watched transform's changes (its own or an ancestor's) count in its
    // world's placementVersion(), and changes next to it in the hierarchy in
    // its layoutVersion(); layout walks watch what they lay out, so they can
    // tell when a walk would change nothing.
    bool watched() const { return watched_; }
    void SetWatched(bool watched) { watched_ = watched; }
    // Set while the object waits in its world's watchedMoves() list.
    bool moveNoted() const { return moveNoted_; }
    void SetMoveNoted(bool noted) { moveNoted_ = noted; }

  private:
    friend class SceneObject;
    // `originMoved` false: only this transform's own local rotation changed.
    void MarkDirty(bool originMoved = true);

    SceneObject* owner_;
    Vec3 localPosition_{0.f};
    Quat localRotation_{1.f, 0.f, 0.f, 0.f};
    Vec3 localScale_{1.f};
    mutable Mat4 world_{1.f};
    // World rotation and lossy scale, cached beside the matrix and made dirty
    // with it; each is worked out on its first read, as the chain gives it.
    mutable Quat worldRotation_{1.f, 0.f, 0.f, 0.f};
    mutable Vec3 worldScale_{1.f};
    mutable bool dirty_ = true;
    mutable bool rotationDirty_ = true;
    mutable bool scaleDirty_ = true;
    bool watched_ = false;
    bool moveNoted_ = false;
    uint32_t version_ = 0;
    uint32_t originVersion_ = 0;
};

}  // namespace engine
