// Physics: static shortcuts to the current world's PhysicsWorld, for game code
// that has no world at hand (they reach World::Current()).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/physics_world.h"

namespace engine {

class Physics {
  public:
    static PhysicsWorld& service();
    static PhysicsLayers& layers() { return service().layers(); }
    static std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                                uint32_t layerMask = PhysicsLayers::kAllLayers) {
        return service().OverlapSphere(center, radius, layerMask);
    }
    static int NameToLayer(std::string_view name) { return layers().NameToLayer(name); }
    static const std::string& LayerToName(int layer) { return layers().LayerToName(layer); }
};

}  // namespace engine
