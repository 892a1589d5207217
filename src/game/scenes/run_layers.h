// RunLayers: the physics layers of the play scene and which of them meet.
//
// The ball's contact rules treat every tag they do not know as a wrong-colour
// hit, so nothing but hittable content may ever reach the ball: the spawn
// points, the spawn trigger, the despawner and the despawner's handles on
// pooled copies each live on a layer of their own that meets exactly one
// other.
//
//   Default (0)     hittable content: balls, coins, planes, stars, the finish
//   Player          the ball: meets Default only
//   SpawnTrigger    the "Spawn" object ahead of the ball: meets SpawnPoint only
//   SpawnPoint      every spawn point of the track and the scenery
//   Despawner       the despawner behind the ball: meets Despawnable only
//   Despawnable     the root handle of every pooled copy ("DisSpawnable")
#pragma once

namespace engine {
class PhysicsLayers;
}

class RunLayers {
  public:
    RunLayers() = delete;

    static constexpr int kDefault = 0;
    static constexpr int kPlayer = 8;
    static constexpr int kSpawnTrigger = 9;
    static constexpr int kSpawnPoint = 10;
    static constexpr int kDespawner = 11;
    static constexpr int kDespawnable = 12;

    // Names the layers and sets the pairs that meet; safe to call again.
    static void Apply(engine::PhysicsLayers& layers);
};
