// Generated charts are built straight into a Chart, not written as JSON:
// groups at a fixed spacing with the player's colour in the middle lane and
// the other two swapping sides every group, a plane half-way between groups
// after every `planeEvery`, and the finish a little past the last group.
#include "game/scenes/chart_generator.h"

#include <algorithm>
#include <string>

namespace {

ChartColour Next(ChartColour c) {
    switch (c) {
        case ChartColour::Red:
            return ChartColour::Blue;
        case ChartColour::Blue:
            return ChartColour::Yellow;
        case ChartColour::Yellow:
            return ChartColour::Red;
    }
    return ChartColour::Red;
}

}  // namespace

Chart ChartGenerator::Generate(int points, float spacing, int planeEvery, int speed) {
    points = std::max(points, 1);
    spacing = std::max(spacing, 0.5f);
    Chart c;
    c.name =
        std::string("generated-") + std::to_string(points) + "x" + std::to_string(int(spacing));
    c.title = c.name;
    c.speed = speed;
    c.startColour = ChartColour::Red;

    ChartColour current = c.startColour;
    for (int i = 0; i < points; ++i) {
        ChartSpawn s;
        s.kind = ChartSpawn::Kind::BallGroup;
        s.z = kFirstZ + float(i) * spacing;
        // The player's colour in the middle, the two others outside; which side
        // each stands on turns with the group, so the road does not look striped.
        const ChartColour left = Next(current);
        const ChartColour right = Next(left);
        const bool flip = (i % 2) == 1;
        auto at = [&](ChartColour colour) {
            float x = 0.f;
            if (colour == left) x = flip ? kSideLane : -kSideLane;
            if (colour == right) x = flip ? -kSideLane : kSideLane;
            return engine::Vec3(x, 0.5f, 0.f);
        };
        s.a = at(ChartColour::Red);
        s.b = at(ChartColour::Blue);
        s.c = at(ChartColour::Yellow);
        c.spawns.push_back(s);

        if (planeEvery > 0 && (i + 1) % planeEvery == 0 && i + 1 < points) {
            current = Next(current);
            c.planes.push_back({s.z + spacing * 0.5f, current, speed, Chart::ColourName(current)});
        }
    }
    const float last = c.spawns.back().z;
    c.finish = last + 20.f;
    for (int k = 0; k < 3; ++k)
        c.stars[size_t(k)] = kFirstZ + (last - kFirstZ) * float(k + 1) / 4.f + spacing * 0.25f;
    c.scenery.roadEvery = 20.f;
    c.scenery.fireworks = true;
    return c;
}
