// MeshRenderer: draws a mesh with one or more materials at its object's
// transform.
//
// Shared and instance materials. sharedMaterial() is the material as given
// (usually a loaded resource, shared with every other renderer that loaded
// it). material() is this renderer's own copy: the first call clones the
// shared material, and from then on the renderer draws with the copy, so
// painting it changes this renderer alone. SetSharedMaterial() puts a new
// shared material in place and drops the copy; the next material() clones
// the new one. Whoever still holds the dropped copy (through materialPtr())
// keeps it, unchanged and no longer drawn.
//
// Several materials: each slot draws the whole mesh once, in slot order (a
// body and a glow over it). material() and sharedMaterial() are slot 0.
//
// Enabled: a disabled renderer draws nothing; its object stays active.
//
// Marks: a renderer may carry a small second shape drawn with it (a symbol on
// a ball), picked by a key from the render settings' marks (see
// render_settings.h). markKey names it; with markByTag and no markKey, the
// object's tag does. The mark follows the renderer: it is culled with it,
// hidden when it is disabled, and placed by markPlacement in the object's
// own space.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer final : public Component {
  public:
    MeshPtr mesh;
    // Above 1 keeps the finer levels of detail farther away; below 1 drops
    // them sooner (see RenderOptions::lodDistances).
    float lodBias = 1.f;

    // The mark drawn with this renderer (see above).
    bool markByTag = false;
    std::string markKey;
    Mat4 markPlacement{1.f};

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    // Slot 0 ----------------------------------------------------------------
    const MaterialPtr& sharedMaterial() const { return SharedAt(0); }
    void SetSharedMaterial(MaterialPtr material);
    // This renderer's own copy of slot 0, made on first use. With no material
    // at all it is a new white "Lit" material.
    Material& material() { return material(0); }

    // All slots -------------------------------------------------------------
    int materialCount() const { return int(slots_.size()); }
    const MaterialPtr& sharedMaterial(int slot) const { return SharedAt(slot); }
    // Replaces every slot (and drops every copy).
    void SetSharedMaterials(std::vector<MaterialPtr> materials);
    // The own copy of a slot (slots past the end are added as needed).
    Material& material(int slot);
    // The own copies of every slot, for changes to all of them (a fade).
    std::vector<Material*> materials();
    // The own copy of a slot as a shared pointer, for holders that must keep
    // it alive (a tween that outlives the renderer's next re-skin).
    MaterialPtr materialPtr(int slot = 0);

    // What the renderer draws for a slot: the copy when there is one, else the
    // shared material (null when the slot has none).
    const Material* drawnMaterial(int slot) const;
    // True while slot's copy is in use.
    bool hasInstance(int slot) const;

    // Engine internals: true the first time the render list finds this
    // renderer without a mesh or a material (so it warns once, not per frame).
    bool WarnIncompleteOnce();

  private:
    struct Slot {
        MaterialPtr shared;
        MaterialPtr instance;
    };
    const MaterialPtr& SharedAt(int slot) const;

    std::vector<Slot> slots_;
    bool enabled_ = true;
    bool warnedIncomplete_ = false;
};

}  // namespace engine
