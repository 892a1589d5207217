// PhysicsLayers: the 32 named layers and which pairs of them may meet.
//
// A collider's layer is its scene object's `layer` field. Every world has its
// own table (reached through PhysicsWorld::layers()); by default layer 0 is
// named "Default", the others have no name, and every pair of layers meets.
// Bad input (an index outside 0..31, a name another layer already has) is
// logged as an error and changes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PhysicsLayers {
  public:
    static constexpr int kCount = 32;
    static constexpr uint32_t kAllLayers = 0xffffffffu;

    PhysicsLayers();

    // The layer with this name, or -1 when no layer has it (or it is empty).
    int NameToLayer(std::string_view name) const;
    // The layer's name; empty when it has none or the index is out of range.
    const std::string& LayerToName(int layer) const;
    // Names a layer (an empty name clears it). False, with an error logged, for
    // an index outside 0..31 or a name that another layer already carries.
    bool SetLayerName(int layer, std::string name);

    // Whether colliders of the two layers may touch (symmetric).
    void SetLayerCollision(int a, int b, bool collide);
    // False for an index outside 0..31.
    bool GetLayerCollision(int a, int b) const;
    // The layers that `layer` meets, one bit each (0 when out of range).
    uint32_t CollisionMask(int layer) const { return IsValid(layer) ? matrix_[size_t(layer)] : 0u; }

    // The bit of one layer, for layer masks (0 when out of range).
    static uint32_t MaskOf(int layer) { return IsValid(layer) ? (1u << layer) : 0u; }
    static bool IsValid(int layer) { return layer >= 0 && layer < kCount; }

  private:
    std::array<std::string, kCount> names_;
    std::array<uint32_t, kCount> matrix_;
};

}  // namespace engine
