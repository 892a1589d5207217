// ObjectPool: reusable copies of templates, so that the road's balls, coins and
// scenery are handed out again instead of being built and destroyed all run long.
//
// Ownership: the pool owns no object. Idle copies are inactive children of the
// pool's own root object ("ObjectPool", one child per template), which is kept
// across scenes, so idle copies survive every scene load. A copy that is taken
// belongs to whatever parent it was taken under (or, without a parent, is a root of
// the active scene) and dies with it like any other object; the pool only holds
// Refs, and forgets copies that were destroyed the next time it looks at their
// template. The pool keeps each template it has seen alive (it holds the
// TemplatePtr) for as long as the world lives, so that it can make more copies.
//
// Copies keep their state from one use to the next: whoever takes one sets again
// everything an earlier user may have changed.
//
// Templates are told apart by pointer: two TemplatePtr to the same Template share
// one pool.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/world_service.h"
#include "engine/math/vec.h"

namespace engine {

class SceneObject;

class ObjectPool final : public WorldService {
  public:
    explicit ObjectPool(World& world);
    ~ObjectPool() override;

    // The current world's pool.
    static ObjectPool& Current();

    // An idle copy of `t` if there is one, else a new one (World::Instantiate).
    // The copy is placed under `parent` at `position` and `rotation` LOCAL to the
    // parent (world values without a parent), then activated, so its enable hooks
    // already see where it stands. With a capacity set and reached, the oldest live
    // copy is given back and handed out instead. An empty TemplatePtr throws
    // engine::Error (there is nothing to hand out).
    SceneObject& Take(const TemplatePtr& t, Vec3 position, Quat rotation,
                      SceneObject* parent = nullptr);

    // Deactivates the copy at once and puts it under the pool's root. A copy that
    // is already idle is left alone. An object the pool did not make is destroyed at
    // the end of the frame, with a warning naming it.
    void GiveBack(SceneObject& instance);
    // The same after `delay` seconds of scaled time (at once for a delay of 0 or
    // less), in the late-frame phase of the frame it falls due. It does nothing if
    // meanwhile the copy was destroyed or given back, even if someone has taken it
    // again since.
    void GiveBack(SceneObject& instance, float delay);

    // Makes idle copies of `t` until `count` wait (copies built inactive: their
    // creation hooks run when they are first taken), and whatever the pool keeps
    // for `t`, so a run that never has more than `count` out at once never grows
    // the pool.
    void Prewarm(const TemplatePtr& t, int count);
    // At most `capacity` live copies of `t`; 0 (the default) means no limit.
    void SetCapacity(const TemplatePtr& t, int capacity);

    // f(copy) for each idle copy of `t`, for readying them at load. f must not
    // take, give back or destroy copies.
    template <class F>
    void ForEachIdle(const TemplatePtr& t, F&& f) const {
        const uint32_t record = FindRecord(t.get());
        if (record == kNone) return;
        for (uint32_t slot : records_[record].idle)
            if (SceneObject* o = members_[slot].object.Get()) f(*o);
    }

    int IdleCount(const TemplatePtr& t);
    int LiveCount(const TemplatePtr& t);
    // True for a live or idle copy made by this pool.
    bool Owns(const SceneObject& instance) const;
    // The pool's root object; nullptr until the pool first needs it.
    SceneObject* root() const { return root_.Get(); }

    void LateFrame() override;
    void SceneUnloading(Scene& scene) override;
    void EndFrame() override;

  private:
    static constexpr uint32_t kNone = 0xffffffffu;

    struct Member {
        Ref<SceneObject> object;
        uint64_t instanceId = 0;
        uint32_t record = 0;
        uint32_t uses = 0;  // bumped by every take: tells a stale delayed give-back
        bool live = false;
        bool inUse = false;  // the slot holds a member (else it is on the free list)
    };
    struct Record {
        TemplatePtr source;
        Ref<SceneObject> holder;     // the idle copies' parent, under the root
        std::vector<uint32_t> idle;  // member slots; the last given back is taken first
        std::vector<uint32_t> live;  // member slots, in the order they were taken
        int capacity = 0;
    };
    struct DelayedReturn {
        Ref<SceneObject> object;
        uint32_t slot;  // kNone: the pool did not make it
        uint32_t uses;
        double due;
    };

    uint32_t FindRecord(const Template* t) const;
    uint32_t RecordFor(const TemplatePtr& t);
    uint32_t FindMember(uint64_t instanceId) const;
    uint32_t AddMember(SceneObject& object, uint32_t record, bool live);
    void DropMember(uint32_t slot);
    uint32_t PopIdle(uint32_t record);
    void Prune(uint32_t record);
    void PruneAll();
    void ReturnNow(uint32_t slot);
    void Place(SceneObject& object, Vec3 position, Quat rotation, SceneObject* parent);
    SceneObject& Root();
    SceneObject& Holder(uint32_t record);

    Ref<SceneObject> root_;
    std::vector<Record> records_;  // append-only: indices stay valid
    std::vector<std::pair<const Template*, uint32_t>> byTemplate_;  // sorted by key
    std::vector<Member> members_;
    std::vector<uint32_t> freeSlots_;
    std::vector<std::pair<uint64_t, uint32_t>> byInstance_;  // instance id -> slot, sorted
    std::vector<DelayedReturn> delayed_;
    std::vector<DelayedReturn> dueScratch_;
    bool pruneAll_ = false;
};

}  // namespace engine
