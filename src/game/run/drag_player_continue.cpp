// DragPlayer, part three: the continue after the first failure.
//
// The checkpoint is not stored anywhere: it is always the spot 12 units back
// along world Z from where the rig stopped. The ball comes back visible and
// steerable but touches nothing for a moment, so it cannot fail again on the
// spot it respawns on; the rig waits for the next first tap to roll.
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/rect_transform.h"
#include "game/core/effect_clip.h"
#include "game/run/drag_player.h"
#include "game/run/in_game_ui.h"

namespace {
constexpr int kClipRespawn = effect_clip::Number(EffectClip::SetUp);
constexpr float kPanelSlideSeconds = 0.3f;
const engine::Vec2 kPanelOutOfView{-1000.f, 1000.f};
}  // namespace

void DragPlayer::ContinueCheckPoint() {
    dragable = true;
    if (Has(particalRespawn, "particalRespawn")) particalRespawn->gameObject().SetActive(true);
    if (Has(Plasma, "Plasma")) Plasma->SetActive(true);
    PlaySound(kClipRespawn);
    if (Has(playerMeshRender, "playerMeshRender")) playerMeshRender->SetEnabled(true);

    if (Has(movmentTrf, "movmentTrf")) {
        engine::Transform& rig = movmentTrf->transform();
        rig.SetPosition(rig.position() - engine::Vec3(0.f, 0.f, kCheckpointBack));
    }
    // The burst marks where the ball comes back, so it is placed once the rig
    // has moved; placed before, it would flash where the ball failed, 12 units
    // ahead of it.
    if (particalRespawn) {
        particalRespawn->transform().SetPosition(transform().position());
        particalRespawn->Play();
    }

    if (Has(inGameUI, "inGameUI")) {
        if (inGameUI->losePanel) inGameUI->losePanel->SetActive(false);
        if (inGameUI->losePanelTrf)
            engine::DoAnchorPos(*inGameUI->losePanelTrf, kPanelOutOfView, kPanelSlideSeconds);
    }

    CallLater(&DragPlayer::EnableCollider, kColliderReenableDelay);
}

void DragPlayer::EnableCollider() {
    if (Has(playerCollider, "playerCollider")) playerCollider->SetEnabled(true);
    if (Has(rb, "rb")) rb->isKinematic = false;
}
