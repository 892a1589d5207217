// The built-in shapes are generated, not loaded: no model file is needed to
// play. The sphere is a latitude/longitude sphere (a seam column of duplicate
// vertices keeps its uv continuous); its pole rows collapse to single
// triangles, so a sphere of s segments and r rings has 2 s (r - 1) triangles.
// The ring is a torus with seam rows and columns of its own: its uv wraps once
// around the ring (u) and once around the tube (v).
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <string>

#include <glm/common.hpp>

#include "engine/core/log.h"

namespace engine {
namespace {

uint64_t NextMeshId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

struct SphereDetail {
    int segments;
    int rings;
};
// 256, 80 and 36 triangles.
constexpr SphereDetail kSphereDetail[Mesh::kSphereLodCount] = {{16, 9}, {8, 6}, {6, 4}};

void BuildSphere(SphereDetail d, std::vector<MeshVertex>& v, std::vector<uint16_t>& idx) {
    const int columns = d.segments + 1;
    for (int i = 0; i <= d.rings; ++i) {
        const float theta = kPi * float(i) / float(d.rings);
        for (int j = 0; j <= d.segments; ++j) {
            const float phi = 2.f * kPi * float(j) / float(d.segments);
            Vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta),
                   std::sin(theta) * std::sin(phi));
            if (i == 0 || i == d.rings) n = Vec3(0.f, i == 0 ? 1.f : -1.f, 0.f);
            v.push_back(
                {n * 0.5f, n, Vec2(float(j) / float(d.segments), 1.f - float(i) / float(d.rings))});
        }
    }
    auto at = [columns](int i, int j) { return uint16_t(i * columns + j); };
    for (int i = 0; i < d.rings; ++i) {
        for (int j = 0; j < d.segments; ++j) {
            const uint16_t v00 = at(i, j), v01 = at(i, j + 1), v10 = at(i + 1, j),
                           v11 = at(i + 1, j + 1);
            // Going along the row turns toward +z at phi = 0, going down a
            // ring toward -y: (v00, v01, v10) faces outward.
            if (i != 0) idx.insert(idx.end(), {v00, v01, v10});
            if (i != d.rings - 1) idx.insert(idx.end(), {v01, v11, v10});
        }
    }
}

// A square of side 1 centred at `centre`, spanned by u and v, facing cross(u, v).
void AddFace(Vec3 centre, Vec3 u, Vec3 v, std::vector<MeshVertex>& out,
             std::vector<uint16_t>& idx) {
    const Vec3 n = glm::cross(u, v);
    const auto base = uint16_t(out.size());
    out.push_back({centre - 0.5f * u - 0.5f * v, n, Vec2(0.f, 0.f)});
    out.push_back({centre + 0.5f * u - 0.5f * v, n, Vec2(1.f, 0.f)});
    out.push_back({centre + 0.5f * u + 0.5f * v, n, Vec2(1.f, 1.f)});
    out.push_back({centre - 0.5f * u + 0.5f * v, n, Vec2(0.f, 1.f)});
    idx.insert(idx.end(), {base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2),
                           uint16_t(base + 3)});
}

std::shared_ptr<const Mesh> MakeSphere(int lod, std::vector<std::shared_ptr<const Mesh>> lods) {
    std::vector<MeshVertex> v;
    std::vector<uint16_t> idx;
    BuildSphere(kSphereDetail[lod], v, idx);
    return Mesh::Create("Sphere" + std::to_string(lod), std::move(v), std::move(idx),
                        std::move(lods));
}

}  // namespace

std::shared_ptr<const Mesh> Mesh::Sphere(int lod) {
    // Built coarsest first so that each level can carry the ones below it.
    static const std::vector<std::shared_ptr<const Mesh>> chain = [] {
        std::vector<std::shared_ptr<const Mesh>> levels(kSphereLodCount);
        for (int l = kSphereLodCount - 1; l >= 0; --l)
            levels[l] = MakeSphere(
                l, std::vector<std::shared_ptr<const Mesh>>(levels.begin() + l + 1, levels.end()));
        return levels;
    }();
    return chain[size_t(Clamp(lod, 0, kSphereLodCount - 1))];
}

std::shared_ptr<const Mesh> Mesh::Box() {
    static const std::shared_ptr<const Mesh> box = [] {
        std::vector<MeshVertex> v;
        std::vector<uint16_t> idx;
        const Vec3 x = kVec3Right, y = kVec3Up, z = kVec3Forward;
        AddFace(0.5f * x, y, z, v, idx);
        AddFace(-0.5f * x, z, y, v, idx);
        AddFace(0.5f * y, z, x, v, idx);
        AddFace(-0.5f * y, x, z, v, idx);
        AddFace(0.5f * z, x, y, v, idx);
        AddFace(-0.5f * z, y, x, v, idx);
        return Create("Box", std::move(v), std::move(idx));
    }();
    return box;
}

std::shared_ptr<const Mesh> Mesh::Plane() {
    static const std::shared_ptr<const Mesh> plane = [] {
        constexpr int kCells = 10;
        constexpr float kSize = 10.f;
        std::vector<MeshVertex> v;
        std::vector<uint16_t> idx;
        for (int i = 0; i <= kCells; ++i)      // along z
            for (int j = 0; j <= kCells; ++j)  // along x
                v.push_back({Vec3(kSize * (float(j) / kCells - 0.5f), 0.f,
                                  kSize * (float(i) / kCells - 0.5f)),
                             kVec3Up, Vec2(float(j) / kCells, float(i) / kCells)});
        auto at = [](int i, int j) { return uint16_t(i * (kCells + 1) + j); };
        for (int i = 0; i < kCells; ++i)
            for (int j = 0; j < kCells; ++j) {
                // cross(+z, +x) = +y: up-facing.
                const uint16_t p0 = at(i, j), p1 = at(i + 1, j), p2 = at(i + 1, j + 1),
                               p3 = at(i, j + 1);
                idx.insert(idx.end(), {p0, p1, p2, p0, p2, p3});
            }
        return Create("Plane", std::move(v), std::move(idx));
    }();
    return plane;
}

std::shared_ptr<const Mesh> Mesh::Quad() {
    static const std::shared_ptr<const Mesh> quad = [] {
        std::vector<MeshVertex> v;
        std::vector<uint16_t> idx;
        AddFace(kVec3Zero, kVec3Up, kVec3Right, v, idx);  // cross(y, x) = -z
        for (auto& vertex : v) vertex.uv = Vec2(vertex.position.x + 0.5f, vertex.position.y + 0.5f);
        return Create("Quad", std::move(v), std::move(idx));
    }();
    return quad;
}

std::shared_ptr<const Mesh> Mesh::Ring(int segments, int sides, float thickness) {
    const std::string name = "Ring" + std::to_string(segments) + "x" + std::to_string(sides) + "~" +
                             std::to_string(thickness);
    auto fail = [&name](const std::string& fault) { throw Error("Mesh '" + name + "': " + fault); };
    if (segments < 3) fail("a ring needs at least 3 segments, not " + std::to_string(segments));
    if (sides < 3) fail("a tube needs at least 3 sides, not " + std::to_string(sides));
    // Past 0.5 the tube would cross the axis and the ring turn inside out.
    if (!(thickness > 0.f && thickness <= 0.5f))
        fail("thickness " + std::to_string(thickness) + " is outside (0, 0.5]");

    // Templates ask for their ring on every copy they build, possibly from
    // several worlds at once: one mesh per shape, so the renderer uploads it once.
    struct Made {
        int segments, sides;
        float thickness;
        std::shared_ptr<const Mesh> mesh;
    };
    static std::mutex lock;
    static std::vector<Made> made;
    const std::lock_guard<std::mutex> guard(lock);
    for (const Made& m : made)
        if (m.segments == segments && m.sides == sides && m.thickness == thickness) return m.mesh;

    const float tube = thickness * 0.5f;
    const float centre = 0.5f - tube;  // radius of the tube's centre line
    std::vector<MeshVertex> v;
    v.reserve(size_t(segments + 1) * size_t(sides + 1));
    for (int i = 0; i <= segments; ++i) {
        const float u = 2.f * kPi * float(i) / float(segments);
        const Vec3 out(std::cos(u), std::sin(u), 0.f);
        for (int j = 0; j <= sides; ++j) {
            const float a = 2.f * kPi * float(j) / float(sides);
            const Vec3 n = std::cos(a) * out + std::sin(a) * kVec3Forward;
            v.push_back({centre * out + tube * n, n,
                         Vec2(float(i) / float(segments), float(j) / float(sides))});
        }
    }
    // Stepping around the ring and then around the tube turns toward the
    // outside of the tube: (p00, p10, p01) faces along the normals.
    std::vector<uint16_t> idx;
    idx.reserve(size_t(segments) * size_t(sides) * 6);
    const int columns = sides + 1;
    auto at = [columns](int i, int j) { return uint16_t(i * columns + j); };
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j) {
            const uint16_t p00 = at(i, j), p10 = at(i + 1, j), p01 = at(i, j + 1),
                           p11 = at(i + 1, j + 1);
            idx.insert(idx.end(), {p00, p10, p01, p10, p11, p01});
        }
    // Create refuses a ring too fine for 16-bit indices, naming it.
    made.push_back({segments, sides, thickness, Create(name, std::move(v), std::move(idx))});
    return made.back().mesh;
}

std::shared_ptr<const Mesh> Mesh::Create(std::string name, std::vector<MeshVertex> vertices,
                                         std::vector<uint16_t> indices,
                                         std::vector<std::shared_ptr<const Mesh>> lods) {
    auto fail = [&name](const std::string& fault) { throw Error("Mesh '" + name + "': " + fault); };
    if (vertices.size() > kMaxVertices)
        fail(std::to_string(vertices.size()) + " vertices; 16-bit indices reach " +
             std::to_string(kMaxVertices) + " (split the mesh)");
    if (indices.size() % 3 != 0)
        fail(std::to_string(indices.size()) + " indices is not a whole number of triangles");
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= vertices.size())
            fail("index " + std::to_string(i) + " is " + std::to_string(indices[i]) +
                 " but there are only " + std::to_string(vertices.size()) + " vertices");
    for (size_t i = 0; i < lods.size(); ++i)
        if (!lods[i]) fail("level of detail " + std::to_string(i + 1) + " is empty");

    std::shared_ptr<Mesh> mesh(new Mesh);
    mesh->name_ = std::move(name);
    mesh->id_ = NextMeshId();
    mesh->vertices_ = std::move(vertices);
    mesh->indices_ = std::move(indices);
    mesh->lods_ = std::move(lods);
    mesh->ComputeBounds();
    return mesh;
}

const Mesh& Mesh::Lod(int level) const {
    if (level <= 0 || lods_.empty()) return *this;
    return *lods_[size_t(std::min(level, int(lods_.size()))) - 1];
}

void Mesh::ComputeBounds() {
    if (vertices_.empty()) return;
    boundsMin_ = boundsMax_ = vertices_.front().position;
    for (const auto& v : vertices_) {
        boundsMin_ = glm::min(boundsMin_, v.position);
        boundsMax_ = glm::max(boundsMax_, v.position);
    }
    const Vec3 c = boundsCenter();
    float r2 = 0.f;
    for (const auto& v : vertices_) {
        const Vec3 d = v.position - c;
        r2 = std::max(r2, glm::dot(d, d));
    }
    radius_ = std::sqrt(r2);
}

}  // namespace engine
