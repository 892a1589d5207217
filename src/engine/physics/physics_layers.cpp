// PhysicsLayers: 32 named layers and a symmetric collision matrix of bit
// masks; every operation checks its layer index and refuses one out of range
// with an error instead of touching the matrix.
#include "engine/physics/physics_layers.h"

#include "engine/core/log.h"

namespace engine {
namespace {

// LayerToName returns a reference, so its empty answer needs a string that outlives the call.
const std::string kNoName;

bool CheckIndex(int layer, const char* operation) {
    if (PhysicsLayers::IsValid(layer)) return true;
    Log::Error(std::string(operation) + ": layer " + std::to_string(layer) +
               " does not exist (layers are 0 to 31); nothing changed");
    return false;
}

}  // namespace

PhysicsLayers::PhysicsLayers() {
    names_[0] = "Default";
    // Every bit is set, so each layer also meets itself.
    matrix_.fill(kAllLayers);
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    // Unnamed layers store empty strings; without this check an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[size_t(i)] == name) return i;
    return -1;
}

const std::string& PhysicsLayers::LayerToName(int layer) const {
    return IsValid(layer) ? names_[size_t(layer)] : kNoName;
}

bool PhysicsLayers::SetLayerName(int layer, std::string name) {
    if (!CheckIndex(layer, "SetLayerName")) return false;
    // An empty name yields -1 here, so any number of layers can be cleared, and a layer may be
    // given its own name again.
    if (const int owner = NameToLayer(name); owner >= 0 && owner != layer) {
        Log::Error("SetLayerName: layer " + std::to_string(owner) + " is already named '" + name +
                   "'; rename or clear it first (layer " + std::to_string(layer) +
                   " keeps its name)");
        return false;
    }
    names_[size_t(layer)] = std::move(name);
    return true;
}

void PhysicsLayers::SetLayerCollision(int a, int b, bool collide) {
    // Both indices are checked before either row is written, so a bad one cannot leave the matrix
    // half changed.
    if (!CheckIndex(a, "SetLayerCollision") || !CheckIndex(b, "SetLayerCollision")) return;
    if (collide) {
        // Both rows change together because ConsiderPair reads only one of them. For layers 2 and
        // 5, row 2 gains bit 5 and row 5 gains bit 2.
        matrix_[size_t(a)] |= MaskOf(b);
        matrix_[size_t(b)] |= MaskOf(a);
    } else {
        matrix_[size_t(a)] &= ~MaskOf(b);
        matrix_[size_t(b)] &= ~MaskOf(a);
    }
}

bool PhysicsLayers::GetLayerCollision(int a, int b) const {
    return (CollisionMask(a) & MaskOf(b)) != 0u;
}

}  // namespace engine
