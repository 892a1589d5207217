/*
 * Copies the one colour held by RoadBorderColor onto both side renderers through their material(),
 * once, on the first frame. The sides are checked separately, so an unset one is logged while the
 * other is still painted; without a RoadBorderColor neither changes.
 */
#include "game/run/space_ship_side.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "game/run/road_border_color.h"

void SpaceShipSide::OnFirstFrame() {
    RoadBorderColor* picker = RoadBorderColor::Instance.Get();
    if (!picker) {
        engine::Log::Error(
            "SpaceShipSide: no RoadBorderColor in the scene; the sides keep their colour",
            &gameObject());
        return;
    }
    const engine::Color colour = engine::ToColor(picker->colorRandomSS);
    if (Rend1)
        Rend1->material().SetColor(colour);
    else
        engine::Log::Error("SpaceShipSide: field 'Rend1' is not set", &gameObject());
    if (Rend2)
        Rend2->material().SetColor(colour);
    else
        engine::Log::Error("SpaceShipSide: field 'Rend2' is not set", &gameObject());
}
