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
// Frame lengths arrive as floats (1/60 s, 0.02 s), so sums of them fall a hair short of
// round numbers; waits that are due within 10 µs count as due.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

// --- construction ------------------------------------------------------------

World::World(WorldOptions options) : options_(std::move(options)), random_(options_.seed) {
    time_.fixedDeltaTime = options_.fixedStep;
    // Room for a dense level's busiest stretch, so that a new high of live
    // behaviours, running sequences or an activation walk's objects deep into
    // a run does not go to the heap.
    for (auto& list : updateLists_) list.reserve(1024);
    sequences_.reserve(256);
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
    sequences_.clear();
    calls_.clear();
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
        store_ =
            options_.saveFile.empty() ? Store::OpenMemory() : Store::OpenFile(options_.saveFile);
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
    RunSequences();
    RunDelayedCalls();
    WalkUpdateList(kLateFrameList, [](Behaviour& b) { b.OnLateFrame(); });
    ForEachService([](WorldService& s) { s.LateFrame(); });
    RunDestroyQueue();
    RunSceneSwitch();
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

void World::KeepAcrossScenes(SceneObject& object) {
    MoveRootTo(object, *persistentScene_);
}

void World::MoveRootTo(SceneObject& object, Scene& target) {
    if (object.parent_) object.SetParent(nullptr, true);
    if (&object.scene() == &target) return;
    auto& roots = object.scene_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == &object; });
    if (it == roots.end()) return;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    roots.erase(it);
    target.roots_.push_back(std::move(owned));
    object.SetSceneRecursive(target);
}

void World::MoveToActiveScene(SceneObject& object) {
    MoveRootTo(object, *activeScene_);
}

// --- destruction ---------------------------------------------------------------------

void World::Destroy(SceneObject& object, float delay) {
    destroyQueue_.push_back({Ref<Object>(&object), time_.time + std::max(0.f, delay)});
}

void World::Destroy(Component& component, float delay) {
    destroyQueue_.push_back({Ref<Object>(&component), time_.time + std::max(0.f, delay)});
}

void World::DestroyImmediate(SceneObject& object) {
    if (activationWalks_ > 0) {
        // Freeing objects while an activation walk holds them would leave the
        // walk with dangling entries: finish the walk first.
        object.doomed_ = true;
        deferredImmediate_.emplace_back(&object);
        return;
    }
    for (auto& slot : sequences_)
        if (slot.running && !slot.dead &&
            (&slot.owner->gameObject() == &object || slot.owner->gameObject().IsChildOf(object))) {
            // A sequence of this object is on the call stack right now; free the
            // object as soon as it yields.
            object.doomed_ = true;
            deferredImmediate_.emplace_back(&object);
            return;
        }
    DestroyObjectNow(object);
}

void World::DestroyImmediate(Component& component) {
    bool running = false;
    for (auto& slot : sequences_) running |= slot.running && !slot.dead && slot.owner == &component;
    if (activationWalks_ > 0 || running) {
        deferredImmediate_.emplace_back(&component);
        return;
    }
    DestroyComponentNow(component);
}

void World::FlushDeferredImmediate() {
    if (activationWalks_ > 0 || deferredImmediate_.empty()) return;
    for (auto& s : sequences_)
        if (s.running) return;
    auto pending = std::move(deferredImmediate_);
    deferredImmediate_.clear();
    for (auto& ref : pending) {
        Object* o = ref.Get();
        if (!o) continue;
        if (auto* so = dynamic_cast<SceneObject*>(o))
            DestroyObjectNow(*so);
        else if (auto* c = dynamic_cast<Component*>(o))
            DestroyComponentNow(*c);
    }
}

void World::ForgetBehaviour(Behaviour& b) {
    Deactivate(b);
    StopAllSequences(b);
    CancelCalls(b, nullptr);
}

void World::RunDestroyHooks(SceneObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        auto* b = AsBehaviour(object.components_[i].get());
        if (!b || b->destroyedHooksRun_) continue;
        ForgetBehaviour(*b);
        b->destroyedHooksRun_ = true;
        if (b->created_) b->OnDestroy();
    }
    for (size_t i = 0; i < object.children_.size(); ++i) RunDestroyHooks(*object.children_[i]);
}

void World::DestroyObjectNow(SceneObject& object) {
    if (object.IsDestroyed()) return;
    object.NoteLayoutChangeIfWatched();
    ++activationWalks_;
    RunDestroyHooks(object);
    --activationWalks_;
    // Mark the whole subtree destroyed before freeing, so hooks of other objects
    // that run later see empty Refs.
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_) c->MarkDestroyed();
        o->MarkDestroyed();
        for (auto& ch : o->children_) stack.push_back(ch.get());
    }
    auto& list = object.SiblingList();
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
    if (it != list.end()) {
        std::unique_ptr<SceneObject> doomed = std::move(*it);
        list.erase(it);
        doomed.reset();
    }
    FlushDeferredImmediate();
}

void World::DestroyComponentNow(Component& component) {
    if (component.IsDestroyed()) return;
    component.gameObject().NoteLayoutChangeIfWatched();
    if (auto* b = AsBehaviour(&component); b && !b->destroyedHooksRun_) {
        ForgetBehaviour(*b);
        b->destroyedHooksRun_ = true;
        if (b->created_) b->OnDestroy();
    }
    component.MarkDestroyed();
    auto& list = component.gameObject().components_;
    auto it =
        std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &component; });
    if (it != list.end()) {
        std::unique_ptr<Component> doomed = std::move(*it);
        list.erase(it);
    }
}

void World::RunDestroyQueue() {
    // Hooks may queue more destruction; those due now are handled in the same pass.
    for (int guard = 0; guard < 16 && !destroyQueue_.empty(); ++guard) {
        std::vector<Ref<Object>> due;
        bool any = false;
        for (auto& p : destroyQueue_)
            if (p.due <= time_.time + kTimeEpsilon) {
                due.push_back(p.target);
                p.target.Reset();
                any = true;
            }
        std::erase_if(destroyQueue_, [](auto& p) { return !p.target; });
        if (!any) break;
        for (auto& ref : due) {
            Object* o = ref.Get();
            if (!o) continue;
            if (auto* so = dynamic_cast<SceneObject*>(o))
                DestroyObjectNow(*so);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(*c);
        }
    }
}

void World::DestroyAllIn(Scene& scene) {
    std::vector<Ref<SceneObject>> roots;
    for (auto& r : scene.roots_) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (SceneObject* o = r.Get()) DestroyObjectNow(*o);
}

// --- scenes ---------------------------------------------------------------------------

int World::AddSceneToBuild(std::string name, SceneBuilder builder) {
    buildList_.emplace_back(std::move(name), std::move(builder));
    return int(buildList_.size()) - 1;
}

int World::BuildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].first == name) return int(i);
    return -1;
}

int World::ResolveBuildIndex(std::string_view name) const {
    int index = BuildIndexOf(name);
    if (index < 0)
        Log::Error("Scene '" + std::string(name) +
                   "' is not in the build list; add it with World::AddSceneToBuild");
    return index;
}

bool World::LoadScene(std::string_view name) {
    int index = ResolveBuildIndex(name);
    return index >= 0 && LoadScene(index);
}

bool World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= int(buildList_.size())) {
        Log::Error("No scene with build index " + std::to_string(buildIndex) +
                   " (the build list has " + std::to_string(buildList_.size()) + ")");
        return false;
    }
    pendingLoad_ = PendingLoad{buildIndex, nullptr};
    return true;
}

std::shared_ptr<AsyncLoad> World::LoadSceneAsync(std::string_view name) {
    int index = ResolveBuildIndex(name);
    return index >= 0 ? LoadSceneAsync(index) : nullptr;
}

std::shared_ptr<AsyncLoad> World::LoadSceneAsync(int buildIndex) {
    if (!LoadScene(buildIndex)) return nullptr;
    auto handle = std::make_shared<AsyncLoad>();
    handle->sceneName_ = buildList_[size_t(buildIndex)].first;
    pendingLoad_->handle = handle;
    return handle;
}

bool World::LoadSceneNow(std::string_view name) {
    int index = ResolveBuildIndex(name);
    if (index < 0) return false;
    pendingLoad_.reset();
    SwitchToScene(index);
    return true;
}

void World::RunSceneSwitch() {
    if (!pendingLoad_) return;
    if (auto& h = pendingLoad_->handle) {
        if (h->progress_ < 0.9f - 1e-4f) {
            const float step = 0.9f / float(std::max(1, options_.asyncLoadFrames));
            h->progress_ = std::min(0.9f, h->progress_ + step);
            return;
        }
    }
    PendingLoad load = std::move(*pendingLoad_);
    pendingLoad_.reset();
    SwitchToScene(load.buildIndex);
    if (load.handle) {
        load.handle->progress_ = 1.f;
        load.handle->done_ = true;
    }
}

void World::SwitchToScene(int buildIndex) {
    Scene& leaving = *activeScene_;
    ForEachService([&leaving](WorldService& s) { s.SceneUnloading(leaving); });
    DestroyAllIn(*activeScene_);
    auto& [name, builder] = buildList_[size_t(buildIndex)];
    activeScene_ = std::make_unique<Scene>(*this, name, buildIndex);
    BuildScope scope(*this);
    if (builder) builder(*activeScene_);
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

// --- timed sequences --------------------------------------------------------------------

uint64_t World::StartSequence(Behaviour& owner, Task task) {
    if (!task.Valid()) return 0;
    if (owner.IsDestroyed() || !owner.gameObject().activeInHierarchy_) {
        Log::Warning("A timed sequence cannot start on '" + owner.gameObject().name +
                         "': its object is inactive (activate it first)",
                     &owner);
        return 0;
    }
    const uint64_t id = nextSequenceId_++;
    sequences_.push_back(SequenceSlot{&owner, task.Release(), id});
    const size_t index = sequences_.size() - 1;
    sequences_[index].lastFrame = time_.frameCount;
    return ResumeSlot(index) ? id : 0;
}

bool World::ResumeSlot(size_t index) {
    sequences_[index].running = true;
    detail::TaskHandle leaf = sequences_[index].handle;
    while (leaf.promise().child) leaf = leaf.promise().child;
    leaf.promise().wait = detail::WaitKind::None;
    leaf.resume();
    while (leaf.done() && !sequences_[index].dead) {
        detail::TaskHandle parent = leaf.promise().parent;
        if (!parent) break;
        parent.promise().child = {};
        leaf = parent;
        leaf.resume();
    }
    SequenceSlot& slot = sequences_[index];
    slot.running = false;
    const bool alive = !slot.dead && !slot.handle.done();
    if (!alive) DestroySlotHandle(slot);
    FlushDeferredImmediate();
    return alive;
}

void World::DestroySlotHandle(SequenceSlot& slot) {
    if (!slot.dead) {
        slot.dead = true;
        ++deadSequences_;
    }
    if (slot.handle && !slot.running) {
        slot.handle.destroy();
        slot.handle = {};
    }
}

void World::RunSequences() {
    const size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        SequenceSlot& slot = sequences_[i];
        if (slot.dead || !slot.handle || slot.lastFrame == time_.frameCount) continue;
        detail::TaskHandle leaf = slot.handle;
        while (leaf.promise().child) leaf = leaf.promise().child;
        auto& p = leaf.promise();
        bool ready = false;
        switch (p.wait) {
            case detail::WaitKind::None:
            case detail::WaitKind::NextFrame:
                ready = true;
                break;
            case detail::WaitKind::Seconds:
                ready = time_.time + kTimeEpsilon >= p.until;
                break;
            case detail::WaitKind::SecondsRealtime:
                ready = time_.unscaledTime + kTimeEpsilon >= p.until;
                break;
            case detail::WaitKind::Until:
                ready = p.check(p.checkArg);
                break;
        }
        if (!ready) continue;
        slot.lastFrame = time_.frameCount;
        ResumeSlot(i);
    }
    if (deadSequences_ > 0) {
        bool anyRunning = false;
        for (auto& s : sequences_) anyRunning |= s.running;
        if (!anyRunning) {
            std::erase_if(sequences_, [](const SequenceSlot& s) { return s.dead; });
            deadSequences_ = 0;
        }
    }
}

void World::StopSequence(Behaviour& owner, uint64_t id) {
    for (auto& slot : sequences_)
        if (slot.owner == &owner && slot.id == id && !slot.dead) DestroySlotHandle(slot);
}

void World::StopAllSequences(Behaviour& owner) {
    for (auto& slot : sequences_)
        if (slot.owner == &owner && !slot.dead) DestroySlotHandle(slot);
}

// --- delayed calls -----------------------------------------------------------------------

void World::ScheduleCall(Behaviour& owner, const Behaviour::MethodCall& call, float delay,
                         float period) {
    calls_.push_back(CallSlot{&owner, call, time_.time + std::max(0.f, delay), period});
}

void World::CancelCalls(Behaviour& owner, const Behaviour::MethodCall* call) {
    for (auto& c : calls_)
        if (!c.dead && c.owner == &owner && (!call || c.call == *call)) {
            c.dead = true;
            ++deadCalls_;
        }
}

bool World::IsCalling(const Behaviour& owner, const Behaviour::MethodCall* call) const {
    for (auto& c : calls_)
        if (!c.dead && c.owner == &owner && (!call || c.call == *call)) return true;
    return false;
}

void World::RunDelayedCalls() {
    const size_t n = calls_.size();
    for (size_t i = 0; i < n; ++i) {
        if (calls_[i].dead || time_.time + kTimeEpsilon < calls_[i].due) continue;
        Behaviour* owner = calls_[i].owner;
        Behaviour::MethodCall call = calls_[i].call;
        if (calls_[i].period < 0.f) {
            calls_[i].dead = true;
            ++deadCalls_;
        } else {
            calls_[i].due += std::max(calls_[i].period, 1e-4f);
            if (calls_[i].due < time_.time) calls_[i].due = time_.time + calls_[i].period;
        }
        call.thunk(owner, call.method);
    }
    if (deadCalls_ > 0) {
        std::erase_if(calls_, [](const CallSlot& c) { return c.dead; });
        deadCalls_ = 0;
    }
}

}  // namespace engine
