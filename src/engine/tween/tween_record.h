// The pooled state of one tween. Internal to the tween service: game code
// holds a Tween handle, never a record.
//
// Every value a tween moves fits in four floats (float, Vec2, Vec3, Euler
// angles, Color), so start, change and the last applied value are Vec4s and
// one update path serves every kind. Built-in transform kinds keep a raw
// Transform pointer beside a Ref to its scene object: the pointer is used only
// after the Ref says the object is alive, and a transform lives exactly as long
// as its object. Generic kinds keep the caller's getter and setter.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/tween/ease.h"
#include "engine/tween/loop_type.h"
#include "engine/tween/shake_path.h"

namespace engine {

class Transform;

namespace detail {

enum class TweenKind : uint8_t {
    Move,
    LocalMove,
    Rotate,
    LocalRotate,
    Scale,
    ShakeRotation,
    Value,       // generic get / set
    BlendColor,  // generic, adds its change to whatever the property holds
};

enum class TweenState : uint8_t { Free, Live, Dead };

template <class T>
struct TweenAccess {
    std::function<T()> get;
    std::function<void(T)> set;
};
using AnyTweenAccess = std::variant<std::monostate, TweenAccess<float>, TweenAccess<Vec2>,
                                    TweenAccess<Vec3>, TweenAccess<Color>>;

inline Vec4 ToVec4(float v) {
    return {v, 0.f, 0.f, 0.f};
}
inline Vec4 ToVec4(Vec2 v) {
    return {v.x, v.y, 0.f, 0.f};
}
inline Vec4 ToVec4(Vec3 v) {
    return {v.x, v.y, v.z, 0.f};
}
inline Vec4 ToVec4(Color c) {
    return {c.r, c.g, c.b, c.a};
}
template <class T>
T FromVec4(Vec4 v);
template <>
inline float FromVec4<float>(Vec4 v) {
    return v.x;
}
template <>
inline Vec2 FromVec4<Vec2>(Vec4 v) {
    return {v.x, v.y};
}
template <>
inline Vec3 FromVec4<Vec3>(Vec4 v) {
    return {v.x, v.y, v.z};
}
template <>
inline Color FromVec4<Color>(Vec4 v) {
    return {v.x, v.y, v.z, v.w};
}

// What every update reads, kept small and together: 10,000 of these are walked
// each frame.
struct TweenRecord {
    uint32_t generation = 0;
    TweenState state = TweenState::Free;
    TweenKind kind = TweenKind::Value;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    bool started = false;  // start value read (at creation, or when the delay ended)
    bool unscaled = false;
    bool hasTarget = false;  // a tween made with no target is never auto-killed
    int loops = 1;           // < 0: endless
    int64_t loopsDone = 0;
    float duration = 0.f;
    float elapsed = 0.f;  // time into the current loop
    float delayLeft = 0.f;
    Vec4 start{0.f};
    Vec4 change{0.f};
    Transform* transform = nullptr;
    Ref<Object> target;

    bool Alive() const { return state == TweenState::Live && (!hasTarget || target); }
};

// Still the tween a handle or a walk took: the slot was not freed and reused
// meanwhile (its generation moved on), and its target still lives.
inline bool StillLive(const TweenRecord& r, uint32_t generation) {
    return r.generation == generation && r.Alive();
}

// The rest of a tween, beside its record in a parallel pool: what only some
// kinds use, or only at the start and end.
struct TweenExtra {
    Vec4 end{0.f};
    Vec4 applied{0.f};  // blendable: the eased value applied last
    std::function<void()> onComplete;
    AnyTweenAccess access;
    std::string property;  // blendable: the channel it adds to
    Quat shakeBase{1.f, 0.f, 0.f, 0.f};
    ShakePath shake;
};

}  // namespace detail
}  // namespace engine
