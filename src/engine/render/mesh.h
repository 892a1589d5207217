// Mesh: immutable triangle geometry, and the handful of shapes the game is
// built from.
//
// The built-in shapes are made once per process on first use and shared by
// every world (they never change, so sharing is safe; a renderer uploads each
// one once and keys its buffers by id()):
//   Sphere(lod)  diameter 1, centred. lod 0: 256 triangles, 1: 80, 2: 36 (the
//                low-polygon look of the far balls). Sphere(0) carries the
//                other two as its level-of-detail chain.
//   Box()        1 x 1 x 1, centred, a normal per face (24 vertices).
//   Plane()      10 x 10 in x/z, normal +y, 10 x 10 cells (so per-vertex fog
//                and light still vary across a long road piece).
//   Quad()       1 x 1 in x/y, normal -z: it faces a camera looking along +z.
//   Ring(segments, sides, thickness)
//                a torus about the z axis, standing in x/y like the quad:
//                outer diameter 1, a round tube `thickness` across (the hole
//                is 1 - 2 thickness wide), `segments` steps around the ring
//                and `sides` around the tube: 2 x segments x sides triangles.
//                Made once per distinct set of arguments and shared.
//
// Winding: a triangle (a, b, c) faces the way cross(b - a, c - a) points, as
// the plain vector formula computes it, i.e. along the vertex normals.
// Because the world's axes are left-handed (x right, y up, z forward), such a
// triangle is clockwise on screen: the GL renderer sets glFrontFace(GL_CW)
// once and culls back faces as usual.
//
// Indices are 16-bit (GL ES 2.0 has no 32-bit indices without an extension),
// so a mesh holds at most 65535 vertices.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vec.h"

namespace engine {

// Interleaved, 32 bytes: one vertex buffer, three attribute pointers.
struct MeshVertex {
    Vec3 position{0.f};
    Vec3 normal{0.f, 1.f, 0.f};
    Vec2 uv{0.f};
};

class Mesh {
  public:
    static constexpr int kSphereLodCount = 3;
    static constexpr size_t kMaxVertices = 65535;

    // The built-in shapes. A lod outside 0..kSphereLodCount-1 is clamped.
    static std::shared_ptr<const Mesh> Sphere(int lod = 0);
    static std::shared_ptr<const Mesh> Box();
    static std::shared_ptr<const Mesh> Plane();
    static std::shared_ptr<const Mesh> Quad();
    // segments and sides of at least 3, thickness in (0, 0.5]; anything else
    // is a programming error: throws engine::Error naming the bad argument.
    static std::shared_ptr<const Mesh> Ring(int segments, int sides, float thickness);

    // A mesh made in code. `lods` are coarser stand-ins, nearest first. Bad
    // data (an index past the vertices, a count that is not a multiple of 3,
    // too many vertices) is a programming error: throws engine::Error naming
    // the mesh and the fault.
    static std::shared_ptr<const Mesh> Create(std::string name, std::vector<MeshVertex> vertices,
                                              std::vector<uint16_t> indices,
                                              std::vector<std::shared_ptr<const Mesh>> lods = {});

    const std::string& name() const { return name_; }
    // Unique within the process, never reused (unlike an address).
    uint64_t id() const { return id_; }
    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    const std::vector<uint16_t>& indices() const { return indices_; }
    int triangleCount() const { return int(indices_.size() / 3); }

    // Bounds in the mesh's own space: the box, and the sphere around the box
    // centre that holds every vertex (what culling and LOD use).
    Vec3 boundsMin() const { return boundsMin_; }
    Vec3 boundsMax() const { return boundsMax_; }
    Vec3 boundsCenter() const { return (boundsMin_ + boundsMax_) * 0.5f; }
    float boundingRadius() const { return radius_; }

    // Level of detail: 1 + the number of coarser stand-ins. Lod(0) is this
    // mesh; levels past the end give the coarsest.
    int lodCount() const { return 1 + int(lods_.size()); }
    const Mesh& Lod(int level) const;

  private:
    Mesh() = default;
    void ComputeBounds();

    std::string name_;
    uint64_t id_ = 0;
    std::vector<MeshVertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<std::shared_ptr<const Mesh>> lods_;
    Vec3 boundsMin_{0.f};
    Vec3 boundsMax_{0.f};
    float radius_ = 0.f;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace engine
