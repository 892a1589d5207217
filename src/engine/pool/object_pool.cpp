// Data: one record per template, found through a flat map sorted by template
// pointer (a binary search over a handful of entries); one member slot per copy,
// found from an object through a flat map sorted by instance id (ids only grow,
// so new copies append). A record lists its idle slots (a stack: the copy given
// back last is warm in the cache and goes out first) and its live slots in take
// order (the front is the oldest, recycled when a capacity is reached). All the
// vectors keep their capacity, so a take and a give-back in steady state touch no
// allocator; what is left of their cost is SetParent and SetActive in the core.
//
// Destroyed copies: the pool holds Refs and never hears of a destruction. A take
// drops dead copies it meets on its idle stack (and then sweeps the template's
// whole record); a scene load sweeps every record at the end of its frame; the
// counts sweep before they answer; a capacity check sweeps before it recycles.
//
// Hooks: taking and giving back run enable and disable hooks, which may take or
// give back other copies, or build new templates. So no reference into the
// vectors is held across SetActive, SetParent or Instantiate: indices are looked
// up again afterwards.
#include "engine/pool/object_pool.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {
constexpr double kTimeEpsilon = 1e-9;

// Builds copies inactive while it lives, so that filling a pool runs no hooks.
class InactiveBuild {
  public:
    explicit InactiveBuild(Template& t) : t_(t), was_(t.activeSelf) { t_.activeSelf = false; }
    ~InactiveBuild() { t_.activeSelf = was_; }
    InactiveBuild(const InactiveBuild&) = delete;
    InactiveBuild& operator=(const InactiveBuild&) = delete;

  private:
    Template& t_;
    bool was_;
};
}  // namespace

ObjectPool::ObjectPool(World& world) : WorldService(world) {
    records_.reserve(32);
    byTemplate_.reserve(32);
    members_.reserve(256);
    freeSlots_.reserve(64);
    byInstance_.reserve(256);
    delayed_.reserve(64);
    dueScratch_.reserve(64);
}

ObjectPool::~ObjectPool() = default;

ObjectPool& ObjectPool::Current() {
    return World::Current().Service<ObjectPool>();
}

// --- lookup ---------------------------------------------------------------------------

uint32_t ObjectPool::FindRecord(const Template* t) const {
    auto it =
        std::lower_bound(byTemplate_.begin(), byTemplate_.end(), t,
                         [](const auto& entry, const Template* key) { return entry.first < key; });
    return (it != byTemplate_.end() && it->first == t) ? it->second : kNone;
}

uint32_t ObjectPool::RecordFor(const TemplatePtr& t) {
    if (uint32_t found = FindRecord(t.get()); found != kNone) return found;
    const uint32_t index = uint32_t(records_.size());
    Record record;
    record.source = t;
    record.idle.reserve(16);
    record.live.reserve(16);
    records_.push_back(std::move(record));
    auto at =
        std::lower_bound(byTemplate_.begin(), byTemplate_.end(), t.get(),
                         [](const auto& entry, const Template* key) { return entry.first < key; });
    byTemplate_.insert(at, {t.get(), index});
    return index;
}

uint32_t ObjectPool::FindMember(uint64_t instanceId) const {
    auto it = std::lower_bound(byInstance_.begin(), byInstance_.end(), instanceId,
                               [](const auto& entry, uint64_t key) { return entry.first < key; });
    return (it != byInstance_.end() && it->first == instanceId) ? it->second : kNone;
}

bool ObjectPool::Owns(const SceneObject& instance) const {
    return FindMember(instance.InstanceId()) != kNone;
}

uint32_t ObjectPool::AddMember(SceneObject& object, uint32_t record, bool live) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = uint32_t(members_.size());
        members_.emplace_back();
    }
    Member& m = members_[slot];
    m.object = Ref<SceneObject>(object);
    m.instanceId = object.InstanceId();
    m.record = record;
    m.uses = live ? 1 : 0;
    m.live = live;
    m.inUse = true;
    const uint64_t id = m.instanceId;
    auto at = std::lower_bound(byInstance_.begin(), byInstance_.end(), id,
                               [](const auto& entry, uint64_t key) { return entry.first < key; });
    byInstance_.insert(at, {id, slot});
    (live ? records_[record].live : records_[record].idle).push_back(slot);
    return slot;
}

// Frees the slot; the caller removes it from its record's lists.
void ObjectPool::DropMember(uint32_t slot) {
    Member& m = members_[slot];
    auto it = std::lower_bound(byInstance_.begin(), byInstance_.end(), m.instanceId,
                               [](const auto& entry, uint64_t key) { return entry.first < key; });
    if (it != byInstance_.end() && it->first == m.instanceId) byInstance_.erase(it);
    m.object.Reset();
    m.live = false;
    m.inUse = false;
    freeSlots_.push_back(slot);
}

void ObjectPool::Prune(uint32_t record) {
    auto dead = [this](uint32_t slot) {
        if (members_[slot].object) return false;
        DropMember(slot);
        return true;
    };
    std::erase_if(records_[record].idle, dead);
    std::erase_if(records_[record].live, dead);
}

void ObjectPool::PruneAll() {
    pruneAll_ = false;
    for (uint32_t r = 0; r < records_.size(); ++r) Prune(r);
}

uint32_t ObjectPool::PopIdle(uint32_t record) {
    bool sawDead = false;
    uint32_t found = kNone;
    auto& idle = records_[record].idle;
    while (!idle.empty()) {
        const uint32_t slot = idle.back();
        idle.pop_back();
        if (members_[slot].object) {
            found = slot;
            break;
        }
        DropMember(slot);
        sawDead = true;
    }
    // Copies rarely die alone: one dead idle copy means a sweep is worth it.
    if (sawDead) Prune(record);
    return found;
}

// --- objects the pool keeps ------------------------------------------------------------

SceneObject& ObjectPool::Root() {
    if (SceneObject* r = root_.Get()) return *r;
    SceneObject& r = world().CreateObject("ObjectPool");
    world().KeepAcrossScenes(r);
    root_ = Ref<SceneObject>(r);
    return r;
}

SceneObject& ObjectPool::Holder(uint32_t record) {
    if (SceneObject* h = records_[record].holder.Get()) return *h;
    SceneObject& h = Root().CreateChild(records_[record].source->name);
    records_[record].holder = Ref<SceneObject>(h);
    return h;
}

void ObjectPool::Place(SceneObject& object, Vec3 position, Quat rotation, SceneObject* parent) {
    if (parent) {
        object.SetParent(parent, false);
    } else if (object.parent() || &object.scene() != &world().activeScene()) {
        // SetParent(nullptr) keeps an object in its own scene, and an idle copy is in
        // the kept-across-scenes one. Passing through a root of the active scene
        // moves it there, so that a copy taken without a parent ends with its scene
        // like anything else made in it.
        Scene& active = world().activeScene();
        SceneObject* anchor = nullptr;
        for (size_t i = 0; i < active.rootCount() && !anchor; ++i)
            if (!active.root(i).IsDestroyed()) anchor = &active.root(i);
        if (anchor) {
            object.SetParent(anchor, false);
            object.SetParent(nullptr, false);
        } else {
            SceneObject& temporary = world().CreateObject("ObjectPool.Anchor");
            object.SetParent(&temporary, false);
            object.SetParent(nullptr, false);
            world().DestroyImmediate(temporary);
        }
    }
    object.transform().SetLocalPosition(position);
    object.transform().SetLocalRotation(rotation);
}

// --- take and give back ----------------------------------------------------------------

SceneObject& ObjectPool::Take(const TemplatePtr& t, Vec3 position, Quat rotation,
                              SceneObject* parent) {
    if (!t)
        throw Error("ObjectPool::Take was given an empty TemplatePtr; pass the template to copy");
    if (parent && parent->IsDestroyed())
        throw Error("ObjectPool::Take('" + t->name + "'): the parent '" + parent->name +
                    "' is destroyed; take under a live object or with no parent");
    if (pruneAll_) PruneAll();
    const uint32_t record = RecordFor(t);

    uint32_t slot = PopIdle(record);
    if (slot == kNone && records_[record].capacity > 0 &&
        int(records_[record].live.size()) >= records_[record].capacity) {
        Prune(record);
        auto& live = records_[record].live;
        if (int(live.size()) >= records_[record].capacity) {
            ReturnNow(live.front());
            slot = PopIdle(record);
        }
    }

    if (slot == kNone) {
        // A build scope of our own: the copy is registered before its creation
        // hooks run, so that a hook that gives it back finds it ours.
        World::BuildScope scope(world());
        SceneObject& made = world().Instantiate(*t, parent, position, rotation);
        if (!made.activeSelf()) made.SetActive(true);
        AddMember(made, record, true);
        return made;
    }

    Member& m = members_[slot];
    m.live = true;
    ++m.uses;
    SceneObject& object = *m.object;
    records_[record].live.push_back(slot);
    Place(object, position, rotation, parent);
    object.SetActive(true);
    return object;
}

void ObjectPool::ReturnNow(uint32_t slot) {
    SceneObject* object = members_[slot].object.Get();
    const uint32_t record = members_[slot].record;
    auto& live = records_[record].live;
    if (auto it = std::find(live.begin(), live.end(), slot); it != live.end()) live.erase(it);
    if (!object) {
        DropMember(slot);
        return;
    }
    members_[slot].live = false;
    object->SetActive(false);
    // A disable hook may have destroyed it (immediate destruction waits for the
    // activation walk, and that has ended by now).
    if (!members_[slot].object) {
        DropMember(slot);
        return;
    }
    object->SetParent(&Holder(record), false);
    records_[record].idle.push_back(slot);
}

void ObjectPool::GiveBack(SceneObject& instance) {
    const uint32_t slot = FindMember(instance.InstanceId());
    if (slot == kNone && root_ && (&instance == root_.Get() || instance.parent() == root_.Get())) {
        Log::Error("ObjectPool: '" + instance.name +
                       "' is the pool's own holder of idle copies and cannot be given back",
                   &instance);
        return;
    }
    if (slot == kNone) {
        Log::Warning("ObjectPool: '" + instance.name +
                         "' was not taken from the pool, so it cannot go back; it is destroyed "
                         "at the end of the frame",
                     &instance);
        world().Destroy(instance);
        return;
    }
    if (members_[slot].live) ReturnNow(slot);
}

void ObjectPool::GiveBack(SceneObject& instance, float delay) {
    if (!(delay > 0.f)) {
        GiveBack(instance);
        return;
    }
    const uint32_t slot = FindMember(instance.InstanceId());
    delayed_.push_back(DelayedReturn{Ref<SceneObject>(instance), slot,
                                     slot == kNone ? 0u : members_[slot].uses,
                                     world().time().time + double(delay)});
}

void ObjectPool::Prewarm(const TemplatePtr& t, int count) {
    if (!t) {
        Log::Error("ObjectPool::Prewarm was given an empty TemplatePtr; nothing is made");
        return;
    }
    if (count < 0) {
        Log::Warning("ObjectPool::Prewarm('" + t->name + "', " + std::to_string(count) +
                     "): a count below 0 makes nothing");
        return;
    }
    if (pruneAll_) PruneAll();
    const uint32_t record = RecordFor(t);
    Prune(record);
    // The holder too, so that the first give-back of a copy taken later does
    // not have to make it.
    Holder(record);
    InactiveBuild inactive(*t);
    while (int(records_[record].idle.size()) < count) {
        World::BuildScope scope(world());
        SceneObject& made = world().Instantiate(*t, &Holder(record));
        AddMember(made, record, false);
    }
    // Every copy sits in one of the two lists: with room in each for all of
    // them, a run that takes every copy at once does not grow its live list.
    Record& r = records_[record];
    const size_t copies = r.idle.size() + r.live.size();
    r.idle.reserve(copies);
    r.live.reserve(copies);
}

void ObjectPool::SetCapacity(const TemplatePtr& t, int capacity) {
    if (!t) {
        Log::Error("ObjectPool::SetCapacity was given an empty TemplatePtr");
        return;
    }
    if (capacity < 0) {
        Log::Warning("ObjectPool::SetCapacity('" + t->name + "', " + std::to_string(capacity) +
                     "): a capacity below 0 means no limit, as 0 does");
        capacity = 0;
    }
    records_[RecordFor(t)].capacity = capacity;
}

int ObjectPool::IdleCount(const TemplatePtr& t) {
    const uint32_t record = FindRecord(t.get());
    if (record == kNone) return 0;
    if (pruneAll_) PruneAll();
    Prune(record);
    return int(records_[record].idle.size());
}

int ObjectPool::LiveCount(const TemplatePtr& t) {
    const uint32_t record = FindRecord(t.get());
    if (record == kNone) return 0;
    if (pruneAll_) PruneAll();
    Prune(record);
    return int(records_[record].live.size());
}

// --- frame hooks -----------------------------------------------------------------------

void ObjectPool::LateFrame() {
    if (delayed_.empty()) return;
    const double now = world().time().time + kTimeEpsilon;
    // Give-backs run hooks that may schedule more: collect the due ones first.
    dueScratch_.clear();
    size_t kept = 0;
    for (size_t i = 0; i < delayed_.size(); ++i) {
        if (delayed_[i].due <= now) {
            dueScratch_.push_back(std::move(delayed_[i]));
        } else {
            if (kept != i) delayed_[kept] = std::move(delayed_[i]);
            ++kept;
        }
    }
    delayed_.erase(delayed_.begin() + std::ptrdiff_t(kept), delayed_.end());
    for (DelayedReturn& d : dueScratch_) {
        SceneObject* object = d.object.Get();
        if (!object) continue;
        if (d.slot == kNone) {
            GiveBack(*object);  // not ours: warns and destroys
            continue;
        }
        const Member& m = members_[d.slot];
        if (m.inUse && m.object == d.object && m.live && m.uses == d.uses) ReturnNow(d.slot);
    }
    dueScratch_.clear();
}

void ObjectPool::SceneUnloading(Scene& /*scene*/) {
    // The scene's objects are destroyed after this hook; sweep once they are gone.
    pruneAll_ = true;
}

void ObjectPool::EndFrame() {
    if (pruneAll_) PruneAll();
}

}  // namespace engine
