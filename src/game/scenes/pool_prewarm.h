// PrewarmRunPools: fills the object pool with the copies a level will have
// out at once, before its run starts (see pool_prewarm.cpp).
#pragma once

namespace engine {
class SceneObject;
class World;
}  // namespace engine

struct Chart;
class RunTemplates;
struct RunPalette;

// `map` is the object spawned content is parented to while it is out.
void PrewarmRunPools(engine::World& world, engine::SceneObject& map, const Chart& chart,
                     RunTemplates& templates, const RunPalette& palette);
