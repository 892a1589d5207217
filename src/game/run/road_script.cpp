/*
 * Paints both borders with the colour the scene's picker drew. Prepare can run beforehand to take
 * the material cost early; OnFirstFrame works without it, since it asks for the same materials
 * itself.
 */
#include "game/run/road_script.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/require_field.h"
#include "game/run/road_border_color.h"

// The calls to material() are made for their side effect, so their results are dropped.
void RoadScript::Prepare() {
    // Missing fields are reported by the first frame.
    if (border1) border1->material();
    if (border2) border2->material();
}

void RoadScript::OnFirstFrame() {
    RoadBorderColor* picker = RoadBorderColor::Instance.Get();
    if (!picker) {
        engine::Log::Error(
            "RoadScript: no RoadBorderColor in the scene; the borders keep their colour",
            &gameObject());
        return;
    }
    const engine::Color colour = engine::ToColor(picker->colorRandom);
    // Each border is checked separately, so one missing does not leave the other unpainted.
    if (border1)
        border1->material().SetColor(colour);
    else
        ReportMissingField(gameObject(), "RoadScript", "border1", "RunTemplates::MakeRoadPiece");
    if (border2)
        border2->material().SetColor(colour);
    else
        ReportMissingField(gameObject(), "RoadScript", "border2", "RunTemplates::MakeRoadPiece");
}
