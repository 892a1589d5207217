// The game's icons, registered with the engine's IconRegistry in the order
// the UI atlas has always laid them out (so that every icon keeps its place
// and its pixels). Each is a signed distance on the square [-1, 1]^2 (y up)
// built from the engine's primitives (icon_sdf.h) and laid out by eye; the
// atlas turns the distance into anti-aliased coverage once, at start-up.
#include "game/ui/game_icons.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/icon_registry.h"
#include "engine/ui/icon_sdf.h"

namespace GameUi {
namespace {

using engine::Vec2;
using namespace engine::IconSdf;

// The three ball colours' symbols side by side: bar, ring, triangle.
float Symbols(Vec2 p) {
    // Distances are negative inside a shape, so Union keeps the smallest. The bar spans x from
    // -0.92 to -0.4 and the triangle 0.38 to 0.92, leaving the middle to the ring. The triangle's
    // corners run clockwise here but anticlockwise in MarkTriangle; this file passes Convex both.
    return Union({Box(p, {-0.66f, 0.f}, {0.26f, 0.09f}, 0.03f), Ring(p, {0.f, 0.f}, 0.22f, 0.07f),
                  Convex(p, {{0.38f, -0.24f}, {0.65f, 0.26f}, {0.92f, -0.24f}})});
}

// The three colour marks alone, as the balls carry them: a bar, a ring, a triangle.
float MarkBar(Vec2 p) {
    return Box(p, {0.f, 0.f}, {0.78f, 0.26f}, 0.08f);
}

// Sized to match the other two marks: radius 0.6 with 0.2 either side reaches 0.8, beside the
// bar's half-width of 0.78 and the triangle's 0.8.
float MarkRing(Vec2 p) {
    return Ring(p, {0.f, 0.f}, 0.6f, 0.2f);
}

float MarkTriangle(Vec2 p) {
    return Convex(p, {{-0.8f, -0.64f}, {0.8f, -0.64f}, {0.f, 0.78f}});
}

float Play(Vec2 p) {
    // Taking 0.04 off the distance moves the outline outward by that much: the left edge at x =
    // -0.42 ends up at -0.46.
    return Convex(p, {{-0.42f, -0.62f}, {0.68f, 0.f}, {-0.42f, 0.62f}}) - 0.04f;
}

float Lock(Vec2 p) {
    const float body = Box(p, {0.f, -0.28f}, {0.58f, 0.44f}, 0.1f);
    // The max with 0.2 - p.y keeps only what lies above y = 0.2, the ring's centre line, which
    // leaves a half ring. The legs carry on from its ends with the same 0.34 offset and 0.09
    // thickness, and run down into the body so that no gap shows.
    const float arch = std::max(Ring(p, {0.f, 0.2f}, 0.34f, 0.09f), 0.2f - p.y);
    const float legs = Union({Capsule(p, {-0.34f, 0.2f}, {-0.34f, -0.1f}, 0.09f),
                              Capsule(p, {0.34f, 0.2f}, {0.34f, -0.1f}, 0.09f)});
    const float keyhole =
        Union({Circle(p, {0.f, -0.2f}, 0.11f), Box(p, {0.f, -0.38f}, {0.05f, 0.14f})});
    return Cut(Union({body, arch, legs}), keyhole);
}

float Gear(Vec2 p) {
    const float angle = std::atan2(p.y, p.x);
    // Eight teeth, one per period of the cosine. The gain of 2.5 with the clamp flattens the wave
    // wherever the cosine is beyond 0.4 either way, giving flat tops and valleys with short
    // flanks. At angle 0 the radius is 0.62 + 0.13 = 0.75; at 22.5 degrees it is 0.49.
    const float teeth = engine::Clamp(std::cos(8.f * angle) * 2.5f, -1.f, 1.f);
    const float outer = glm::length(p) - (0.62f + 0.13f * teeth);
    // The radius changes with the angle, so on the flanks this value climbs faster than a true
    // distance. The factor 0.8 eases that without moving the outline, since zero stays zero.
    return Cut(outer * 0.8f, Circle(p, {0.f, 0.f}, 0.24f));
}

float Cart(Vec2 p) {
    const float basket =
        Convex(p, {{-0.5f, 0.38f}, {0.78f, 0.38f}, {0.62f, -0.2f}, {-0.34f, -0.2f}});
    // The two strokes share the point (-0.62, 0.62), so their round ends make the bend.
    const float handle = Union({Capsule(p, {-0.85f, 0.62f}, {-0.62f, 0.62f}, 0.07f),
                                Capsule(p, {-0.62f, 0.62f}, {-0.42f, -0.1f}, 0.07f)});
    const float rail = Capsule(p, {-0.38f, -0.34f}, {0.62f, -0.34f}, 0.06f);
    const float wheels =
        Union({Circle(p, {-0.26f, -0.62f}, 0.13f), Circle(p, {0.5f, -0.62f}, 0.13f)});
    return Union({basket, handle, rail, wheels});
}

float Trophy(Vec2 p) {
    // The circle reaches y = 0.3 + 0.46 = 0.76, above the box's top at 0.7; the max with p.y - 0.7
    // slices it off to give a flat rim.
    const float bowl = std::max(
        Union({Box(p, {0.f, 0.5f}, {0.46f, 0.2f}), Circle(p, {0.f, 0.3f}, 0.46f)}), p.y - 0.7f);
    // The rings are centred on x = -0.46 and 0.46, and the last term drops everything nearer the
    // middle than that, so just their outer halves stay as handles.
    const float handles = std::max(
        Union({Ring(p, {-0.46f, 0.42f}, 0.2f, 0.065f), Ring(p, {0.46f, 0.42f}, 0.2f, 0.065f)}),
        0.46f - std::abs(p.x));
    const float stem = Box(p, {0.f, -0.28f}, {0.09f, 0.22f});
    const float base = Box(p, {0.f, -0.62f}, {0.38f, 0.11f}, 0.04f);
    return Union({bowl, handles, stem, base});
}

float Gift(Vec2 p) {
    const float body = Box(p, {0.f, -0.3f}, {0.6f, 0.4f}, 0.04f);
    const float lid = Box(p, {0.f, 0.26f}, {0.7f, 0.13f}, 0.04f);
    const float ribbonGap = Box(p, {0.f, -0.1f}, {0.06f, 0.6f});
    const float bow =
        Union({Ring(p, {-0.2f, 0.6f}, 0.16f, 0.06f), Ring(p, {0.2f, 0.6f}, 0.16f, 0.06f)});
    // The ribbon is a slit through lid and body. It is cut before the bow is added, because the
    // loops meet in the middle and would be split as well. The loops reach down to y = 0.38 and
    // are trimmed at 0.4, about the lid's top.
    return Union({Cut(Union({body, lid}), ribbonGap), std::max(bow, 0.4f - p.y)});
}

float Music(Vec2 p) {
    auto head = [p](Vec2 c) {
        const Vec2 d = p - c;
        // Turns the point into axes tilted by about 20 degrees, then stretches them unevenly, so
        // the circle test draws a leaning ellipse: half-length 0.19 / 0.8, about 0.24, and
        // half-height 0.19 / 1.15, about 0.17.
        const Vec2 tilted(d.x * 0.94f + d.y * 0.34f, -d.x * 0.34f + d.y * 0.94f);
        return glm::length(tilted * Vec2(0.8f, 1.15f)) - 0.19f;
    };
    const float heads = Union({head({-0.4f, -0.5f}), head({0.42f, -0.34f})});
    const float stems = Union({Capsule(p, {-0.22f, -0.48f}, {-0.22f, 0.52f}, 0.06f),
                               Capsule(p, {0.6f, -0.32f}, {0.6f, 0.68f}, 0.06f)});
    const float beam = Convex(p, {{-0.28f, 0.36f}, {0.66f, 0.52f}, {0.66f, 0.76f}, {-0.28f, 0.6f}});
    return Union({heads, stems, beam});
}

float Sound(Vec2 p) {
    const float speaker =
        Union({Box(p, {-0.52f, 0.f}, {0.16f, 0.2f}),
               Convex(p, {{-0.4f, -0.2f}, {0.02f, -0.56f}, {0.02f, 0.56f}, {-0.4f, 0.2f}})});
    // Negative inside a wedge that opens to the right from the rings' centre, about 42 degrees up
    // and down. The point (0.38, 0) gives -0.36 and keeps its wave; (0.02, 0.36) gives about 0.4
    // and loses it.
    const float cone = std::abs(p.y) * 1.1f - (p.x - 0.02f);
    const float waves = std::max(
        Union({Ring(p, {0.02f, 0.f}, 0.36f, 0.065f), Ring(p, {0.02f, 0.f}, 0.64f, 0.065f)}), cone);
    return Union({speaker, waves});
}

float Vibrate(Vec2 p) {
    // The absolute value turns the filled box into its edge, and 0.06 thickens that on both sides,
    // so the phone is an outline with an empty middle.
    const float phone = std::abs(Box(p, {0.f, 0.f}, {0.3f, 0.56f}, 0.1f)) - 0.06f;
    // Starts far outside any shape, so the first Union simply takes the strokes. The loop mirrors
    // one zigzag to each side of the phone.
    float lines = 1e9f;
    for (float side : {-1.f, 1.f}) {
        const Vec2 a(side * 0.5f, -0.34f), b(side * 0.64f, -0.12f), c(side * 0.5f, 0.1f),
            d(side * 0.64f, 0.32f);
        lines = Union(
            {lines, Capsule(p, a, b, 0.045f), Capsule(p, b, c, 0.045f), Capsule(p, c, d, 0.045f)});
    }
    return Union({phone, lines});
}

float Video(Vec2 p) {
    return Union({Box(p, {-0.18f, 0.f}, {0.5f, 0.38f}, 0.1f),
                  Convex(p, {{0.28f, 0.f}, {0.8f, 0.36f}, {0.8f, -0.36f}})});
}

float Home(Vec2 p) {
    const float roof = Convex(p, {{-0.8f, 0.06f}, {0.f, 0.76f}, {0.8f, 0.06f}});
    const float body = Box(p, {0.f, -0.3f}, {0.52f, 0.4f});
    // The door reaches down to y = -0.71, just past the body's bottom at -0.7, so it opens through
    // the lower edge instead of leaving a sill.
    const float door = Box(p, {0.f, -0.46f}, {0.15f, 0.25f});
    return Cut(Union({roof, body}), door);
}

float Replay(Vec2 p) {
    // A ring open at the upper right, with an arrowhead where it ends.
    const float angle = std::atan2(p.y, p.x) * engine::kRad2Deg;
    const float ring = Ring(p, {0.f, 0.f}, 0.52f, 0.1f);
    const float gap = (angle > 20.f && angle < 80.f) ? 1.f : -1.f;
    // Between 20 and 80 degrees the value is held at 0.05 or more, which counts as outside and
    // opens the ring. The arrowhead is joined afterwards, so it still shows inside the gap.
    const float arc = gap > 0.f ? std::max(ring, 0.05f) : ring;
    const Vec2 end(0.52f * std::cos(80.f * engine::kDeg2Rad),
                   0.52f * std::sin(80.f * engine::kDeg2Rad));
    const Vec2 along(std::sin(80.f * engine::kDeg2Rad),
                     -std::cos(80.f * engine::kDeg2Rad));  // clockwise, into the gap
    const Vec2 out(std::cos(80.f * engine::kDeg2Rad), std::sin(80.f * engine::kDeg2Rad));
    // The base straddles the ring's centre line at 80 degrees, 0.26 inward and outward, wider than
    // the ring's 0.1 each way. The tip lies 0.3 along the clockwise tangent, near (0.39, 0.46).
    const float head = Convex(p, {end + out * 0.26f, end + along * 0.3f, end - out * 0.26f});
    return Union({arc, head});
}

}  // namespace

void RegisterIcons() {
    constexpr struct {
        const char* name;
        engine::IconDistance distance;
    } kIcons[] = {{"play", Play},
                  {"lock", Lock},
                  {"gear", Gear},
                  {"cart", Cart},
                  {"trophy", Trophy},
                  {"gift", Gift},
                  {"music", Music},
                  {"sound", Sound},
                  {"vibrate", Vibrate},
                  {"close", engine::IconRegistry::Close},
                  {"video", Video},
                  {"home", Home},
                  {"replay", Replay},
                  {"symbols", Symbols},
                  {"markBar", MarkBar},
                  {"markRing", MarkRing},
                  {"markTriangle", MarkTriangle}};
    // Registration follows the table's order, so an entry inserted in the middle would shift the
    // atlas places of those after it; a new icon belongs at the end.
    for (const auto& icon : kIcons) engine::IconRegistry::Register(icon.name, icon.distance);
}

}  // namespace GameUi
