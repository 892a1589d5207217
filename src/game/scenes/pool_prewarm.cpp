// Pool prewarming for a play scene: before the run starts, every pooled
// template the level uses gets as many idle copies as will ever be out at
// once, so that no spawn allocates mid-run.
//
// The count per template is a sliding window over the z positions that spawn
// it: the most uses within the stretch a copy stays out (from the spawn
// trigger ahead of the ball back to the despawner behind it, plus the
// give-back delay's travel and a margin). The idle copies are then made ready
// the way the first spawn would: road pieces set up their borders, moving
// balls get gradients with room for any trail's keys.
#include "game/scenes/pool_prewarm.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/gradient.h"
#include "engine/pool/object_pool.h"
#include "game/run/road_script.h"
#include "game/run/spawn_ball.h"
#include "game/scenes/chart.h"
#include "game/scenes/run_palette.h"
#include "game/scenes/run_templates.h"

using engine::SceneObject;

namespace {

// The most copies of one pooled template that are out at once: everything
// spawned within the stretch from the spawn trigger back to where the
// despawner hands copies back (plus the give-back delay's travel, and a
// margin), so the pool never grows mid-run.
int PeakLive(std::vector<float> zs, float reach) {
    std::sort(zs.begin(), zs.end());
    size_t peak = 0;
    for (size_t lo = 0, hi = 0; hi < zs.size(); ++hi) {
        while (zs[hi] - zs[lo] > reach) ++lo;
        peak = std::max(peak, hi - lo + 1);
    }
    return int(std::min(zs.size(), peak + 4));
}

}  // namespace

void PrewarmRunPools(engine::World& world, SceneObject& map, const Chart& chart, RunTemplates& t,
                     const RunPalette& p) {
    const float road = chart.scenery.roadEvery;
    const float reach =
        RunTemplates::kSpawnAhead + RunTemplates::kDespawnBehind + 2.f * road + 60.f;
    std::vector<std::pair<engine::TemplatePtr, std::vector<float>>> uses;
    std::vector<engine::TemplatePtr> movers;
    auto use = [&uses](const engine::TemplatePtr& tp, float z) {
        auto it =
            std::find_if(uses.begin(), uses.end(), [&](const auto& u) { return u.first == tp; });
        if (it == uses.end()) {
            uses.emplace_back(tp, std::vector<float>{});
            it = uses.end() - 1;
        }
        it->second.push_back(z);
    };
    for (const ChartSpawn& s : chart.spawns) {
        switch (s.kind) {
            case ChartSpawn::Kind::BallGroup:
                use(t.ballGroup, s.z);
                break;
            case ChartSpawn::Kind::MovingBall:
                use(t.MovingBall(s.sway), s.z);
                if (std::find(movers.begin(), movers.end(), t.MovingBall(s.sway)) == movers.end())
                    movers.push_back(t.MovingBall(s.sway));
                break;
            case ChartSpawn::Kind::Coin:
                use(s.hasSpeed ? t.SpeedCoin(s.speed) : t.coin, s.z);
                break;
            case ChartSpawn::Kind::CoinHolder:
                use(t.coinHolder, s.z);
                break;
        }
    }
    const engine::TemplatePtr piece = t.RoadPiece(road);
    const int last = int((chart.finish + RunTemplates::kSpawnAhead) / road) + 1;
    for (int k = -1; k <= last; ++k) use(piece, float(k) * road);
    // Scenery that flies or stays a while: two ships a launch, and a generous
    // window for the rest.
    for (float z : chart.scenery.snow) use(t.snow, z);
    for (float z : chart.scenery.ships) {
        use(t.ship, z);
        use(t.ship, z);
    }
    for (float z : chart.scenery.portals) use(t.portal, z);
    for (float z : chart.scenery.swoops) use(t.swoop, z);
    engine::ObjectPool& pool = world.Service<engine::ObjectPool>();
    size_t copies = 0;
    for (auto& [tp, zs] : uses) {
        if (!tp) continue;
        const int peak = PeakLive(std::move(zs), reach);
        pool.Prewarm(tp, peak);
        copies += size_t(peak);
    }
    // While out, spawned content lives under the map or at the scene's top.
    map.ReserveChildren(copies);
    map.scene().ReserveRoots(copies);

    // Moving balls take any trail at a spawn: their gradients get room for the
    // most keys of each kind any trail has.
    std::vector<engine::GradientColorKey> colours;
    std::vector<engine::GradientAlphaKey> alphas;
    for (const engine::Gradient* g : {&p.trailRed, &p.trailBlue, &p.trailYellow}) {
        if (g->ColorKeys().size() > colours.size()) colours = g->ColorKeys();
        if (g->AlphaKeys().size() > alphas.size()) alphas = g->AlphaKeys();
    }
    const engine::Gradient room(std::move(colours), std::move(alphas));
    pool.ForEachIdle(piece, [](SceneObject& copy) {
        if (RoadScript* road = copy.GetComponentInChildren<RoadScript>(true)) road->Prepare();
    });
    pool.ForEachIdle(t.ballGroup, [](SceneObject& copy) { SpawnBall::PrepareBallGroup(copy); });
    for (const engine::TemplatePtr& mover : movers)
        pool.ForEachIdle(mover,
                         [&room](SceneObject& copy) { SpawnBall::PrepareMovingBall(copy, room); });
}
