// SpawnTrail: on the spawn trigger, either a swooper flies in from above the
// road (a pooled copy whose old flight is killed first) or a portal opens and
// fades in. Both are taken from the pool and handed back by the despawner.
#include "game/run/spawn_trail.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/pool/object_pool.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/material_tweens.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"

void SpawnTrail::OnContact(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Spawn")) return;
    if (SpawnSS)
        SwoopIn();
    else
        OpenPortal();
}

void SpawnTrail::SwoopIn() {
    if (!SS) {
        engine::Log::Error("SpawnTrail: field 'SS' is not set", &gameObject());
        return;
    }
    const engine::Vec3 here = transform().position();
    engine::SceneObject& swooper = world().Service<engine::ObjectPool>().Take(
        SS, here + kSwoopFrom, engine::Quat(1.f, 0.f, 0.f, 0.f));
    engine::Tweens::Kill(&swooper);
    engine::DoMove(swooper.transform(), here + kSwoopTo, kSwoopSeconds)
        .SetEase(engine::Ease::Flash);
}

void SpawnTrail::OpenPortal() {
    if (!portalPrefab) {
        engine::Log::Error("SpawnTrail: field 'portalPrefab' is not set", &gameObject());
        return;
    }
    const engine::Vec3 here = transform().position();
    engine::SceneObject& portal = world().Service<engine::ObjectPool>().Take(
        portalPrefab, here + kPortalAt, engine::Quat(1.f, 0.f, 0.f, 0.f));
    auto* rend = portal.GetComponent<engine::MeshRenderer>();
    if (!rend) {
        engine::Log::Error(
            "SpawnTrail: the portal '" + portalPrefab->name + "' has no MeshRenderer to fade in",
            &gameObject());
        return;
    }
    engine::Tweens::Kill(rend);
    // Every portal fades in from clear, its first use included; the despawner
    // leaves a returned one clear as well.
    for (int i = 0; i < rend->materialCount(); ++i) {
        engine::Material& m = rend->material(i);
        m.SetColor(engine::WithAlpha(m.color(), 0.f));
        engine::DoFade(m, kPortalAlpha, kPortalFadeSeconds, rend);
    }
}
