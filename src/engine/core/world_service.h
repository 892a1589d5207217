// WorldService: a subsystem that lives in a world and joins the frame loop at
// fixed points (physics, tweens, input, audio, rendering models...). The core
// knows services only through this interface, so it depends on none of them.
#pragma once

namespace engine {

class World;
class Scene;

class WorldService {
  public:
    explicit WorldService(World& world) : world_(world) {}
    virtual ~WorldService() = default;
    WorldService(const WorldService&) = delete;
    WorldService& operator=(const WorldService&) = delete;

    // Services with a lower order run first in each phase.
    virtual int Order() const { return 0; }
    // After the main-thread queue, before physics (input is read here).
    virtual void BeginFrame() {}
    // After the behaviours' OnPhysicsStep of each fixed step (contacts).
    virtual void PhysicsStep(float /*dt*/) {}
    // After OnLateFrame (tweens).
    virtual void LateFrame() {}
    // After destruction and the scene switch, last in the frame.
    virtual void EndFrame() {}
    // Before the active scene's objects are destroyed by a load.
    virtual void SceneUnloading(Scene& /*scene*/) {}
    virtual void Quit() {}

  protected:
    World& world() const { return world_; }

  private:
    World& world_;
};

}  // namespace engine
