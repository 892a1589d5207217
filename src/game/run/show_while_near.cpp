/*
 * Sets each target that still exists active or inactive, as show says, when a "Spawn" tag or a
 * DisSpawnObject respectively makes contact.
 */
#include "game/run/show_while_near.h"

#include "engine/physics/collider.h"
#include "game/run/dis_spawn_object.h"

void ShowWhileNear::OnContact(engine::Collider& other) {
    engine::SceneObject& by = other.gameObject();
    const bool reached =
        show ? by.CompareTag("Spawn") : by.GetComponent<DisSpawnObject>() != nullptr;
    if (!reached) return;
    for (const engine::Ref<engine::SceneObject>& t : targets)
        if (t) t->SetActive(show);
}
