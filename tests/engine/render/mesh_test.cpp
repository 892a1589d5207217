// The built-in shapes: detail per level, winding, bounds, sharing.
#include <gtest/gtest.h>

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
    for (const Case c : {Case{0, 200, 300}, Case{1, 70, 90}, Case{2, 24, 48}}) {
        SCOPED_TRACE("lod " + std::to_string(c.lod));
        const auto sphere = Mesh::Sphere(c.lod);
        EXPECT_GE(sphere->triangleCount(), c.minTriangles);
        EXPECT_LE(sphere->triangleCount(), c.maxTriangles);
        EXPECT_NEAR(sphere->boundingRadius(), 0.5f, 1e-5f);
        for (const auto& v : sphere->vertices()) EXPECT_NEAR(glm::length(v.position), 0.5f, 1e-5f);
    }
    EXPECT_EQ(Mesh::Sphere(7), Mesh::Sphere(2)) << "levels past the end clamp to the coarsest";
    EXPECT_EQ(Mesh::Sphere(-1), Mesh::Sphere(0));
}

TEST(RenderMesh, ShapesAreMadeOnceAndSphereCarriesItsLevels) {
    EXPECT_EQ(Mesh::Sphere(0), Mesh::Sphere(0));
    EXPECT_EQ(Mesh::Box(), Mesh::Box());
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
    for (const auto& mesh : {Mesh::Sphere(0), Mesh::Sphere(1), Mesh::Sphere(2), Mesh::Box(),
                             Mesh::Plane(), Mesh::Quad()}) {
        SCOPED_TRACE(mesh->name());
        const auto& v = mesh->vertices();
        const auto& idx = mesh->indices();
        ASSERT_EQ(idx.size() % 3, 0u);
        for (size_t i = 0; i < idx.size(); i += 3) {
            const Vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position,
                       c = v[idx[i + 2]].position;
            const Vec3 face = glm::cross(b - a, c - a);
            ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << i / 3;
            const Vec3 n = v[idx[i]].normal + v[idx[i + 1]].normal + v[idx[i + 2]].normal;
            ASSERT_GT(glm::dot(face, n), 0.f) << "triangle " << i / 3 << " is wound backwards";
        }
    }
}

TEST(RenderMesh, ShapesHaveTheirDocumentedSizeAndFacing) {
    EXPECT_NEAR(Mesh::Box()->boundingRadius(), std::sqrt(3.f) / 2.f, 1e-5f);
    EXPECT_EQ(Mesh::Box()->triangleCount(), 12);
    EXPECT_EQ(Mesh::Plane()->boundsMax(), Vec3(5.f, 0.f, 5.f));
    EXPECT_EQ(Mesh::Plane()->vertices().front().normal, kVec3Up);
    EXPECT_EQ(Mesh::Quad()->vertices().front().normal, -kVec3Forward)
        << "a quad faces a camera looking along +z";
    EXPECT_EQ(Mesh::Quad()->triangleCount(), 2);
}

TEST(RenderMesh, CreateRefusesBrokenGeometryNamingTheFault) {
    std::vector<MeshVertex> three(3);
    try {
        Mesh::Create("Fin", three, {0, 1, 3});
        FAIL() << "an index past the vertices was accepted";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("Fin"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("index 2 is 3"), std::string::npos) << e.what();
    }
    EXPECT_THROW(Mesh::Create("Half", three, {0, 1}), Error);
    EXPECT_THROW(Mesh::Create("Huge", std::vector<MeshVertex>(70000), {}), Error);
    const auto ok = Mesh::Create("Tri", three, {0, 1, 2});
    EXPECT_EQ(ok->triangleCount(), 1);
}

}  // namespace
}  // namespace engine
