/*
 * Keeps this object's renderer in step with the player's ball once per late frame. OnCreate caches
 * what that step reads, and a missing renderer or ball makes OnLateFrame leave everything as it
 * was.
 */
#include "game/run/player_symbol.h"

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "game/run/color_symbols.h"
#include "game/run/drag_player.h"

void PlayerSymbol::OnCreate() {
    rend_ = GetComponent<engine::MeshRenderer>();
    settings_ = &world().Service<engine::RenderSettings>();
    ColorSymbols::Install(world());
}

void PlayerSymbol::OnLateFrame() {
    engine::MeshRenderer* rend = rend_.Get();
    const DragPlayer* ball = player.Get();
    if (!rend || !ball) return;
    // Local positions are copied, so both objects need the same parent.
    transform().SetLocalPosition(ball->transform().localPosition() +
                                 ColorSymbols::BallSymbolOffset());
    const engine::RenderSettings::Mark* mark = settings_->FindMark(ball->BallColor);
    const engine::MeshRenderer* body = ballRend.Get();
    // A colour without a mark hides the symbol too.
    rend->SetEnabled(mark && body && body->enabled() && body->gameObject().activeInHierarchy());
    // Only a change of colour swaps the shape and the look, both shared with
    // the marks: nothing here allocates.
    if (mark && rend->mesh != mark->mesh) {
        rend->mesh = mark->mesh;
        // The mesh alone tells marks apart, so each needs its own.
        rend->SetSharedMaterial(mark->material);
    }
}
