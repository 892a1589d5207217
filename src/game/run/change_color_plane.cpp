// ChangeColorPlane's set-up: on its first frame a plane paints its own
// material copy and its particles' gradient with its colour's values from the
// run manager. Prepare makes that copy and sizes the gradient while the level
// loads, so that a plane waking deep in a run allocates nothing.
#include "game/run/change_color_plane.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/core/require_field.h"
#include "game/run/color_symbols.h"
#include "game/run/game_manager.h"

void ChangeColorPlane::OnCreate() {
    rend = GetComponent<engine::MeshRenderer>();
    gameManager = GameManager::instance;
}

void ChangeColorPlane::Prepare(const engine::Gradient& trail) {
    // Missing fields are reported by the first frame, where they matter. A
    // plane in a section that wakes later has not been created yet, so its
    // renderer is looked up here.
    engine::MeshRenderer* r = rend ? rend.Get() : GetComponent<engine::MeshRenderer>();
    if (r) r->material();
    if (planeParticle) planeParticle->colorOverLifetime.color = trail;
}

void ChangeColorPlane::OnFirstFrame() {
    GameManager* gm = gameManager.Get();
    if (!gm) {
        engine::Log::Error(
            "ChangeColorPlane: no GameManager in service; the plane keeps its template colours",
            &gameObject());
        return;
    }
    engine::Color32 colour = gm->red;
    const engine::Gradient* trail = &gm->trailRed;
    switch (ColourChange) {
        case Colour::Red:
            break;
        case Colour::Blue:
            colour = gm->blue;
            trail = &gm->trailBlue;
            break;
        case Colour::Yellow:
            colour = gm->yellow;
            trail = &gm->trailYellow;
            break;
    }

    if (rend) {
        // The sheet's see-through-ness is the template's: the colour paints
        // over it, the alpha stays.
        engine::Material& look = rend->material();
        look.SetColor(engine::WithAlpha(engine::ToColor(colour), look.color().a));
        // A colour outside the three has no symbol (and hands no colour).
        const int index = int(ColourChange);
        if (index >= 0 && index < 3)
            rend->markKey = ColorSymbols::kColourNames[index];
        else
            rend->markKey.clear();
    } else
        engine::Log::Error("ChangeColorPlane: the plane's object has no MeshRenderer ('rend')",
                           &gameObject());

    if (planeParticle)
        planeParticle->colorOverLifetime.color = *trail;
    else
        ReportMissingField(gameObject(), "ChangeColorPlane", "planeParticle",
                           "RunTemplates::MakeColorPlane");

    // A blue plane leaves its arrows as the template made them.
    if (ColourChange == Colour::Blue) return;
    for (const engine::Ref<engine::ParticleSystem>& arrow : ArrowP)
        if (arrow) arrow->main.startColor = engine::ToColor(colour);
}
