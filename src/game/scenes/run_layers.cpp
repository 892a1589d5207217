/*
 * Gives the play scene's five own layers their names and rebuilds their collision pairs from
 * nothing, so the result does not depend on what was set before.
 */
#include "game/scenes/run_layers.h"

#include "engine/physics/physics_layers.h"

void RunLayers::Apply(engine::PhysicsLayers& layers) {
    struct Named {
        int layer;
        const char* name;
    };
    const Named named[] = {{kPlayer, "Player"},
                           {kSpawnTrigger, "SpawnTrigger"},
                           {kSpawnPoint, "SpawnPoint"},
                           {kDespawner, "Despawner"},
                           {kDespawnable, "Despawnable"}};
    for (const Named& n : named) {
        if (layers.LayerToName(n.layer) != n.name) layers.SetLayerName(n.layer, n.name);
        for (int other = 0; other < engine::PhysicsLayers::kCount; ++other)
            layers.SetLayerCollision(n.layer, other, false);
    }
    // Must follow the loop, which switches off every pair of the five layers, these three
    // included.
    layers.SetLayerCollision(kPlayer, kDefault, true);
    layers.SetLayerCollision(kSpawnTrigger, kSpawnPoint, true);
    layers.SetLayerCollision(kDespawner, kDespawnable, true);
}
