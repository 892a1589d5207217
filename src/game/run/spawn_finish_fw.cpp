// Needs: the object pool (a world service) and both fields, which the finish
// point's template sets; a missing one is reported and nothing is fired. A
// firework is a pooled copy: any tween still running on it is killed before
// its new flight, whose end hands it back to the pool.
#include "game/run/spawn_finish_fw.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/pool/object_pool.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "game/core/require_field.h"

void SpawnFinishFW::OnContact(engine::Collider& other) {
    if (!other.gameObject().CompareTag(kPlayerTag)) return;
    if (!FinishNeonLight) {
        ReportMissingField(gameObject(), "SpawnFinishFW", "FinishNeonLight",
                           "RunTemplates::MakeFinishPoint");
        return;
    }
    if (!FireWorkPrefab) {
        ReportMissingField(gameObject(), "SpawnFinishFW", "FireWorkPrefab",
                           "RunTemplates::MakeFinishPoint");
        return;
    }
    const engine::Vec3 p = FinishNeonLight->transform().position();
    // Each starts low on one side and lands high on the other: the paths cross.
    Fire({p.x - 10.f, p.y - 10.f, p.z}, {p.x + 30.f, p.y + 50.f, p.z});
    Fire({p.x + 10.f, p.y - 10.f, p.z}, {p.x - 30.f, p.y + 50.f, p.z});
}

void SpawnFinishFW::Fire(engine::Vec3 from, engine::Vec3 to) {
    engine::ObjectPool& pool = world().Service<engine::ObjectPool>();
    engine::SceneObject& firework =
        pool.Take(FireWorkPrefab, from, engine::Quat(1.f, 0.f, 0.f, 0.f));
    engine::Tweens::Kill(&firework);
    // Used only while the firework lives: the tween dies with it.
    engine::SceneObject* flying = &firework;
    engine::ObjectPool* owner = &pool;
    engine::DoMove(firework.transform(), to, kFlightSeconds)
        .SetEase(engine::Ease::InOutQuad)
        .OnComplete([owner, flying] { owner->GiveBack(*flying); });
}
