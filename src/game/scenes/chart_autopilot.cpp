// The autopilot's lane choice, worked out afresh before every frame from the
// chart alone (no look at the live scene): the next spawn not yet passed, the
// colour the ball has there (the last plane before it), the lane wanted and
// the stretches to keep clear of, then the nearest clear x to the wanted one.
// The spawns and planes are sorted by z once, so the next spawn and the plane
// before it are binary searches; ties go to the earlier entry of the chart.
// The held finger moves by the screen distance that steers the ball to that
// x (a hair's wiggle when it is there, since a finger at rest does not
// steer), so the ball goes through exactly what a real drag would give.
#include "game/scenes/chart_autopilot.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/run/drag_player.h"
#include "game/run/movement.h"

namespace {

// Closer than this to a ball of another colour is a hit (two radii, and some
// room for the lift a sideways swing gives the ball).
constexpr float kClearance = 1.2f;
constexpr float kPassedBy = 1.2f;

}  // namespace

ChartAutopilot::ChartAutopilot(const Chart& chart) : chart_(chart) {
    // A z that is not a number never compares true: such entries are never
    // the next spawn nor the plane before it, so they are left out.
    for (const ChartSpawn& s : chart.spawns)
        if (!std::isnan(s.z)) spawnsByZ_.push_back(&s);
    std::stable_sort(spawnsByZ_.begin(), spawnsByZ_.end(),
                     [](const ChartSpawn* a, const ChartSpawn* b) { return a->z < b->z; });
    for (const ChartPlane& p : chart.planes)
        if (!std::isnan(p.z)) planesByZ_.push_back({p.z, p.colour});
    std::stable_sort(planesByZ_.begin(), planesByZ_.end(),
                     [](const PlaneAt& a, const PlaneAt& b) { return a.z < b.z; });
    auto sameZ = [](const PlaneAt& a, const PlaneAt& b) { return a.z == b.z; };
    planesByZ_.erase(std::unique(planesByZ_.begin(), planesByZ_.end(), sameZ), planesByZ_.end());
}

float ChartAutopilot::TargetX(float ballZ, float ballX) const {
    // The nearest spawn not yet passed: passing is monotonic in z.
    const auto ahead =
        std::partition_point(spawnsByZ_.begin(), spawnsByZ_.end(),
                             [ballZ](const ChartSpawn* s) { return !(s->z + kPassedBy > ballZ); });
    if (ahead == spawnsByZ_.end()) return 0.f;
    const ChartSpawn* next = *ahead;

    // The colour of the last plane before it; planes at -1 or behind count
    // for nothing, and the ball keeps its starting colour.
    ChartColour own = chart_.startColour;
    const auto after = std::partition_point(planesByZ_.begin(), planesByZ_.end(),
                                            [next](const PlaneAt& p) { return p.z < next->z; });
    if (after != planesByZ_.begin() && std::prev(after)->z > -1.f) own = std::prev(after)->colour;

    std::pair<float, float> forbidden[3];
    int forbiddenCount = 0;
    auto avoid = [&](float from, float to) {
        forbidden[forbiddenCount++] = {from - kClearance, to + kClearance};
    };
    float want = ballX;
    switch (next->kind) {
        case ChartSpawn::Kind::BallGroup: {
            const engine::Vec3 at[] = {next->a, next->b, next->c};
            want = at[int(own)].x;
            for (int i = 0; i < 3; ++i)
                if (i != int(own)) avoid(at[i].x, at[i].x);
            break;
        }
        case ChartSpawn::Kind::MovingBall:
            // Its spawner puts it up to 0.5 to the right of its point.
            if (next->colour == own)
                want = next->x + 0.25f;
            else
                avoid(next->x - next->sway, next->x + 0.5f + next->sway);
            break;
        case ChartSpawn::Kind::Coin:
            want = next->x;
            break;
        case ChartSpawn::Kind::CoinHolder:
            want = next->x + next->c.x;
            if (next->colour != own) {
                avoid(next->x + next->a.x, next->x + next->a.x);
                avoid(next->x + next->b.x, next->x + next->b.x);
            }
            break;
    }
    auto allowed = [&](float x) {
        for (int i = 0; i < forbiddenCount; ++i)
            if (x > forbidden[i].first && x < forbidden[i].second) return false;
        return true;
    };
    if (allowed(want)) return want;
    float best = want;
    float bestDistance = 1e9f;
    for (int step = 0; step <= 84; ++step) {
        const float x = Chart::kLeftBound + 0.1f * float(step);
        if (allowed(x) && std::abs(x - want) < bestDistance) {
            best = x;
            bestDistance = std::abs(x - want);
        }
    }
    return best;
}

void ChartAutopilot::Drive(engine::World& world, const DragPlayer& player) {
    const Movement* movement = player.movement.Get();
    if (!movement || !movement->moveForward) {
        Release(world);
        return;
    }
    engine::ScriptedInput& script = world.Service<engine::Input>().script();
    if (!down_) {
        script.Hold(finger_);
        down_ = true;
        return;
    }
    const float target =
        std::clamp(TargetX(player.transform().position().z, player.transform().localPosition().x),
                   Chart::kLeftBound, Chart::kRightBound);
    // The width the player steers by (a wide window's column, see DragPlayer).
    const float width =
        float(player.screenWidth > 0 ? player.screenWidth : engine::Input::screenWidth());
    float d = (target - player.newPosX) * width / (player.speed * 0.5f);
    // A finger at rest does not steer: keep it moving a hair so the ball goes
    // on closing in on the target.
    if (std::abs(d) < 1.f) {
        d = wiggle_ ? 0.5f : -0.5f;
        wiggle_ = !wiggle_;
    }
    finger_.x += d;
    script.MoveTo(finger_, 1);
}

void ChartAutopilot::Release(engine::World& world) {
    if (!down_) return;
    world.Service<engine::Input>().script().Release();
    down_ = false;
}
