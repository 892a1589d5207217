#include "game/run/show_renderers_on_enable.h"

#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"

void ShowRenderersOnEnable::OnEnable() {
    // Walked, not collected: a copy is taken again many times in a run.
    gameObject().ForEachComponentInChildren<engine::MeshRenderer>(
        [](engine::MeshRenderer& r) { r.SetEnabled(true); }, true);
}
