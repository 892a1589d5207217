#include "game/run/color_ball_controller.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

void ColorBallController::OnCreate() {
    // The plain material stands in until the first spawn puts the skin on.
    const engine::MaterialPtr plain = engine::Resources::Load<engine::Material>("ball");
    const struct {
        const engine::Ref<engine::MeshRenderer>& rend;
        const char* name;
    } slots[] = {{rend1, "rend1"}, {rend2, "rend2"}, {rend3, "rend3"}};
    for (const auto& s : slots) {
        if (!s.rend) {
            engine::Log::Error(
                std::string("ColorBallController: field '") + s.name + "' is not set",
                &gameObject());
            continue;
        }
        // A pooled copy readied at load already wears its own copy of the
        // skin (SpawnBall::PrepareBallGroup); putting the plain one back would
        // drop that copy and make the first spawn clone it mid-run.
        if (plain && !s.rend->hasInstance(0)) s.rend->SetSharedMaterial(plain);
    }
}
