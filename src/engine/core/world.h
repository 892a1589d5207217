// World: all engine state, and the frame loop that drives it.
//
// One frame (Step):
//   1. the clock advances (scaled by the time scale)
//   2. the main-thread queue is drained
//   3. services' BeginFrame (input)
//   4. fixed physics steps from an accumulator: OnPhysicsStep, then the
//      services' PhysicsStep (trigger contacts)
//   5. pending OnFirstFrame hooks, then OnFrame
//   6. timed sequences, then delayed calls
//   7. OnLateFrame, then services' LateFrame (tweens)
//   8. end-of-frame destruction
//   9. the scene switch, when a load was asked for
//  10. services' EndFrame, then the key-value store commits what changed
//
// There are no hidden globals: every static facade (Time, Random,
// SceneManager, the store) reaches World::Current(), the most recently made
// world still alive. Tests make their own world; two worlds never share state.
//
// No list changes under a walk: objects created, destroyed or activated while
// the world walks a list are applied after that walk (new behaviours get their
// first frame hook on the next frame; destroyed ones are skipped at once).
//
// Helpers it owns: SequenceScheduler (timed sequences) and DelayedCalls run in
// step 6, SceneLoader (build list, pending and background loads) in step 9.
// The world's own code is split between world.cpp (services, the frame, quit),
// world_activation.cpp (builds and activation), world_destruction.cpp and
// world_scenes.cpp. The hooks that keep the world's lists true to the
// hierarchy are private: engine files reach them through WorldInternal
// (world_internal.h), game code never needs them.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/delayed_calls.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/sequence_scheduler.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world_service.h"
#include "engine/platform/app_identity.h"

namespace engine {

class Store;

struct WorldOptions {
    // No window, no sound device; Step() advances by frameSeconds.
    bool headless = true;
    float frameSeconds = 1.f / 60.f;
    float fixedStep = 0.02f;
    // Caps the fixed steps of one long frame so that a stall does not snowball.
    int maxPhysicsStepsPerFrame = 8;
    uint64_t seed = 0x5eed;
    // Where saved data lives. Empty: an in-memory store (tests).
    std::filesystem::path saveFile;
    // The app this world runs: its save markers (needed with a saveFile) and
    // its fallback package identifier. The engine itself names no app.
    AppIdentity identity;
    // Frames a background load takes to reach 0.9.
    int asyncLoadFrames = 3;
};

class World {
  public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that static facades reach. Throws engine::Error when none lives.
    static World& Current();
    static World* TryCurrent();

    const WorldOptions& options() const { return options_; }

    // Frame loop -------------------------------------------------------------
    // A measured frame longer than this is a stall (the process was stopped, the
    // machine slept, a device call blocked), not play.
    static constexpr float kLongFrameSeconds = 1.f;

    // Steps by exactly `frameSeconds` (tests and tools ask for what they mean).
    void Step(float frameSeconds);
    // Steps by a frame length measured on a real clock. A frame that took over
    // kLongFrameSeconds counts as one normal frame (options().frameSeconds), so a
    // stall never fast-forwards a run; a shorter one is capped at `maxSeconds`.
    void StepMeasured(float measuredSeconds, float maxSeconds);
    void Step() { Step(options_.frameSeconds); }
    void RunFrames(int frames);
    // Steps fixed frames until `seconds` of real frame time have passed.
    void RunFor(float seconds);
    // Runs every OnQuit hook and the services' Quit, and saves the store.
    // Idempotent; the destructor calls it when it was not called.
    void Quit();
    bool hasQuit() const { return quit_; }

    // Scenes -----------------------------------------------------------------
    // Adds a scene to the build list; returns its build index.
    int AddSceneToBuild(std::string name, SceneBuilder builder) {
        return loader_.AddSceneToBuild(std::move(name), std::move(builder));
    }
    int sceneCountInBuild() const { return loader_.sceneCountInBuild(); }
    int BuildIndexOf(std::string_view name) const { return loader_.BuildIndexOf(name); }
    // Replaces the active scene at the end of this frame. An unknown name or
    // index logs an error and changes nothing (returns false).
    bool LoadScene(std::string_view name) { return loader_.LoadScene(name); }
    bool LoadScene(int buildIndex) { return loader_.LoadScene(buildIndex); }
    // Starts a background load; nullptr (and an error logged) when unknown.
    std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name) {
        return loader_.LoadSceneAsync(name);
    }
    std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex) {
        return loader_.LoadSceneAsync(buildIndex);
    }
    // Loads a scene now, replacing the active one (start-up and tests).
    bool LoadSceneNow(std::string_view name) { return loader_.LoadSceneNow(name); }
    Scene& activeScene() { return *activeScene_; }
    Scene& persistentScene() { return *persistentScene_; }
    // Marks an object to survive every scene load (it becomes a root).
    void KeepAcrossScenes(SceneObject& object);
    // Makes an object a root of the active scene again (it then ends with that
    // scene), wherever it was.
    void MoveToActiveScene(SceneObject& object);

    // Objects ----------------------------------------------------------------
    SceneObject& CreateObject(std::string name);
    SceneObject& Instantiate(const Template& t, SceneObject* parent = nullptr,
                             Vec3 localPosition = Vec3(0.f),
                             Quat localRotation = Quat(1.f, 0.f, 0.f, 0.f));
    // Destruction at the end of the frame (or after `delay` seconds).
    void Destroy(SceneObject& object, float delay = 0.f);
    void Destroy(Component& component, float delay = 0.f);
    // Destruction now. Inside an activation walk it waits for the walk to end.
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);

    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const Scene* s : {persistentScene_.get(), activeScene_.get()})
            for (auto& root : s->roots_) root->CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    // Builds: creation hooks of objects built inside wait for the outermost
    // build to end.
    class BuildScope {
      public:
        explicit BuildScope(World& w);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        World& world_;
    };
    bool building() const { return buildDepth_ > 0; }
    // Runs the creation and enable hooks of `b` now, even inside a build: for a
    // service made on demand, which has no builder's fields to wait for and
    // whose caller needs it working before the build ends. Does nothing for a
    // behaviour already created, or one on an inactive object.
    void CreateNow(Behaviour& b);

    // Subsystems -------------------------------------------------------------
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    RandomSource& random() { return random_; }
    MainThreadQueue& mainThread() { return mainThread_; }
    Store& store();

    // The service of type S, made on first use (S(World&) constructor).
    template <class S>
    S& Service() {
        int id = ServiceId<S>();
        if (id >= int(services_.size())) services_.resize(id + 1);
        if (!services_[id]) AddService(id, std::make_unique<S>(*this));
        return *static_cast<S*>(services_[id].get());
    }
    template <class S>
    S* FindService() const {
        int id = ServiceId<S>();
        return id < int(services_.size()) ? static_cast<S*>(services_[id].get()) : nullptr;
    }

    // Layout caches (the UI's) compare this to tell whether a layout walk could
    // change anything: it counts changes next to watched transforms (see
    // Transform::SetWatched) in the hierarchy (activation, parenting,
    // components, destruction, enabling), and whatever else calls
    // NoteLayoutChange (the rect and canvas settings a layout reads).
    uint64_t layoutVersion() const { return layoutVersion_; }
    void NoteLayoutChange() { ++layoutVersion_; }
    // Moves of watched transforms (their own position, rotation or scale, or an
    // ancestor's): where the laid-out boxes land on the screen changes, but no
    // layout does, since a layout reads sizes and anchors and takes a moved
    // Transform where it stands.
    uint64_t placementVersion() const { return placementVersion_; }
    void NotePlacementChange() { ++placementVersion_; }
    // The watched objects whose own local position was set since the UI last
    // took the moves in (each listed once: Transform::moveNoted). A layout
    // takes a moved Transform as the new anchored position against the
    // parent rect of that moment, so the EventSystem takes these in at the
    // start of the next frame even when it lays nothing out.
    void NoteWatchedMove(SceneObject& object);
    std::vector<Ref<SceneObject>>& watchedMoves() { return watchedMoves_; }

  private:
    friend class WorldInternal;

    // Engine internals, reached through WorldInternal (world_internal.h) ----
    void OnObjectCreated(SceneObject& object);
    void OnComponentAttached(Component& component);
    void PropagateActive(SceneObject& object);
    void BehaviourEnabledChanged(Behaviour& b);
    uint64_t StartSequence(Behaviour& owner, Task task) {
        return sequencer_.StartSequence(owner, std::move(task));
    }
    void StopSequence(Behaviour& owner, uint64_t id) { sequencer_.StopSequence(owner, id); }
    void StopAllSequences(Behaviour& owner) { sequencer_.StopAllSequences(owner); }
    void ScheduleCall(Behaviour& owner, const Behaviour::MethodCall& call, float delay,
                      float period) {
        delayedCalls_.ScheduleCall(owner, call, delay, period);
    }
    void CancelCalls(Behaviour& owner, const Behaviour::MethodCall* call) {
        delayedCalls_.CancelCalls(owner, call);
    }
    bool IsCalling(const Behaviour& owner, const Behaviour::MethodCall* call) const {
        return delayedCalls_.IsCalling(owner, call);
    }
    // Every behaviour that is active and enabled, for services that dispatch hooks.
    template <class F>
    void ForEachActiveBehaviour(SceneObject& object, F&& f) {
        for (auto& c : object.components_)
            if (auto* b = AsBehaviour(c.get()); b && b->active_ && !b->IsDestroyed()) f(*b);
    }
    void CallContact(Behaviour& b, Collider& other) { b.OnContact(other); }
    // The scene switch: services hear SceneUnloading, the active scene's objects
    // are destroyed and an empty scene takes its place (the loader builds it).
    Scene& ReplaceActiveScene(const std::string& name, int buildIndex);

    struct PendingDestroy {
        Ref<Object> target;
        double due;
    };

    static int NextServiceId();
    template <class S>
    static int ServiceId() {
        static const int id = NextServiceId();
        return id;
    }
    void AddService(int id, std::unique_ptr<WorldService> service);
    void InsertOrdered(WorldService* service);
    // Makes `object` a root of `target`, leaving its parent (keeping its world place).
    void MoveRootTo(SceneObject& object, Scene& target);
    template <class F>
    void ForEachService(F&& f) {
        ++serviceWalks_;
        for (size_t i = 0; i < orderedServices_.size(); ++i) f(*orderedServices_[i]);
        if (--serviceWalks_ == 0 && !newServices_.empty()) {
            auto joining = std::move(newServices_);
            newServices_.clear();
            for (auto* s : joining) InsertOrdered(s);
        }
    }

    void Activate(Behaviour& b);
    void Deactivate(Behaviour& b);
    void RunPhysicsSteps();
    void RunStarts();
    // The per-frame hooks, each with its own list of the active behaviours
    // whose class overrides it, in activation order.
    enum UpdateList { kPhysicsStepList, kFrameList, kLateFrameList, kUpdateListCount };
    template <class Hook>
    void WalkUpdateList(UpdateList list, Hook hook);
    void CompactUpdateList(UpdateList list);
    void RunDestroyQueue();
    // An object or a component, whichever `target` is.
    void DestroyNow(Object& target);
    // The object whose hierarchy walk destroying `target` now would disturb.
    static const SceneObject* WalkInTheWayOf(Object& target);
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void RunDestroyHooks(SceneObject& object);
    void ForgetBehaviour(Behaviour& b);
    void DestroyAllIn(Scene& scene);
    void FlushDeferredImmediate();

    WorldOptions options_;
    TimeState time_;
    RandomSource random_;
    MainThreadQueue mainThread_;
    std::unique_ptr<Store> store_;

    SceneLoader loader_{*this, options_};
    std::unique_ptr<Scene> persistentScene_;
    std::unique_ptr<Scene> activeScene_;

    std::vector<std::unique_ptr<WorldService>> services_;
    std::vector<WorldService*> orderedServices_;
    std::vector<WorldService*> newServices_;
    int serviceWalks_ = 0;

    std::vector<Behaviour*> updateLists_[kUpdateListCount];
    size_t updateHoles_[kUpdateListCount] = {};
    int updateWalks_ = 0;
    std::vector<Ref<Behaviour>> startQueue_;
    std::vector<Ref<Behaviour>> startScratch_;

    SequenceScheduler sequencer_{*this, time_};
    DelayedCalls delayedCalls_{time_};
    std::vector<PendingDestroy> destroyQueue_;

    int buildDepth_ = 0;
    std::vector<Ref<SceneObject>> built_;
    int activationWalks_ = 0;
    std::vector<SceneObject*> walkScratch_;
    std::vector<Ref<Object>> deferredImmediate_;

    uint64_t layoutVersion_ = 0;
    uint64_t placementVersion_ = 0;
    std::vector<Ref<SceneObject>> watchedMoves_;
    float physicsAccumulator_ = 0.f;
    bool quit_ = false;
    bool tearingDown_ = false;
};

// Free functions that reach the current world.
inline void Destroy(SceneObject& o, float delay = 0.f) {
    World::Current().Destroy(o, delay);
}
inline void Destroy(Component& c, float delay = 0.f) {
    World::Current().Destroy(c, delay);
}
inline void DestroyImmediate(SceneObject& o) {
    World::Current().DestroyImmediate(o);
}
inline void DestroyImmediate(Component& c) {
    World::Current().DestroyImmediate(c);
}

}  // namespace engine
