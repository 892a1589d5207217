// Tweens: the world's tween service. It owns every running tween and moves
// them once a frame, after the behaviours' late-frame hooks.
//
// Making tweens: the transform shortcuts in transform_tweens.h (DoMove,
// DoLocalRotate, DoShakeRotation ...) and, for anything with a getter and a
// setter, Tweens::To. Both give back a Tween handle.
//
// Ownership and lifetime: the service owns the tween records (pooled: a
// finished tween's slot is reused, so a steady game makes no heap traffic for
// built-in tweens). A tween holds a Ref to its target, never ownership; when
// the target is destroyed the tween stops at once, without its OnComplete.
// Callbacks, getters and setters are the caller's: they run on the main thread
// inside the frame's tween update and must not outlive what they capture
// (give the tween that object as target and it stops with it).
//
// No list changes under a walk: tweens made while the service updates (from an
// OnComplete, a setter ...) join after the walk and move from the next frame;
// tweens killed during the walk are skipped at once and their slots freed after.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/world_service.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/tween/tween.h"

namespace engine {

class Transform;

namespace detail {
struct TweenRecord;
struct TweenExtra;
}  // namespace detail

// The value types a generic tween can move.
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> ||
    std::same_as<T, Color>;

class Tweens final : public WorldService {
  public:
    explicit Tweens(World& world);
    ~Tweens() override;

    // The current world's service (made on first use).
    static Tweens& Current();

    // A tween from getter() (read when the tween starts) to `end`, written
    // through setter() every frame. `target` may be null; when it is set, the
    // tween dies with it and Kill(target) reaches it.
    //   Tweens::To(this, [this] { return volume; }, [this](float v) { volume = v; }, 0.f, 1.5f);
    template <TweenValue T>
    static Tween To(Object* target, std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
        return Current().AddValue<T>(target, std::move(getter), std::move(setter), end, duration);
    }

    // A colour tween that adds instead of overwriting: each frame it adds the
    // step of its own eased value to whatever the property holds now, so
    // several blendable tweens on one (target, property) all show, each
    // contributing its change. A plain tween on the same property still
    // overwrites the sum.
    static Tween ToBlendable(Object* target, std::string property, std::function<Color()> getter,
                             std::function<void(Color)> setter, Color end, float duration);

    // Kills every tween whose target is `target` (for transform tweens: the
    // transform's scene object). Returns how many. Null kills nothing.
    static int Kill(Object* target, bool complete = false);
    // Kills every tween of the current world.
    static int KillAll(bool complete = false);

    // The service itself ---------------------------------------------------
    enum class Channel { Position, LocalPosition, Rotation, LocalRotation, Scale };
    // The built-in transform tweens (use the DoMove family instead).
    Tween AddTransform(Channel channel, Transform& transform, Vec3 end, float duration);
    Tween AddShakeRotation(Transform& transform, float duration, Vec3 strength, int vibrato,
                           float randomness, bool fadeOut);
    template <TweenValue T>
    Tween AddValue(Object* target, std::function<T()> getter, std::function<void(T)> setter, T end,
                   float duration);
    Tween AddBlendable(Object* target, std::string property, std::function<Color()> getter,
                       std::function<void(Color)> setter, Color end, float duration);
    int KillTarget(Object* target, bool complete = false);
    int KillEverything(bool complete = false);

    // Tweens playing or waiting out their delay (with a live target, if any).
    int activeCount() const;

    void LateFrame() override;
    // Moves every tween by the given times; LateFrame passes the frame's.
    void Update(float deltaTime, float unscaledDeltaTime);

  private:
    friend class Tween;
    using Record = detail::TweenRecord;
    using Extra = detail::TweenExtra;
    struct Chunk;

    Record& At(uint32_t index) const;
    Extra& ExtraAt(uint32_t index) const;
    Record* Live(uint32_t index, uint32_t generation) const;
    uint32_t Allocate();
    Tween Launch(uint32_t index, float duration);
    void Begin(uint32_t index);
    void Advance(uint32_t index, float deltaTime, float unscaledDeltaTime);
    void ApplyAt(uint32_t index, int64_t loop, float t);
    void Write(uint32_t index, Vec4 value);
    void Finish(uint32_t index);
    void KillRecord(uint32_t index, bool complete);
    void Release(uint32_t index);
    void SetDelay(Record& r, float seconds);
    template <class Match>
    int KillMatching(Match match, bool complete);

    detail::TweensLifetime lifetime_;
    // Records live in fixed-size chunks so that a record never moves: user code
    // called from inside an update may make tweens, and the caller's reference
    // to the record it is updating must stay good.
    std::vector<std::unique_ptr<Chunk>> chunks_;
    uint32_t slotCount_ = 0;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;   // update order: the order tweens were made
    std::vector<uint32_t> joining_;  // made during a walk
    bool walking_ = false;
};

}  // namespace engine
