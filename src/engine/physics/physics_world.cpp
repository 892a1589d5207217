// PhysicsWorld: what a step does, and the data it keeps.
//
// Data: one Proxy per registered collider in a slot vector (slots are reused;
// each registration gets a new serial number, so a collider enabled again is a
// different proxy to the contact memory), with its ProxyState beside it. The
// broadphase holds one entry per live slot. `previous_` is the sorted list of
// serial pairs that touched at the previous step: contacts are the pairs that
// touch now and are not in it.
//
// A step:
//   1. bring the broadphase's entries in line with registrations since the last step;
//   2. for each entry whose collider is new, was swept last step, had its shape or
//      body changed, or whose transform's version moved on: place its shape, work
//      out this step's motion (see the sweep rules in the header), write its swept
//      interval along the sort axis. Every other entry stays as it is, and so
//      does a centred sphere whose object only turned about its own origin (its
//      originVersion did not move: a spinning coin);
//   3. sort, sweep, and test each overlapping pair that passes the rules (a body on
//      one side, not one body or object, layers that meet) with ShapesTouch;
//   4. sort the touching pairs by serials, merge against `previous_` to find those
//      that begin, remember the touching ones for the next step;
//   5. call the hooks, re-checking everything before each call.
// Nothing in 1-4 calls user code, so registrations cannot change under them.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/core/world_internal.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_overlap.h"

namespace engine {
namespace {

constexpr uint32_t kHasBody = 1u;

// Proxy::pending bits.
constexpr uint8_t kPendingNew = 1u;         // no shape, no previous centre yet
constexpr uint8_t kPendingShape = 2u;       // the collider's own shape changed
constexpr uint8_t kPendingBody = 4u;        // the body it belongs to may have changed
constexpr uint8_t kPendingNoSweep = 8u;     // ResetSweep
constexpr uint8_t kPendingWasMoving = 16u;  // swept last step: its bounds must shrink back

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : WorldService(world) {
    // The per-step lists start with room for a busy scene's contacts, so the
    // first crowded steps of a run do not grow them.
    touching_.reserve(kStartingPairRoom);
    previous_.reserve(kStartingPairRoom);
    begun_.reserve(kStartingPairRoom);
    dispatching_.reserve(kStartingPairRoom);
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& p : proxies_)
        if (p.collider) {
            p.collider->physics_ = nullptr;
            p.collider->proxy_ = -1;
        }
}

void PhysicsWorld::SetTeleportDistance(float distance) {
    if (!(distance > 0.f)) {
        Log::Error("PhysicsWorld::SetTeleportDistance: " + std::to_string(distance) +
                   " is not a positive distance; it stays " + std::to_string(teleportDistance_));
        return;
    }
    teleportDistance_ = distance;
}

// --- registration ---------------------------------------------------------------

void PhysicsWorld::Register(Collider& collider) {
    if (collider.physics_) return;
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = uint32_t(proxies_.size());
        proxies_.emplace_back();
        states_.emplace_back();
        // Room for every slot to come free, so that Unregister never allocates,
        // and for every slot in the broadphase, so that the step that adds
        // them does not either.
        if (freeSlots_.capacity() < proxies_.capacity()) freeSlots_.reserve(proxies_.capacity());
        if (sap_.entries().capacity() < proxies_.capacity()) sap_.Reserve(proxies_.capacity());
    }
    Proxy& p = proxies_[slot];
    const bool inBroadphase = p.inBroadphase;  // a freed slot may still have its entry
    p = Proxy{};
    p.inBroadphase = inBroadphase;
    p.collider = &collider;
    p.object = &collider.gameObject();
    p.pending = kPendingNew | kPendingBody;
    states_[slot] = ProxyState{};
    states_[slot].serial = nextSerial_++;
    collider.physics_ = this;
    collider.proxy_ = int(slot);
    pendingAdd_.push_back(slot);
}

void PhysicsWorld::Unregister(Collider& collider) {
    const int slot = collider.proxy_;
    collider.physics_ = nullptr;
    collider.proxy_ = -1;
    if (slot < 0 || size_t(slot) >= proxies_.size() || proxies_[size_t(slot)].collider != &collider)
        return;
    proxies_[size_t(slot)].collider = nullptr;
    proxies_[size_t(slot)].object = nullptr;
    freeSlots_.push_back(uint32_t(slot));
    freedSinceSync_ = true;
}

void PhysicsWorld::RigidbodyChanged(Rigidbody& body) {
    // Pooled bodies come and go all run long: walk the hierarchy with a list
    // kept between calls rather than collecting a new one each time.
    MarkBodyChanged(body.gameObject());
}

void PhysicsWorld::MarkBodyChanged(const SceneObject& object) {
    bodyScratch_.clear();
    object.GetComponents(bodyScratch_);
    for (Collider* c : bodyScratch_)
        if (c->physics_ == this) proxies_[size_t(c->proxy_)].pending |= kPendingBody;
    for (size_t i = 0; i < object.childCount(); ++i) MarkBodyChanged(object.child(i));
}

void PhysicsWorld::ShapeChanged(int slot) {
    proxies_[size_t(slot)].pending |= kPendingShape;
}

void PhysicsWorld::SweepReset(int slot) {
    proxies_[size_t(slot)].pending |= kPendingNoSweep;
}

// --- one step -------------------------------------------------------------------

void PhysicsWorld::SyncBroadphase() {
    auto& entries = sap_.entries();
    if (freedSinceSync_) {
        std::erase_if(entries, [this](const SweepAndPrune::Entry& e) {
            Proxy& p = proxies_[e.proxy];
            if (p.collider) return false;
            p.inBroadphase = false;
            return true;
        });
        freedSinceSync_ = false;
    }
    for (uint32_t slot : pendingAdd_) {
        Proxy& p = proxies_[slot];
        if (!p.collider || p.inBroadphase) continue;
        entries.push_back({0.f, 0.f, slot, 0u});
        p.inBroadphase = true;
    }
    pendingAdd_.clear();
}

void PhysicsWorld::PrepareForStep(uint32_t slot) {
    Proxy& p = proxies_[slot];
    ProxyState& q = states_[slot];
    Collider& c = *p.collider;
    const Transform& t = c.transform();
    const uint8_t pending = p.pending;
    const bool moved = (pending & kPendingNew) || t.version() != p.version;
    if (moved || (pending & kPendingShape)) {
        p.version = t.version();
        p.originVersion = t.originVersion();
        const LocalShape local = c.localShape();
        p.turnFree = local.kind == ShapeKind::Sphere && local.center == Vec3(0.f);
        q.shape = Collider::Place(local, t);
    }
    Vec3 motion{0.f};
    if (!(pending & (kPendingNew | kPendingNoSweep))) {
        motion = q.shape.center - q.previousCenter;
        if (glm::dot(motion, motion) > teleportDistance_ * teleportDistance_) motion = Vec3(0.f);
    }
    q.previousCenter = q.shape.center;
    q.motion = motion;
    const Bounds now = q.shape.bounds();
    q.swept = now;
    if (motion != Vec3(0.f)) q.swept.Encapsulate(now.Translated(-motion));
    // A move may be a new parent, which may carry another body.
    if (moved || (pending & kPendingBody)) q.body = c.attachedRigidbody();
    p.pending = motion != Vec3(0.f) ? kPendingWasMoving : 0u;
}

void PhysicsWorld::ReportBadLayer(uint32_t slot) {
    Proxy& p = proxies_[slot];
    if (PhysicsLayers::IsValid(p.object->layer) || p.badLayerReported) return;
    p.badLayerReported = true;
    Log::Error("Collider on '" + p.object->name + "' is on layer " +
                   std::to_string(p.object->layer) +
                   ", which does not exist (layers are 0 to 31); it meets nothing until its "
                   "object's layer is set to one",
               p.collider);
}

void PhysicsWorld::ConsiderPair(uint32_t a, uint32_t b) {
    const ProxyState& qa = states_[a];
    const ProxyState& qb = states_[b];
    if (!qa.body && !qb.body) return;
    const SceneObject* oa = proxies_[a].object;
    const SceneObject* ob = proxies_[b].object;
    if (oa == ob || (qa.body && qa.body == qb.body)) return;
    // Layers are read here, for the few pairs that get this far, not polled.
    if ((layers_.CollisionMask(oa->layer) & PhysicsLayers::MaskOf(ob->layer)) == 0u) {
        ReportBadLayer(a);
        ReportBadLayer(b);
        return;
    }
    if (!qa.swept.Intersects(qb.swept)) return;
    ++stats_.testedPairs;
    if (!ShapesTouch(qa.shape, qb.shape, qa.motion - qb.motion)) return;
    if (qa.serial < qb.serial)
        touching_.push_back({{qa.serial, qb.serial}, a, b});
    else
        touching_.push_back({{qb.serial, qa.serial}, b, a});
}

void PhysicsWorld::ChooseAxis() {
    // Sorting along the axis the colliders spread most keeps the intervals that
    // overlap on it few. Switching costs a full sort, so only a clear winner wins.
    const auto& entries = sap_.entries();
    if (entries.size() < 2) return;
    double sum[3] = {0.0, 0.0, 0.0};
    double squares[3] = {0.0, 0.0, 0.0};
    for (const auto& e : entries) {
        const Vec3 c = states_[e.proxy].shape.center;
        for (int k = 0; k < 3; ++k) {
            sum[k] += c[k];
            squares[k] += double(c[k]) * c[k];
        }
    }
    const double n = double(entries.size());
    double spread[3];
    for (int k = 0; k < 3; ++k) spread[k] = squares[k] / n - (sum[k] / n) * (sum[k] / n);
    int best = axis_;
    for (int k = 0; k < 3; ++k)
        if (spread[k] > spread[best]) best = k;
    if (best != axis_ && spread[best] > 1.5 * spread[axis_]) {
        axis_ = best;
        needFullSort_ = true;
        rewriteKeys_ = true;
    }
}

void PhysicsWorld::PhysicsStep(float /*dt*/) {
    SyncBroadphase();
    stats_ = StepStats{};
    stats_.axis = axis_;
    auto& entries = sap_.entries();
    const size_t count = entries.size();
    stats_.colliders = count;
    const bool rewrite = std::exchange(rewriteKeys_, false);
    // Every entry this loop rewrites is named to the sort, so a step where only
    // a few bodies moved checks those few rather than the whole list.
    sap_.SetChangesMarked();
    for (size_t i = 0; i < count; ++i) {
        // The loop waits on memory, not arithmetic: ask for the transform of an
        // entry a few places ahead while this one is checked.
        if (i + 8 < count) __builtin_prefetch(&proxies_[entries[i + 8].proxy].object->transform());
        auto& e = entries[i];
        const Proxy& p = proxies_[e.proxy];
        const Transform& t = p.object->transform();
        if (!rewrite && p.pending == 0u &&
            (t.version() == p.version || (p.turnFree && t.originVersion() == p.originVersion)))
            continue;
        PrepareForStep(e.proxy);
        const ProxyState& q = states_[e.proxy];
        e.min = q.swept.min[axis_];
        e.max = q.swept.max[axis_];
        e.flags = q.body ? kHasBody : 0u;
        sap_.MarkChanged(i);
    }

    touching_.clear();
    if (broadphase_) {
        sap_.Sort(kHasBody, needFullSort_);
        needFullSort_ = false;
        sap_.ForEachPair([this](uint32_t a, uint32_t b) { ConsiderPair(a, b); });
    } else {
        // Left unsorted meanwhile: the broadphase checks every entry when it is back.
        sap_.MarkAllChanged();
        // Every pair: the benchmark's yardstick.
        for (size_t i = 0; i < count; ++i)
            for (size_t j = i + 1; j < count; ++j)
                if ((entries[i].flags | entries[j].flags) & kHasBody)
                    ConsiderPair(entries[i].proxy, entries[j].proxy);
    }
    // Judged on this step's placement, used from the next step on; once a second
    // is plenty for a choice that only changes with the scene.
    if (--stepsUntilAxisCheck_ <= 0 && count > 0) {
        stepsUntilAxisCheck_ = 50;
        ChooseAxis();
    }
    stats_.touchingPairs = touching_.size();
    FindBegunPairs();
    Dispatch();
}

void PhysicsWorld::FindBegunPairs() {
    std::sort(touching_.begin(), touching_.end(),
              [](const Touching& a, const Touching& b) { return a.key < b.key; });
    begun_.clear();
    size_t at = 0;
    for (const Touching& t : touching_) {
        while (at < previous_.size() && previous_[at] < t.key) ++at;
        if (at < previous_.size() && previous_[at] == t.key) continue;
        begun_.push_back({t.key, Ref<Collider>(proxies_[t.first].collider),
                          Ref<Collider>(proxies_[t.second].collider)});
    }
    previous_.clear();
    for (const Touching& t : touching_) previous_.push_back(t.key);
}

// --- dispatch -------------------------------------------------------------------

bool PhysicsWorld::StillRegistered(const Ref<Collider>& ref, uint64_t serial) const {
    const Collider* c = ref.Get();
    if (!c || c->physics_ != this) return false;
    const auto slot = size_t(c->proxy_);
    return proxies_[slot].collider == c && states_[slot].serial == serial;
}

void PhysicsWorld::Dispatch() {
    // Hooks run from a list of our own: nothing they do can change it. The two
    // lists trade places so both keep their capacity from step to step.
    dispatching_.clear();
    dispatching_.swap(begun_);
    for (const Begun& pair : dispatching_) {
        if (!StillRegistered(pair.first, pair.key.first) ||
            !StillRegistered(pair.second, pair.key.second))
            continue;
        ++stats_.contactsBegun;
        NotifyObject(pair, true);
        NotifyObject(pair, false);
    }
}

void PhysicsWorld::NotifyObject(const Begun& pair, bool firstSide) {
    auto live = [&] {
        return StillRegistered(pair.first, pair.key.first) &&
               StillRegistered(pair.second, pair.key.second);
    };
    if (!live()) return;
    Collider& self = *(firstSide ? pair.first : pair.second);
    auto& listeners = listeners_;
    listeners.clear();
    WorldInternal::ForEachActiveBehaviour(world(), self.gameObject(),
                                          [&](Behaviour& b) { listeners.emplace_back(&b); });
    for (size_t i = 0; i < listeners.size(); ++i) {
        const Ref<Behaviour> ref = listeners[i];
        if (!live()) return;
        Behaviour* b = ref.Get();
        if (!b || !b->isActiveAndEnabled()) continue;
        WorldInternal::CallContact(world(), *b, *(firstSide ? pair.second : pair.first));
    }
}

// --- queries --------------------------------------------------------------------

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, uint32_t layerMask) {
    const WorldShape probe = WorldShape::Sphere(center, std::abs(radius));
    std::vector<std::pair<uint64_t, Collider*>> found;
    for (uint32_t slot = 0; slot < proxies_.size(); ++slot) {
        const Proxy& p = proxies_[slot];
        if (!p.collider || (PhysicsLayers::MaskOf(p.object->layer) & layerMask) == 0u) continue;
        // Where it stands now; the step's own records are left for the step.
        const bool current = p.pending == 0u && p.object->transform().version() == p.version;
        const WorldShape shape = current ? states_[slot].shape : p.collider->worldShape();
        if (ShapesTouch(shape, probe)) found.emplace_back(states_[slot].serial, p.collider);
    }
    std::sort(found.begin(), found.end());
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(f.second);
    return out;
}

}  // namespace engine
