#include "game/run/ball_coin_controller.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/store.h"

void BallCoinController::OnCreate() {
    // Loaded once per pooled copy; the holder's spawner paints over it but
    // never swaps it.
    const int skinId = world().store().GetInt("BallChoseId", 0);
    const engine::MaterialPtr skin =
        engine::Resources::Load<engine::Material>("ball" + std::to_string(skinId));
    const struct {
        const engine::Ref<engine::MeshRenderer>& rend;
        const char* name;
    } slots[] = {{rend1, "rend1"}, {rend2, "rend2"}};
    for (const auto& s : slots) {
        if (!s.rend) {
            engine::Log::Error(std::string("BallCoinController: field '") + s.name + "' is not set",
                               &gameObject());
            continue;
        }
        if (skin) s.rend->SetSharedMaterial(skin);
    }
}
