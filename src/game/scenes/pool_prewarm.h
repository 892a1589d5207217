// PrewarmRunPools: fills the object pool with the copies a level will have
// out at once, before its run starts (see pool_prewarm.cpp).
#pragma once

namespace engine {
class World;
}  // namespace engine

struct Chart;
class RunTemplates;
struct RunPalette;

void PrewarmRunPools(engine::World& world, const Chart& chart, RunTemplates& templates,
                     const RunPalette& palette);
