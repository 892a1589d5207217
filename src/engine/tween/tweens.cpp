// The tween service.
//
// Data: pool slots in fixed chunks of 256 (a slot never moves, so a reference
// held across a user callback stays good). A chunk keeps the small records
// every update reads in one array and the rest (callbacks, accessors, shake
// state) in a parallel one, so the frame's walk streams through little memory.
// Beside them: a free list of slot numbers, and the update list `active_` of
// slot numbers in the order the tweens were made. A slot's generation goes up
// whenever its tween ends, so old handles to a reused slot read inactive.
//
// A frame (tweens_frame.cpp): walk `active_` once. Each live record advances its clock (delay
// first; the start value is read when the delay ends), works out which loop it
// is in and where, eases that and writes the value. Records that ended (or were
// killed, or lost their target) are dropped from the list and their slots freed
// as the walk passes them. A record is only freed by the walk, after its own
// update returned, so a callback that kills its own tween never frees the
// function that is running. Tweens made during the walk wait in `joining_`.
//
// Time: each record keeps its time into the current loop and the number of
// loops done; a long frame can cross several loops at once. The value at
// (loop, t): Yoyo plays odd loops mirrored in time, Incremental starts loop k
// at start + k * change.
#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/tween_record.h"

namespace engine {
namespace {

using detail::StillLive;
using detail::TweenExtra;
using detail::TweenKind;
using detail::TweenRecord;
using detail::TweenState;

constexpr uint32_t kChunkBits = 8;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
constexpr uint32_t kChunkMask = kChunkSize - 1;

float CheckedDuration(float duration, const Object* context) {
    if (duration >= 0.f) return duration;
    Log::Warning(
        fmt::format("A tween's duration must be 0 or more seconds (got {}); it will jump to "
                    "its end on the next frame",
                    duration),
        context);
    return 0.f;
}

void Reset(TweenRecord& r, TweenExtra& x, TweenKind kind) {
    r.kind = kind;
    r.ease = kDefaultEase;
    r.loopType = LoopType::Restart;
    r.started = false;
    r.unscaled = false;
    r.hasTarget = false;
    r.loops = 1;
    r.loopsDone = 0;
    r.duration = 0.f;
    r.elapsed = 0.f;
    r.delayLeft = 0.f;
    r.start = r.change = Vec4(0.f);
    r.transform = nullptr;
    x.end = x.applied = Vec4(0.f);
    x.shakeBase = kQuatIdentity;
}

void SetTarget(TweenRecord& r, Object* target) {
    r.hasTarget = target != nullptr;
    r.target = Ref<Object>(target);
}

}  // namespace

struct Tweens::Chunk {
    Record records[kChunkSize];
    Extra extras[kChunkSize];
};

Tweens::Tweens(World& world) : WorldService(world), lifetime_(*this) {}

Tweens::~Tweens() = default;

Tweens& Tweens::Current() {
    return World::Current().Service<Tweens>();
}

Tween Tweens::ToBlendable(Object* target, std::string property, std::function<Color()> getter,
                          std::function<void(Color)> setter, Color end, float duration) {
    return Current().AddBlendable(target, std::move(property), std::move(getter), std::move(setter),
                                  end, duration);
}

int Tweens::Kill(Object* target, bool complete) {
    return Current().KillTarget(target, complete);
}

int Tweens::KillAll(bool complete) {
    return Current().KillEverything(complete);
}

// --- the pool ----------------------------------------------------------------------------

Tweens::Record& Tweens::At(uint32_t index) const {
    return chunks_[index >> kChunkBits]->records[index & kChunkMask];
}

Tweens::Extra& Tweens::ExtraAt(uint32_t index) const {
    return chunks_[index >> kChunkBits]->extras[index & kChunkMask];
}

Tweens::Record* Tweens::Live(uint32_t index, uint32_t generation) const {
    if (index >= slotCount_) return nullptr;
    Record& r = At(index);
    return StillLive(r, generation) ? &r : nullptr;
}

uint32_t Tweens::Allocate() {
    if (!free_.empty()) {
        const uint32_t index = free_.back();
        free_.pop_back();
        return index;
    }
    if (slotCount_ == chunks_.size() * kChunkSize) {
        chunks_.push_back(std::make_unique<Chunk>());
        // None of the index lists can hold more than every slot: room for all
        // of them now means a busier stretch later grows nothing but chunks.
        const size_t slots = chunks_.size() * kChunkSize;
        free_.reserve(slots);
        active_.reserve(slots);
        joining_.reserve(slots);
    }
    return slotCount_++;
}

void Tweens::Release(uint32_t index) {
    Record& r = At(index);
    // A tween that died with its target was never marked dead: its handles must
    // still stop matching this slot.
    if (r.state == TweenState::Live) ++r.generation;
    r.state = TweenState::Free;
    r.target.Reset();
    Extra& x = ExtraAt(index);
    x.onComplete = nullptr;
    x.access = std::monostate{};
    x.property.clear();
    free_.push_back(index);
}

Tween Tweens::Launch(uint32_t index, float duration) {
    Record& r = At(index);
    r.duration = CheckedDuration(duration, r.target.Get());
    r.state = TweenState::Live;
    (walking_ ? joining_ : active_).push_back(index);
    Tween handle(lifetime_, index, r.generation);
    if (r.Alive()) Begin(index);
    return handle;
}

// --- making tweens ------------------------------------------------------------------------

Tween Tweens::AddTransform(Channel channel, Transform& transform, Vec3 end, float duration) {
    const uint32_t index = Allocate();
    Record& r = At(index);
    Extra& x = ExtraAt(index);
    switch (channel) {
        case Channel::Position:
            Reset(r, x, TweenKind::Move);
            break;
        case Channel::LocalPosition:
            Reset(r, x, TweenKind::LocalMove);
            break;
        case Channel::Rotation:
            Reset(r, x, TweenKind::Rotate);
            break;
        case Channel::LocalRotation:
            Reset(r, x, TweenKind::LocalRotate);
            break;
        case Channel::Scale:
            Reset(r, x, TweenKind::Scale);
            break;
    }
    r.transform = &transform;
    SetTarget(r, &transform.gameObject());
    x.end = detail::ToVec4(end);
    return Launch(index, duration);
}

Tween Tweens::AddShakeRotation(Transform& transform, float duration, Vec3 strength, int vibrato,
                               float randomness, bool fadeOut) {
    if (vibrato < 1)
        Log::Warning(
            fmt::format("A rotation shake needs a vibrato of 1 or more shakes per second (got {}); "
                        "it will swing once",
                        vibrato),
            &transform.gameObject());
    const uint32_t index = Allocate();
    Record& r = At(index);
    Extra& x = ExtraAt(index);
    Reset(r, x, TweenKind::ShakeRotation);
    r.transform = &transform;
    SetTarget(r, &transform.gameObject());
    // A shake's rhythm is its vibrato; easing time would bunch the shakes up.
    r.ease = Ease::Linear;
    const float seconds = duration > 0.f ? duration : 0.f;
    const long shakes = std::lround(double(std::max(vibrato, 0)) * double(seconds));
    x.shake = ShakePath(world().random().NextU64(), strength, int(std::clamp(shakes, 2L, 1L << 20)),
                        randomness, fadeOut);
    return Launch(index, duration);
}

template <TweenValue T>
Tween Tweens::AddValue(Object* target, std::function<T()> getter, std::function<void(T)> setter,
                       T end, float duration) {
    if (!getter || !setter) {
        Log::Error("Tweens::To needs both a getter and a setter; no tween was made", target);
        return {};
    }
    const uint32_t index = Allocate();
    Record& r = At(index);
    Extra& x = ExtraAt(index);
    Reset(r, x, TweenKind::Value);
    SetTarget(r, target);
    x.access = detail::TweenAccess<T>{std::move(getter), std::move(setter)};
    x.end = detail::ToVec4(end);
    return Launch(index, duration);
}

template Tween Tweens::AddValue<float>(Object*, std::function<float()>, std::function<void(float)>,
                                       float, float);
template Tween Tweens::AddValue<Vec2>(Object*, std::function<Vec2()>, std::function<void(Vec2)>,
                                      Vec2, float);
template Tween Tweens::AddValue<Vec3>(Object*, std::function<Vec3()>, std::function<void(Vec3)>,
                                      Vec3, float);
template Tween Tweens::AddValue<Color>(Object*, std::function<Color()>, std::function<void(Color)>,
                                       Color, float);

Tween Tweens::AddBlendable(Object* target, std::string property, std::function<Color()> getter,
                           std::function<void(Color)> setter, Color end, float duration) {
    if (!getter || !setter) {
        Log::Error("Tweens::ToBlendable needs both a getter and a setter (property '" + property +
                       "'); no tween was made",
                   target);
        return {};
    }
    const uint32_t index = Allocate();
    Record& r = At(index);
    Extra& x = ExtraAt(index);
    Reset(r, x, TweenKind::BlendColor);
    SetTarget(r, target);
    x.access = detail::TweenAccess<Color>{std::move(getter), std::move(setter)};
    x.property = std::move(property);
    x.end = detail::ToVec4(end);
    return Launch(index, duration);
}

// --- killing ---------------------------------------------------------------------------------

template <class Match>
int Tweens::KillMatching(Match match, bool complete) {
    // Collect first: completing runs callbacks, which may make or kill tweens.
    std::vector<Tween> doomed;
    for (uint32_t i = 0; i < slotCount_; ++i) {
        const Record& r = At(i);
        if (r.Alive() && match(r)) doomed.push_back(Tween(lifetime_, i, r.generation));
    }
    int killed = 0;
    for (const Tween& t : doomed)
        if (Live(t.index_, t.generation_)) {
            KillRecord(t.index_, complete);
            ++killed;
        }
    return killed;
}

int Tweens::KillTarget(Object* target, bool complete) {
    if (!target) return 0;
    return KillMatching([target](const Record& r) { return r.target.Get() == target; }, complete);
}

int Tweens::KillEverything(bool complete) {
    return KillMatching([](const Record&) { return true; }, complete);
}

void Tweens::KillRecord(uint32_t index, bool complete) {
    Record& r = At(index);
    if (!r.Alive()) return;
    if (!complete) {
        r.state = TweenState::Dead;
        ++r.generation;
        return;
    }
    const uint32_t generation = r.generation;
    if (!r.started) {
        Begin(index);
        if (!StillLive(r, generation)) return;
    }
    Finish(index);
}

int Tweens::activeCount() const {
    int count = 0;
    for (uint32_t i = 0; i < slotCount_; ++i) count += At(i).Alive() ? 1 : 0;
    return count;
}

}  // namespace engine
