/*
 * Each time it is enabled, collects its object's mesh renderers afresh and switches them on.
 */
#include "game/scenes/show_renderers_on_enable.h"

#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"

void ShowRenderersOnEnable::OnEnable() {
    gameObject().GetComponentsInChildren(renderers_, true);
    for (engine::MeshRenderer* r : renderers_) r->SetEnabled(true);
}
