// The colour symbols' meshes and looks: a bar, a ring and a triangle built
// once as flat quads in the xy plane (the ring as a strip of quads around a
// circle), an unlit material per colour, and Install, which puts them into the
// render settings' marks keyed by the colour names. Whether they show is the
// stored setting read through On/SetOn.
#include "game/run/color_symbols.h"

#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/render/render_settings.h"
#include "engine/store/store.h"

using engine::MeshVertex;
using engine::Vec2;
using engine::Vec3;

namespace {

const Vec3 kFacing(0.f, 0.f, -1.f);

MeshVertex At(float x, float y) {
    return {Vec3(x, y, 0.f), kFacing, Vec2(x + 0.5f, y + 0.5f)};
}

// A triangle (a, b, c) faces the way cross(b - a, c - a) points (mesh.h): in
// x/y, (bottom left, top left, top right) faces -z.
void Quad(std::vector<MeshVertex>& v, std::vector<uint16_t>& idx, float x0, float y0, float x1,
          float y1) {
    const auto base = uint16_t(v.size());
    v.push_back(At(x0, y0));
    v.push_back(At(x0, y1));
    v.push_back(At(x1, y1));
    v.push_back(At(x1, y0));
    idx.insert(idx.end(), {base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2),
                           uint16_t(base + 3)});
}

engine::MeshPtr MakeBar() {
    std::vector<MeshVertex> v;
    std::vector<uint16_t> idx;
    Quad(v, idx, -0.5f, -0.16f, 0.5f, 0.16f);
    return engine::Mesh::Create("Symbol Bar", std::move(v), std::move(idx));
}

engine::MeshPtr MakeRing() {
    constexpr int kSegments = 20;
    constexpr float kOuter = 0.5f, kInner = 0.27f;
    std::vector<MeshVertex> v;
    std::vector<uint16_t> idx;
    for (int k = 0; k < kSegments; ++k) {
        const float a = 2.f * engine::kPi * float(k) / kSegments;
        v.push_back(At(kOuter * std::cos(a), kOuter * std::sin(a)));
        v.push_back(At(kInner * std::cos(a), kInner * std::sin(a)));
    }
    // Going round anticlockwise (as x/y read), outer then inner: (o0, i0, o1)
    // turns clockwise seen from -z, which is the front.
    for (int k = 0; k < kSegments; ++k) {
        const auto o0 = uint16_t(2 * k), i0 = uint16_t(2 * k + 1);
        const auto o1 = uint16_t(2 * ((k + 1) % kSegments)), i1 = uint16_t(o1 + 1);
        idx.insert(idx.end(), {o0, i0, o1, o1, i0, i1});
    }
    return engine::Mesh::Create("Symbol Ring", std::move(v), std::move(idx));
}

engine::MeshPtr MakeTriangle() {
    // Point up, its centroid on the centre; wide enough to read as a wedge
    // when the ball is a few pixels across.
    std::vector<MeshVertex> v = {At(-0.5f, -0.36f), At(0.f, 0.5f), At(0.5f, -0.36f)};
    std::vector<uint16_t> idx = {0, 1, 2};
    return engine::Mesh::Create("Symbol Triangle", std::move(v), std::move(idx));
}

// Dark on every colour: the skins' patterns are light, so a light symbol
// could vanish into a stripe.
constexpr const char* kLookHex[3] = {"#1C1B33", "#1C1B33", "#1C1B33"};

}  // namespace

bool ColorSymbols::On(const engine::Store& store) {
    return store.GetInt(kStoreKey, 1) != 0;
}

void ColorSymbols::SetOn(engine::Store& store, bool on) {
    store.SetInt(kStoreKey, on ? 1 : 0);
}

engine::MeshPtr ColorSymbols::Shape(int colour) {
    static const engine::MeshPtr shapes[3] = {MakeBar(), MakeRing(), MakeTriangle()};
    return shapes[colour < 0 || colour > 2 ? 0 : colour];
}

engine::MaterialPtr ColorSymbols::Look(int colour) {
    if (colour < 0 || colour > 2) colour = 0;
    auto look = engine::Material::Create("Unlit", *engine::FromHex(kLookHex[colour]));
    look->name = std::string("Symbol ") + kColourNames[colour];
    return look;
}

int ColorSymbols::IndexOf(std::string_view name) {
    return colour_names::IndexOf(name);
}

void ColorSymbols::Install(engine::World& world) {
    engine::RenderSettings& settings = world.Service<engine::RenderSettings>();
    bool installed = true;
    for (int i = 0; i < 3; ++i)
        installed = installed && settings.FindMark(kColourNames[i]) != nullptr;
    if (!installed) {
        settings.showMarks = true;
        for (int i = 0; i < 3; ++i) {
            if (settings.FindMark(kColourNames[i])) continue;
            settings.marks.push_back({kColourNames[i], Shape(i), Look(i)});
        }
    }
    settings.showMarks = On(world.store());
}

Vec3 ColorSymbols::BallSymbolOffset() {
    // The camera looks down about kBallTilt degrees: the symbol sits where that
    // look meets the ball, just off the surface, tipped to face it square.
    constexpr float kOut = 0.54f;
    const float t = kBallTilt * engine::kDeg2Rad;
    return Vec3(0.f, kOut * std::sin(t), -kOut * std::cos(t));
}

engine::Mat4 ColorSymbols::BallPlacement() {
    return glm::translate(engine::Mat4(1.f), BallSymbolOffset()) *
           glm::mat4_cast(engine::Euler(Vec3(kBallTilt, 0.f, 0.f))) *
           glm::scale(engine::Mat4(1.f), Vec3(kBallSymbolSize));
}
