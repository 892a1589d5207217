#include "game/scenes/show_renderers_on_enable.h"

#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"

void ShowRenderersOnEnable::OnEnable() {
    for (engine::MeshRenderer* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) r->SetEnabled(true);
}
