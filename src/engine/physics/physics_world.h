// PhysicsWorld: trigger contacts, run once per fixed physics step.
//
// Reach it with `world.Service<PhysicsWorld>()`. Colliders register with it
// while they are enabled on active objects (Collider::OnEnable/OnDisable), so a
// step never walks the scene.
//
// The contact rule. A contact begins between two colliders in a step when
//   - they touch during the step (swept along the segment a moving collider
//     travelled, see below) and did not touch at the previous step, or either of
//     them is new to the world since then (just enabled or activated),
//   - at least one of them belongs to a rigid body, and not both to the same one
//     (nor to the same object),
//   - the layer matrix lets their objects' layers meet.
// A pair that stays touching does not begin again until a step finds it apart.
// When it begins, every active and enabled behaviour of the first collider's
// object gets OnContact(second collider), then every one of the second's gets
// OnContact(first collider). "First" is the collider registered earlier; pairs
// are dispatched in order of their first, then second, collider's registration,
// so a run with the same inputs calls the same hooks in the same order.
//
// All beginning pairs are found before any hook runs. Hooks may destroy,
// deactivate, disable or move anything: before each call the two colliders must
// still be the same registrations (alive, enabled, on active objects) and the
// behaviour still active and enabled, otherwise the call is skipped. Moves made
// by hooks are seen at the next step.
//
// Sweeps. Each collider's world centre at the previous step is remembered; one
// that moved since is tested along the straight segment it travelled (the two
// motions of a pair are combined into one relative motion), so a fast ball
// cannot pass through a small ball or a thin plank between two steps. A collider
// is not swept, but tested where it stands, when
//   - it is new (enabled or activated since the previous step): pooled objects
//     that come back into use, and a player whose collider is off while it is
//     moved back, never sweep from their old place;
//   - Collider::ResetSweep() was called since the previous step;
//   - it moved farther than teleportDistance() (50 units by default) in one step:
//     that is a placement, not motion (a ball at 120 units/s covers 2.4).
//
// Broadphase: sort and sweep along one axis (the one along which the colliders'
// centres spread most; the road's axis in a run), kept sorted between steps. A
// collider's shape is recomputed only when its transform's version moved on or
// its shape was set, so 5,000 still trigger volumes cost a pass over an array
// and a look at each one's transform version.
// SetBroadphaseEnabled(false) tests every pair instead (a comparison for the
// benchmark and for tests; never needed by the game).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/world_service.h"
#include "engine/math/vec.h"
#include "engine/physics/bounds.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/sweep_and_prune.h"
#include "engine/physics/world_shape.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;

class PhysicsWorld final : public WorldService {
  public:
    static constexpr float kDefaultTeleportDistance = 50.f;
    static constexpr size_t kStartingPairRoom = 64;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    void PhysicsStep(float dt) override;

    PhysicsLayers& layers() { return layers_; }
    const PhysicsLayers& layers() const { return layers_; }

    // Registered colliders (enabled, on active objects) that touch the sphere and
    // whose layer is in the mask, in registration order. Rigid bodies do not
    // matter here. The pointers are valid until something is destroyed.
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                         uint32_t layerMask = PhysicsLayers::kAllLayers);

    void SetBroadphaseEnabled(bool enabled) { broadphase_ = enabled; }
    bool broadphaseEnabled() const { return broadphase_; }
    // Moves longer than this in one step are placements and are not swept.
    void SetTeleportDistance(float distance);
    float teleportDistance() const { return teleportDistance_; }

    // Colliders registered now.
    size_t colliderCount() const { return proxies_.size() - freeSlots_.size(); }

    struct StepStats {
        size_t colliders = 0;
        // Pairs that reached the shape test, pairs found touching, contacts begun.
        size_t testedPairs = 0;
        size_t touchingPairs = 0;
        size_t contactsBegun = 0;
        // 0 = x, 1 = y, 2 = z: the axis the broadphase sorted along.
        int axis = 2;
    };
    const StepStats& lastStep() const { return stats_; }
    uint64_t broadphaseFullSorts() const { return sap_.fullSorts(); }

  private:
    friend class Collider;
    friend class Rigidbody;

    // One registered collider. Slots are reused; `serial` tells registrations
    // apart. What every step reads for every collider is kept small and apart
    // from the rest: a step over thousands of still volumes is a walk over this
    // array plus one look at each object's transform version.
    struct Proxy {
        Collider* collider = nullptr;  // nullptr: a free slot
        const SceneObject* object = nullptr;
        uint32_t version = 0;
        uint32_t originVersion = 0;
        uint8_t pending = 0;  // kPending... bits: work the next step must do
        // A sphere centred on its object: its own turns leave it as placed.
        bool turnFree = false;
        bool inBroadphase = false;
        bool badLayerReported = false;
    };
    // Read only when something changed, or for pairs.
    struct ProxyState {
        uint64_t serial = 0;
        const Rigidbody* body = nullptr;  // compared, never dereferenced
        WorldShape shape;
        Bounds swept;
        Vec3 previousCenter{0.f};
        Vec3 motion{0.f};
    };
    struct PairKey {
        uint64_t first;
        uint64_t second;
        auto operator<=>(const PairKey&) const = default;
    };
    struct Touching {
        PairKey key;
        uint32_t first;  // proxy slots of the two serials
        uint32_t second;
    };
    struct Begun {
        PairKey key;
        Ref<Collider> first;
        Ref<Collider> second;
    };

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void RigidbodyChanged(Rigidbody& body);
    void MarkBodyChanged(const SceneObject& object);
    void ShapeChanged(int slot);
    void SweepReset(int slot);

    void SyncBroadphase();
    void PrepareForStep(uint32_t slot);
    void ConsiderPair(uint32_t a, uint32_t b);
    void ReportBadLayer(uint32_t slot);
    void FindBegunPairs();
    void Dispatch();
    void NotifyObject(const Begun& pair, bool firstSide);
    bool StillRegistered(const Ref<Collider>& c, uint64_t serial) const;
    void ChooseAxis();

    PhysicsLayers layers_;
    std::vector<Proxy> proxies_;
    std::vector<ProxyState> states_;  // by slot, beside proxies_
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> pendingAdd_;
    uint64_t nextSerial_ = 1;
    SweepAndPrune sap_;
    int axis_ = 2;
    bool needFullSort_ = false;
    bool rewriteKeys_ = false;
    bool freedSinceSync_ = false;
    int stepsUntilAxisCheck_ = 0;
    bool broadphase_ = true;
    float teleportDistance_ = kDefaultTeleportDistance;

    std::vector<Touching> touching_;
    std::vector<PairKey> previous_;
    std::vector<Begun> begun_;
    std::vector<Begun> dispatching_;
    std::vector<Ref<Behaviour>> listeners_;
    std::vector<Collider*> bodyScratch_;
    StepStats stats_;
};

}  // namespace engine
