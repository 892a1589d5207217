// One slot per material: the shared material as given and, once asked for,
// the renderer's own copy (a Clone, or a new white "Lit" when the slot had
// none). Asking for the copy of a slot past the end adds empty slots up to it;
// the const readers never add, and read a missing slot as no material.
#include "engine/render/mesh_renderer.h"

namespace engine {

const MaterialPtr& MeshRenderer::SharedAt(int slot) const {
    static const MaterialPtr kNone;
    return slot >= 0 && slot < int(slots_.size()) ? slots_[size_t(slot)].shared : kNone;
}

void MeshRenderer::SetSharedMaterial(MaterialPtr material) {
    if (slots_.empty()) slots_.emplace_back();
    slots_[0].shared = std::move(material);
    slots_[0].instance.reset();
}

void MeshRenderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    slots_.clear();
    slots_.reserve(materials.size());
    for (auto& m : materials) slots_.push_back({std::move(m), nullptr});
}

MaterialPtr MeshRenderer::materialPtr(int slot) {
    if (slot < 0) slot = 0;
    if (slot >= int(slots_.size())) slots_.resize(size_t(slot) + 1);
    Slot& s = slots_[size_t(slot)];
    if (!s.instance) s.instance = s.shared ? s.shared->Clone() : Material::Create("Lit");
    return s.instance;
}

Material& MeshRenderer::material(int slot) {
    return *materialPtr(slot);
}

std::vector<Material*> MeshRenderer::materials() {
    std::vector<Material*> out;
    out.reserve(slots_.size());
    for (int i = 0; i < int(slots_.size()); ++i) out.push_back(&material(i));
    return out;
}

const Material* MeshRenderer::drawnMaterial(int slot) const {
    if (slot < 0 || slot >= int(slots_.size())) return nullptr;
    const Slot& s = slots_[size_t(slot)];
    return s.instance ? s.instance.get() : s.shared.get();
}

bool MeshRenderer::hasInstance(int slot) const {
    return slot >= 0 && slot < int(slots_.size()) && slots_[size_t(slot)].instance != nullptr;
}

bool MeshRenderer::WarnIncompleteOnce() {
    if (warnedIncomplete_) return false;
    warnedIncomplete_ = true;
    return true;
}

}  // namespace engine
