// The built-in shapes: detail per level, winding, bounds, sharing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/render/mesh.h"

namespace engine {
namespace {

TEST(RenderMesh, SphereLevelsKeepTheLowPolygonBudget) {
    struct Case {
        int lod;
        int minTriangles, maxTriangles;
    };
    // The ranges leave room to change how a sphere is divided, but they do not overlap, so each
    // level must have fewer triangles than the one before.
    for (const Case c : {Case{0, 200, 300}, Case{1, 70, 90}, Case{2, 24, 48}}) {
        SCOPED_TRACE("lod " + std::to_string(c.lod));
        const auto sphere = Mesh::Sphere(c.lod);
        EXPECT_GE(sphere->triangleCount(), c.minTriangles);
        EXPECT_LE(sphere->triangleCount(), c.maxTriangles);
        EXPECT_NEAR(sphere->boundingRadius(), 0.5f, 1e-5f);
        // The bounding radius speaks for the farthest vertex alone; this check also catches
        // vertices that sink inside the sphere.
        for (const auto& v : sphere->vertices()) EXPECT_NEAR(glm::length(v.position), 0.5f, 1e-5f);
    }
    // These compare pointers, so a clamped level must be the very same mesh and not an equal one
    // built again.
    EXPECT_EQ(Mesh::Sphere(7), Mesh::Sphere(2)) << "levels past the end clamp to the coarsest";
    EXPECT_EQ(Mesh::Sphere(-1), Mesh::Sphere(0));
}

TEST(RenderMesh, ShapesAreMadeOnceAndSphereCarriesItsLevels) {
    EXPECT_EQ(Mesh::Sphere(0), Mesh::Sphere(0));
    EXPECT_EQ(Mesh::Box(), Mesh::Box());
    // Only a reference is kept, so the test relies on the built-in sphere staying alive after this
    // statement.
    const auto& sphere = *Mesh::Sphere(0);
    ASSERT_EQ(sphere.lodCount(), Mesh::kSphereLodCount);
    EXPECT_EQ(&sphere.Lod(0), &sphere);
    EXPECT_EQ(&sphere.Lod(1), Mesh::Sphere(1).get());
    EXPECT_EQ(&sphere.Lod(2), Mesh::Sphere(2).get());
    EXPECT_EQ(&sphere.Lod(9), Mesh::Sphere(2).get());
    EXPECT_EQ(Mesh::Box()->lodCount(), 1);
    EXPECT_NE(Mesh::Box()->id(), Mesh::Plane()->id());
}

// Front faces point along cross(b - a, c - a): the renderer's face culling and
// the lighting both depend on every shape agreeing with its normals.
TEST(RenderMesh, EveryTriangleFacesAlongItsNormals) {
    for (const auto& mesh :
         {Mesh::Sphere(0), Mesh::Sphere(1), Mesh::Sphere(2), Mesh::Box(), Mesh::Plane(),
          Mesh::Quad(), Mesh::Ring(24, 6, 0.1f), Mesh::Ring(3, 3, 0.5f)}) {
        SCOPED_TRACE(mesh->name());
        const auto& v = mesh->vertices();
        const auto& idx = mesh->indices();
        ASSERT_EQ(idx.size() % 3, 0u);
        for (size_t i = 0; i < idx.size(); i += 3) {
            const Vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position,
                       c = v[idx[i + 2]].position;
            // With a = (0,0,0), b = (1,0,0) and c = (0,1,0) the cross product is (0,0,1). Its
            // length is twice the triangle's area, so a length near zero means a collapsed
            // triangle. That is checked first, since a zero vector would otherwise be reported as
            // wrong winding.
            const Vec3 face = glm::cross(b - a, c - a);
            ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << i / 3;
            // The sum is not normalised because only the sign of the dot product is used.
            const Vec3 n = v[idx[i]].normal + v[idx[i + 1]].normal + v[idx[i + 2]].normal;
            ASSERT_GT(glm::dot(face, n), 0.f) << "triangle " << i / 3 << " is wound backwards";
        }
    }
}

TEST(RenderMesh, ShapesHaveTheirDocumentedSizeAndFacing) {
    // The farthest point of a unit box is a corner: sqrt(3 x 0.5 x 0.5) is about 0.866.
    EXPECT_NEAR(Mesh::Box()->boundingRadius(), std::sqrt(3.f) / 2.f, 1e-5f);
    EXPECT_EQ(Mesh::Box()->triangleCount(), 12);
    EXPECT_EQ(Mesh::Plane()->boundsMax(), Vec3(5.f, 0.f, 5.f));
    EXPECT_EQ(Mesh::Plane()->vertices().front().normal, kVec3Up);
    EXPECT_EQ(Mesh::Quad()->vertices().front().normal, -kVec3Forward)
        << "a quad faces a camera looking along +z";
    EXPECT_EQ(Mesh::Quad()->triangleCount(), 2);
}

// A ring is what the road passes through: its outer size, the clear hole and
// normals that point out of the tube are what the portal's scale and its
// shading are worked out from.
TEST(RenderMesh, RingIsARoundTubeAroundAClearHole) {
    struct Case {
        int segments, sides;
        float thickness;
    };
    // Segments and sides are multiples of 4, so a ring whose first vertex lies on an axis has
    // vertices on all the axis directions. The bounds checks at the end need that: three segments
    // would not reach 0.5 on every side.
    for (const Case c : {Case{32, 8, 0.08f}, Case{4, 4, 0.4f}, Case{12, 12, 0.25f}}) {
        SCOPED_TRACE(std::to_string(c.segments) + " x " + std::to_string(c.sides) + ", thickness " +
                     std::to_string(c.thickness));
        const auto ring = Mesh::Ring(c.segments, c.sides, c.thickness);
        // Each of the segments x sides patches is two triangles: 32 x 8 gives 512, over 33 x 9 =
        // 297 vertices.
        EXPECT_EQ(ring->triangleCount(), 2 * c.segments * c.sides);
        EXPECT_EQ(ring->vertices().size(), size_t((c.segments + 1) * (c.sides + 1)))
            << "one seam row and column for the uv";
        // The outer radius is fixed at 0.5 and the tube grows inwards. A thickness of 0.4 gives a
        // tube radius of 0.2, a centre line at 0.3 and a hole of radius 0.1.
        const float tube = c.thickness * 0.5f;
        const float centreLine = 0.5f - tube;
        for (const MeshVertex& v : ring->vertices()) {
            ASSERT_NEAR(glm::length(v.normal), 1.f, 1e-5f);
            const Vec2 across(v.position.x, v.position.y);
            // This also guards the normalize below: the smallest hole in the table has radius 0.1,
            // so a vertex that passes is never on the axis, where there is no direction to take.
            ASSERT_GE(glm::length(across), 0.5f - c.thickness - 1e-5f) << "a vertex in the hole";
            // The nearest point on the centre circle, which lies in the plane z = 0.
            const Vec3 onLine = Vec3(glm::normalize(across) * centreLine, 0.f);
            const Vec3 fromLine = v.position - onLine;
            ASSERT_NEAR(glm::length(fromLine), tube, 1e-5f) << "the tube is not round";
            // Dividing by the tube radius gives a unit vector, so the dot product is the cosine of
            // the angle between them; 0.9999 allows a little under one degree.
            ASSERT_GT(glm::dot(v.normal, fromLine / tube), 0.9999f)
                << "a normal not out of the tube";
        }
        EXPECT_NEAR(glm::length(ring->boundsMax() - Vec3(0.5f, 0.5f, tube)), 0.f, 1e-5f);
        EXPECT_NEAR(glm::length(ring->boundsMin() + Vec3(0.5f, 0.5f, tube)), 0.f, 1e-5f);
        EXPECT_NEAR(ring->boundingRadius(), 0.5f, 1e-5f);
    }
}

TEST(RenderMesh, RingsAreSharedPerShapeAndRefuseBadArguments) {
    EXPECT_EQ(Mesh::Ring(24, 6, 0.1f), Mesh::Ring(24, 6, 0.1f)) << "one upload for every copy";
    EXPECT_NE(Mesh::Ring(24, 6, 0.1f), Mesh::Ring(24, 6, 0.2f));
    EXPECT_NE(Mesh::Ring(24, 6, 0.1f), Mesh::Ring(24, 8, 0.1f));
    struct Case {
        int segments, sides;
        float thickness;
        const char* fault;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares false with everything, so a check that merely rejects values below or above the
    // limits would let it through. A 400 x 400 ring would need 401 x 401 = 160801 vertices.
    for (const Case c :
         {Case{2, 6, 0.1f, "3 segments"}, Case{24, 2, 0.1f, "3 sides"},
          Case{24, 6, 0.f, "outside (0, 0.5]"}, Case{24, 6, 0.6f, "outside (0, 0.5]"},
          Case{24, 6, nan, "outside (0, 0.5]"}, Case{400, 400, 0.1f, "split the mesh"}}) {
        SCOPED_TRACE(c.fault);
        try {
            Mesh::Ring(c.segments, c.sides, c.thickness);
            // ADD_FAILURE records the fault and goes on, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
    }
    // The table above has already tried these arguments. If that attempt had left an entry behind,
    // this call would return it instead of throwing.
    EXPECT_THROW(Mesh::Ring(400, 400, 0.1f), Error) << "a refused ring is not kept as made";
}

TEST(RenderMesh, CreateRefusesBrokenGeometryNamingTheFault) {
    std::vector<MeshVertex> three(3);
    try {
        // Three vertices allow indices 0 to 2. The message must name both the position in the
        // list, 2, and the bad value, 3.
        Mesh::Create("Fin", three, {0, 1, 3});
        FAIL() << "an index past the vertices was accepted";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("Fin"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("index 2 is 3"), std::string::npos) << e.what();
    }
    EXPECT_THROW(Mesh::Create("Half", three, {0, 1}), Error);
    EXPECT_THROW(Mesh::Create("Huge", std::vector<MeshVertex>(70000), {}), Error);
    // The three vertices are identical, so Create accepts a triangle without area; it is the index
    // and vertex counts that are refused above.
    const auto ok = Mesh::Create("Tri", three, {0, 1, 2});
    EXPECT_EQ(ok->triangleCount(), 1);
}

}  // namespace
}  // namespace engine
