// World: the live-world list behind Current(), the services, the frame loop
// and quit. Builds and activation are in world_activation.cpp, destruction in
// world_destruction.cpp, moving objects between the two scenes in
// world_scenes.cpp; the sequence scheduler, the delayed calls and the scene
// loader are classes of their own (see world.h).
//
// The per-hook update lists are walked by index, so a hook that enables or
// disables a behaviour never moves an entry the walk still has to visit:
// activation only appends (those joining wait for the next walk) and
// deactivation leaves a hole. The holes are compacted when the outermost walk
// ends, or by a deactivation outside any walk once they fill over half a list.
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
    watchedMoves_.reserve(64);
    persistentScene_ = std::make_unique<Scene>(*this, "KeptAcrossScenes", -1);
    activeScene_ = std::make_unique<Scene>(*this, "Untitled", -1);
    {
        std::lock_guard lock(g_liveMutex);
        g_live.push_back(this);
    }
    g_current = this;
}

void World::NoteWatchedMove(SceneObject& object) {
    if (object.transform().moveNoted()) return;
    object.transform().SetMoveNoted(true);
    watchedMoves_.emplace_back(object);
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
