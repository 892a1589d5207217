/*
 * Reads the chosen skin's number from the store, loads that one material and sets it on both ball
 * renderers, reporting a renderer that isn't wired.
 */
#include "game/run/ball_coin_controller.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/store.h"
#include "game/core/require_field.h"
#include "game/core/stored_keys.h"

void BallCoinController::OnCreate() {
    // Loaded once per pooled copy; the holder's spawner paints over it but
    // never swaps it.
    const int skinId = world().store().GetInt(stored_keys::kBallChosen, 0);
    // With nothing stored the number is 0, which loads "ball0".
    const engine::MaterialPtr skin =
        engine::Resources::Load<engine::Material>("ball" + std::to_string(skinId));
    const struct {
        const engine::Ref<engine::MeshRenderer>& rend;
        const char* name;
    } slots[] = {{rend1, "rend1"}, {rend2, "rend2"}};
    for (const auto& s : slots) {
        if (!s.rend) {
            // A missing renderer skips only its own ball; the other still gets the skin.
            ReportMissingField(gameObject(), "BallCoinController", s.name,
                               "RunTemplates::MakeCoinHolder");
            continue;
        }
        // Without a loaded material both balls keep the one they have.
        if (skin) s.rend->SetSharedMaterial(skin);
    }
}
