// Local values are the truth; the world matrix, rotation and lossy scale are
// cached per transform and each rebuilt from the parent's on its first read
// after a change. A change marks the transform and every descendant dirty and
// bumps their versions (caches of the physics and render services compare
// them). World setters go through the parent's inverse, so they hold under
// rotated and scaled parents.
#include "engine/core/transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace engine {

Transform* Transform::parent() const {
    SceneObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    owner_->SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

size_t Transform::childCount() const {
    return owner_->childCount();
}

Transform& Transform::GetChild(size_t index) const {
    return owner_->child(index).transform();
}

Transform* Transform::Find(std::string_view path) const {
    SceneObject* o = owner_->Find(path);
    return o ? &o->transform() : nullptr;
}

void Transform::MarkDirty(bool originMoved) {
    // Every descendant's world matrix depends on ours, and a turn of ours
    // moves their origins.
    dirty_ = true;
    rotationDirty_ = true;
    scaleDirty_ = true;
    ++version_;
    if (originMoved) ++originVersion_;
    if (watched_) owner_->world().NotePlacementChange();
    for (size_t i = 0, n = owner_->childCount(); i < n; ++i)
        owner_->child(i).transform().MarkDirty();
}

void Transform::SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    if (watched_) owner_->world().NoteWatchedMove(*owner_);
    MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    MarkDirty(false);
}

void Transform::SetLocalScale(Vec3 s) {
    localScale_ = s;
    MarkDirty();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Mat4 local = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.f), localScale_);
        const Transform* p = parent();
        world_ = p ? p->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    if (!p) return localPosition_;
    return Vec3(localToWorldMatrix()[3]);
}

void Transform::SetPosition(Vec3 p) {
    const Transform* par = parent();
    SetLocalPosition(par ? par->InverseTransformPoint(p) : p);
}

Quat Transform::rotation() const {
    if (rotationDirty_) {
        const Transform* p = parent();
        worldRotation_ = p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
        rotationDirty_ = false;
    }
    return worldRotation_;
}

void Transform::SetRotation(Quat q) {
    const Transform* p = parent();
    SetLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}

Vec3 Transform::lossyScale() const {
    if (scaleDirty_) {
        const Transform* p = parent();
        worldScale_ = p ? p->lossyScale() * localScale_ : localScale_;
        scaleDirty_ = false;
    }
    return worldScale_;
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    return Vec3(localToWorldMatrix() * Vec4(p, 1.f));
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
    return Vec3(worldToLocalMatrix() * Vec4(p, 1.f));
}

Vec3 Transform::InverseTransformDirection(Vec3 d) const {
    return engine::Rotate(glm::inverse(rotation()), d);
}

void Transform::Translate(Vec3 delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
    Quat q = Euler(eulerDegrees);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAroundAxis(Vec3 axis, float degrees) {
    SetRotation(AngleAxis(degrees, axis) * rotation());
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = AngleAxis(degrees, axis);
    SetPosition(point + engine::Rotate(q, position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    Vec3 dir = target - position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(glm::normalize(dir), worldUp));
}

}  // namespace engine
