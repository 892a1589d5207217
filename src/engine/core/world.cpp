// World: the live-world list behind Current(), the services, the frame loop,
// builds and activation, and quit. Destruction is in world_destruction.cpp,
// moving objects between the two scenes in world_scenes.cpp; the schedulers and
// the scene loader are parts of their own (see world.h).
//
// Activation walks count themselves (activationWalks_): a DestroyImmediate made
// from a hook inside one waits in deferredImmediate_ until the outermost walk
// ends. The per-hook update lists are walked by index and compacted only when no
// walk is running, so enabling or disabling from a hook never moves an entry
// that a walk still has to visit.
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/store.h"

namespace engine {
namespace {
World* g_current = nullptr;
// Every live world, oldest first. When the current world ends, the newest one
// still alive takes over: worlds may end in any order (a test's helper world
// outliving the one made after it), so no world keeps a pointer to another.
std::mutex g_liveMutex;
std::vector<World*> g_live;

World* NewestLiveWorld() {
    std::lock_guard lock(g_liveMutex);
    return g_live.empty() ? nullptr : g_live.back();
}

bool IsLive(World* world) {
    std::lock_guard lock(g_liveMutex);
    return std::find(g_live.begin(), g_live.end(), world) != g_live.end();
}
using detail::kTimeEpsilon;
}  // namespace

// --- construction ------------------------------------------------------------

World::World(WorldOptions options) : options_(std::move(options)), random_(options_.seed) {
    time_.fixedDeltaTime = options_.fixedStep;
    // Room for a dense level's busiest stretch, so that a new high of live
    // behaviours or an activation walk's objects deep into a run does not go
    // to the heap (the sequence scheduler makes its own room).
    for (auto& list : updateLists_) list.reserve(1024);
    walkScratch_.reserve(1024);
    persistentScene_ = std::make_unique<Scene>(*this, "KeptAcrossScenes", -1);
    activeScene_ = std::make_unique<Scene>(*this, "Untitled", -1);
    {
        std::lock_guard lock(g_liveMutex);
        g_live.push_back(this);
    }
    g_current = this;
}

World::~World() {
    World* saved = g_current;
    g_current = this;
    Quit();
    tearingDown_ = true;
    DestroyAllIn(*activeScene_);
    DestroyAllIn(*persistentScene_);
    sequencer_.Clear();
    delayedCalls_.Clear();
    for (auto it = orderedServices_.rbegin(); it != orderedServices_.rend(); ++it) {
        for (auto& s : services_)
            if (s.get() == *it) s.reset();
    }
    orderedServices_.clear();
    store_.reset();
    {
        std::lock_guard lock(g_liveMutex);
        g_live.erase(std::remove(g_live.begin(), g_live.end(), this), g_live.end());
    }
    g_current = (saved != this && IsLive(saved)) ? saved : NewestLiveWorld();
}

World& World::Current() {
    if (!g_current)
        throw Error(
            "No engine::World is alive; make one first (tests: `engine::World world;`, the app: "
            "its main loop)");
    return *g_current;
}

World* World::TryCurrent() {
    return g_current;
}

int World::NextServiceId() {
    static int next = 0;
    return next++;
}

void World::AddService(int id, std::unique_ptr<WorldService> service) {
    WorldService* raw = service.get();
    services_[id] = std::move(service);
    if (serviceWalks_ > 0) {
        // Made from inside another service's phase: it joins once that walk ends.
        newServices_.push_back(raw);
        return;
    }
    InsertOrdered(raw);
}

void World::InsertOrdered(WorldService* raw) {
    auto at =
        std::upper_bound(orderedServices_.begin(), orderedServices_.end(), raw,
                         [](WorldService* a, WorldService* b) { return a->Order() < b->Order(); });
    orderedServices_.insert(at, raw);
}

Store& World::store() {
    if (!store_)
        store_ = options_.saveFile.empty() ? Store::OpenMemory()
                                           : Store::OpenFile(options_.saveFile, options_.identity);
    return *store_;
}

// --- frame loop ----------------------------------------------------------------

void World::Step(float frameSeconds) {
    g_current = this;
    if (frameSeconds < 0.f) frameSeconds = 0.f;
    ++time_.frameCount;
    time_.unscaledDeltaTime = frameSeconds;
    time_.deltaTime = frameSeconds * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += frameSeconds;

    mainThread_.Drain();
    ForEachService([](WorldService& s) { s.BeginFrame(); });
    RunPhysicsSteps();
    RunStarts();
    WalkUpdateList(kFrameList, [](Behaviour& b) { b.OnFrame(); });
    sequencer_.RunSequences();
    delayedCalls_.RunDelayedCalls();
    WalkUpdateList(kLateFrameList, [](Behaviour& b) { b.OnLateFrame(); });
    ForEachService([](WorldService& s) { s.LateFrame(); });
    RunDestroyQueue();
    loader_.RunSceneSwitch();
    ForEachService([](WorldService& s) { s.EndFrame(); });
    if (store_) store_->CommitFrame();
}

void World::StepMeasured(float measuredSeconds, float maxSeconds) {
    // Not even the physics accumulator's capped catch-up: the game goes on from
    // where it stood, as if the stall had been one frame.
    if (!(measuredSeconds <= kLongFrameSeconds)) measuredSeconds = options_.frameSeconds;
    Step(std::min(measuredSeconds, maxSeconds));
}

void World::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

void World::RunFor(float seconds) {
    // Counted in real frame time, so a time scale of 0 cannot make it spin forever.
    double end = time_.unscaledTime + seconds - kTimeEpsilon;
    while (time_.unscaledTime < end) Step();
}

void World::RunPhysicsSteps() {
    physicsAccumulator_ += time_.deltaTime;
    const float step = time_.fixedDeltaTime;
    if (step <= 0.f) return;
    int steps = 0;
    const float frameDelta = time_.deltaTime;
    // A small tolerance keeps 60 Hz frames from drifting a step late through
    // rounding (three 1/60 s frames hold exactly 2.5 steps of 0.02 s).
    while (physicsAccumulator_ + 1e-5f >= step) {
        if (steps == options_.maxPhysicsStepsPerFrame) {
            physicsAccumulator_ = std::fmod(physicsAccumulator_, step);
            break;
        }
        time_.inFixedStep = true;
        time_.deltaTime = step;
        WalkUpdateList(kPhysicsStepList, [](Behaviour& b) { b.OnPhysicsStep(); });
        ForEachService([step](WorldService& s) { s.PhysicsStep(step); });
        time_.fixedTime += step;
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
        physicsAccumulator_ -= step;
        ++steps;
    }
    if (physicsAccumulator_ < 0.f) physicsAccumulator_ = 0.f;
}

void World::RunStarts() {
    startScratch_.clear();
    startScratch_.swap(startQueue_);
    for (auto& ref : startScratch_) {
        Behaviour* b = ref.Get();
        if (!b) continue;
        b->startQueued_ = false;
        if (b->active_ && !b->started_) {
            b->started_ = true;
            b->OnFirstFrame();
        }
    }
    startScratch_.clear();
}

template <class Hook>
void World::WalkUpdateList(UpdateList list, Hook hook) {
    ++updateWalks_;
    // By index: hooks may append to this list (those joining are not visited).
    std::vector<Behaviour*>& entries = updateLists_[list];
    const size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = entries[i];
        if (b && b->started_) hook(*b);
    }
    --updateWalks_;
    if (updateWalks_ == 0)
        for (int k = 0; k < kUpdateListCount; ++k)
            if (updateHoles_[k] > 0) CompactUpdateList(UpdateList(k));
}

void World::CompactUpdateList(UpdateList list) {
    std::vector<Behaviour*>& entries = updateLists_[list];
    size_t out = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        Behaviour* b = entries[i];
        if (!b) continue;
        b->updateSlot_[list] = int(out);
        entries[out++] = b;
    }
    entries.resize(out);
    updateHoles_[list] = 0;
}

// --- objects and activation ----------------------------------------------------------

World::BuildScope::BuildScope(World& w) : world_(w) {
    ++world_.buildDepth_;
}

World::BuildScope::~BuildScope() {
    if (--world_.buildDepth_ > 0) return;
    // Creation hooks of everything built, in build order (a parent before its
    // children, components in the order they were added).
    std::vector<Ref<SceneObject>> built;
    built.swap(world_.built_);
    ++world_.activationWalks_;
    for (auto& ref : built) {
        SceneObject* o = ref.Get();
        if (!o || !o->activeInHierarchy_) continue;
        for (size_t i = 0; i < o->components_.size(); ++i)
            if (auto* b = AsBehaviour(o->components_[i].get())) world_.Activate(*b);
    }
    --world_.activationWalks_;
    world_.FlushDeferredImmediate();
}

void World::OnObjectCreated(SceneObject& object) {
    if (buildDepth_ > 0) built_.emplace_back(object);
}

void World::OnComponentAttached(Component& component) {
    if (buildDepth_ > 0) {
        // An object made before the build may still get components inside it.
        built_.emplace_back(&component.gameObject());
        return;
    }
    auto* b = AsBehaviour(&component);
    if (b && component.gameObject().activeInHierarchy_) {
        ++activationWalks_;
        Activate(*b);
        --activationWalks_;
        FlushDeferredImmediate();
    }
}

void World::CreateNow(Behaviour& b) {
    if (b.created_ || !b.gameObject().activeInHierarchy_) return;
    ++activationWalks_;
    Activate(b);
    --activationWalks_;
    FlushDeferredImmediate();
}

void World::Activate(Behaviour& b) {
    if (b.IsDestroyed()) return;
    for (const SceneObject* o = &b.gameObject(); o; o = o->parent_)
        if (o->doomed_) return;
    if (!b.created_) {
        b.created_ = true;
        b.OnCreate();
    }
    if (b.IsDestroyed() || !b.enabled_ || b.active_ || !b.gameObject().activeInHierarchy_) return;
    b.active_ = true;
    const uint8_t hooks = b.componentType().hooks;
    for (int k = 0; k < kUpdateListCount; ++k) {
        if (!(hooks & (1u << k))) continue;
        b.updateSlot_[k] = int(updateLists_[k].size());
        updateLists_[k].push_back(&b);
    }
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        startQueue_.emplace_back(b);
    }
    b.OnEnable();
}

void World::Deactivate(Behaviour& b) {
    if (!b.active_) return;
    b.active_ = false;
    for (int k = 0; k < kUpdateListCount; ++k) {
        int& slot = b.updateSlot_[k];
        if (slot < 0) continue;
        std::vector<Behaviour*>& entries = updateLists_[k];
        entries[size_t(slot)] = nullptr;
        slot = -1;
        ++updateHoles_[k];
        // Compacting on every removal would make mass deactivation quadratic.
        if (updateWalks_ == 0 && updateHoles_[k] * 2 > entries.size())
            CompactUpdateList(UpdateList(k));
    }
    b.OnDisable();
}

void World::BehaviourEnabledChanged(Behaviour& b) {
    b.gameObject().NoteLayoutChangeIfWatched();
    if (buildDepth_ > 0 || !b.gameObject().activeInHierarchy_) return;
    if (b.enabled_)
        Activate(b);
    else
        Deactivate(b);
}

void World::PropagateActive(SceneObject& root) {
    ++activationWalks_;
    const size_t base = walkScratch_.size();
    walkScratch_.push_back(&root);
    // Pre-order: a parent's state is settled before its children read it.
    for (size_t i = base; i < walkScratch_.size(); ++i) {
        SceneObject* o = walkScratch_[i];
        for (auto& c : o->children_) walkScratch_.push_back(c.get());
    }
    const size_t end = walkScratch_.size();
    for (size_t i = base; i < end; ++i) {
        SceneObject* o = walkScratch_[i];
        if (o->IsDestroyed()) continue;
        bool now = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
        if (now == o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = now;
        if (buildDepth_ > 0) continue;
        for (size_t k = 0; k < o->components_.size(); ++k) {
            auto* b = AsBehaviour(o->components_[k].get());
            if (!b || b->IsDestroyed()) continue;
            if (!o->activeInHierarchy_) {
                Deactivate(*b);
                StopAllSequences(*b);
            } else {
                Activate(*b);
            }
            if (o->activeInHierarchy_ != now) break;  // a hook flipped it back
        }
    }
    walkScratch_.resize(base);
    --activationWalks_;
    FlushDeferredImmediate();
}

SceneObject& World::CreateObject(std::string name) {
    return activeScene_->CreateObject(std::move(name));
}

SceneObject& World::Instantiate(const Template& t, SceneObject* parent, Vec3 localPosition,
                                Quat localRotation) {
    BuildScope scope(*this);
    SceneObject& o = parent ? parent->CreateChild(t.name) : activeScene_->CreateObject(t.name);
    o.transform().SetLocalPosition(localPosition);
    o.transform().SetLocalRotation(localRotation);
    if (t.build) t.build(o);
    if (!t.activeSelf) o.SetActive(false);
    return o;
}

// --- quit -----------------------------------------------------------------------------

void World::Quit() {
    if (quit_) return;
    quit_ = true;
    std::vector<Ref<Behaviour>> all;
    for (Scene* s : {persistentScene_.get(), activeScene_.get()})
        for (auto& r : s->roots_) {
            std::vector<Behaviour*> found;
            r->CollectInChildren(found, true);
            for (auto* b : found)
                if (b->created_) all.emplace_back(b);
        }
    for (auto& ref : all)
        if (Behaviour* b = ref.Get()) b->OnQuit();
    ForEachService([](WorldService& s) { s.Quit(); });
    if (store_) store_->Save();
}

}  // namespace engine
