// The transform tweens' entry points. Each goes to the tween service of the
// transform's own world, not the current one, so a tween made in a second
// world (a tool's, a test's) runs in that world's frame.
#include "engine/tween/transform_tweens.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"

namespace engine {
namespace {

// The transform's own world, not whichever world is current.
Tweens& ServiceOf(Transform& transform) {
    return transform.gameObject().world().Service<Tweens>();
}

}  // namespace

Tween DoMove(Transform& transform, Vec3 end, float duration) {
    return ServiceOf(transform).AddTransform(Tweens::Channel::Position, transform, end, duration);
}

Tween DoLocalMove(Transform& transform, Vec3 end, float duration) {
    return ServiceOf(transform).AddTransform(Tweens::Channel::LocalPosition, transform, end,
                                             duration);
}

Tween DoLocalRotate(Transform& transform, Vec3 eulerDegrees, float duration) {
    return ServiceOf(transform).AddTransform(Tweens::Channel::LocalRotation, transform,
                                             eulerDegrees, duration);
}

Tween DoRotate(Transform& transform, Vec3 eulerDegrees, float duration) {
    return ServiceOf(transform).AddTransform(Tweens::Channel::Rotation, transform, eulerDegrees,
                                             duration);
}

Tween DoScale(Transform& transform, Vec3 end, float duration) {
    return ServiceOf(transform).AddTransform(Tweens::Channel::Scale, transform, end, duration);
}

Tween DoShakeRotation(Transform& transform, float duration, Vec3 strength, int vibrato,
                      float randomness, bool fadeOut) {
    return ServiceOf(transform).AddShakeRotation(transform, duration, strength, vibrato, randomness,
                                                 fadeOut);
}

}  // namespace engine
