// What a frame draws: culling, levels of detail, batching and draw order.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/render/culling.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_list.h"
#include "engine/render/render_settings.h"
#include "engine/render/trail_renderer.h"
#include "render_test_kit.h"

namespace engine {
namespace {

// Collect builds a new list from the world as it stands. The list points at renderers, meshes and
// materials it does not own, so these must outlive its use.
class RenderListWorld : public test::RenderWorld {
  protected:
    RenderList Collect() { return CollectRenderables(world); }
    MaterialPtr skin = Material::Create("Lit", Color::White());
};

TEST_F(RenderListWorld, ThreeHundredBallsInThreeColoursBatchIntoOneGroupPerLevelOfDetail) {
    const Color colours[] = {Color::Red(), Color::Blue(), Color::Yellow()};
    // A named colour is set on the shared material before any copy is made, so all 300 copies
    // carry an equal one. Grouping has to compare such values, since the copies are separate
    // objects.
    skin->SetColor("_Tint", Color::White());
    for (int i = 0; i < 300; ++i) {
        // The balls stand in three columns, from z = 5 to 5 + 299 x 0.3 = 94.7, which crosses both
        // changes of detail.
        MeshRenderer& r = Ball({float(i % 3) - 1.f, 0.f, 5.f + float(i) * 0.3f}, skin);
        r.material().SetColor(colours[i % 3]);  // every ball paints its own copy
    }
    const RenderList list = Collect();
    EXPECT_EQ(list.stats.visible, 300);
    EXPECT_EQ(list.stats.culled, 0);
    EXPECT_EQ(list.stats.groups, 3) << "balls 5 to 95 units away use all three levels";
    EXPECT_EQ(list.stats.drawCalls, 3 + 1) << "and the sky";

    std::set<const Mesh*> meshes;
    // Requiring each group to start where the previous ones ended rules out gaps and overlaps; the
    // final 300 shows that no item is left outside.
    uint32_t covered = 0;
    for (const RenderGroup& g : list.groups) {
        EXPECT_EQ(g.first, covered) << "a group's items are contiguous, in order";
        covered += g.count;
        meshes.insert(g.mesh);
        for (uint32_t i = g.first; i < g.first + g.count; ++i)
            EXPECT_EQ(list.items[i].mesh, g.mesh);
    }
    EXPECT_EQ(covered, 300u);
    EXPECT_EQ(meshes.size(), 3u);
    int red = 0;
    // The comparison adds 1 or 0. With i % 3 choosing the colour, 300 balls give 100 red ones.
    for (const RenderItem& item : list.items) red += item.color == Color::Red();
    EXPECT_EQ(red, 100) << "each ball keeps its own colour inside the batch";
}

TEST_F(RenderListWorld, ADifferentLookSplitsAGroupAndTheColourAloneDoesNot) {
    // Balls at 5, 6 and 9 differ in main colour alone and share a group; the tinted one and the
    // one with another shader each need their own. All stand nearer than 20 units, so detail does
    // not split them further.
    auto tinted = skin->Clone();
    tinted->SetColor("_Tint", Color::Yellow());
    auto unlit = Material::Create("Unlit", Color::White());
    Ball({0.f, 0.f, 5.f}, skin).material().SetColor(Color::Red());
    Ball({0.f, 0.f, 6.f}, skin).material().SetColor(Color::Blue());
    Ball({0.f, 0.f, 7.f}, tinted);
    Ball({0.f, 0.f, 8.f}, unlit);
    Ball({0.f, 0.f, 9.f}, skin);
    EXPECT_EQ(Collect().stats.groups, 3);
}

TEST_F(RenderListWorld, LevelOfDetailFollowsDistanceRadiusAndBias) {
    struct Case {
        float z;
        float scale;
        float bias;
        int lod;
    };
    // A ball of diameter 1 goes coarser at 20 and 50 units.
    const Case cases[] = {
        {10.f, 1.f, 1.f, 0},  {19.f, 1.f, 1.f, 0}, {30.f, 1.f, 1.f, 1},
        {80.f, 1.f, 1.f, 2},  {30.f, 2.f, 1.f, 0},  // twice the size keeps its detail twice as far
        {30.f, 1.f, 2.f, 0},                        // a bias of 2 likewise
        {30.f, 1.f, 0.5f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("z " + std::to_string(c.z) + " scale " + std::to_string(c.scale) + " bias " +
                     std::to_string(c.bias));
        MeshRenderer& r = Ball({0.f, 0.f, c.z}, skin);
        r.transform().SetLocalScale(Vec3(c.scale));
        r.lodBias = c.bias;
        const RenderList list = Collect();
        ASSERT_EQ(list.items.size(), 1u);
        EXPECT_EQ(list.items[0].lod, c.lod);
        EXPECT_EQ(list.items[0].mesh, Mesh::Sphere(c.lod).get());
        // No frame runs between cases, so the ball must go at once, or the next case would collect
        // two items. The reference r is not usable after this.
        world.DestroyImmediate(r.gameObject());
    }
}

TEST_F(RenderListWorld, CullsWhatIsBehindBesideOrLostInTheFog) {
    Ball({0.f, 0.f, 10.f}, skin);
    Ball({0.f, 0.f, -10.f}, skin);  // behind
    // With radius 0.5 it reaches from z = -0.4 to 0.6, so testing its centre alone would not be
    // enough near the camera.
    Ball({0.f, 0.f, 0.1f}, skin);   // straddles the camera: kept
    Ball({60.f, 0.f, 10.f}, skin);  // far off to the side
    // Its near side is at 399.5, beyond the fog end at 300 set below.
    Ball({0.f, 0.f, 400.f}, skin);  // in the fog
    RenderSettings& settings = world.Service<RenderSettings>();
    settings.fog = true;
    settings.fogEndDistance = 300.f;

    // A list is a snapshot: changes to the settings show up after the next Collect.
    RenderList list = Collect();
    EXPECT_EQ(list.stats.visible, 2);
    EXPECT_EQ(list.stats.culledBehind, 1);
    EXPECT_EQ(list.stats.culledOutside, 1);
    EXPECT_EQ(list.stats.culledFar, 1);
    EXPECT_TRUE(list.fog);
    EXPECT_EQ(list.fogEnd, 300.f);

    settings.fog = false;
    list = Collect();
    // The ball at 400 comes back, so it was the fog that removed it before.
    EXPECT_EQ(list.stats.visible, 3) << "without fog the far ball is drawn";
}

TEST_F(RenderListWorld, DisabledRenderersAndInactiveObjectsDrawNothing) {
    Ball({0.f, 0.f, 10.f}, skin).SetEnabled(false);
    Ball({0.f, 0.f, 11.f}, skin).gameObject().SetActive(false);
    // The child's own active flag is left alone; being under an inactive parent has to be enough.
    auto& parent = world.CreateObject("group");
    Ball({0.f, 0.f, 12.f}, skin).gameObject().SetParent(&parent);
    parent.SetActive(false);
    Ball({0.f, 0.f, 13.f}, skin);
    // This counts renderers before culling, so the other three must be left out early and not
    // counted as culled.
    EXPECT_EQ(Collect().stats.renderers, 1);
}

TEST_F(RenderListWorld, TransparentItemsDrawAfterOpaqueOnesFarthestFirst) {
    auto glass = Material::Create("Unlit", WithAlpha(Color::White(), 0.5f));
    glass->SetTransparent(true);
    // The balls are created out of order, so the result cannot come from creation order: the
    // expected sequence is 5, 15, 20, 10. Blending needs what lies behind to be drawn first, while
    // opaque balls drawn near to far let the depth test skip hidden pixels.
    Ball({0.f, 0.f, 10.f}, glass);
    Ball({0.f, 0.f, 15.f}, skin);
    Ball({0.f, 0.f, 20.f}, glass);
    Ball({0.f, 0.f, 5.f}, skin);
    const RenderList list = Collect();
    ASSERT_EQ(list.items.size(), 4u);
    EXPECT_FALSE(list.items[0].transparent);
    EXPECT_FALSE(list.items[1].transparent);
    EXPECT_LT(list.items[0].distance, list.items[1].distance) << "opaque of one batch near to far";
    EXPECT_NEAR(list.items[2].distance, 20.f, 1e-3f);
    EXPECT_NEAR(list.items[3].distance, 10.f, 1e-3f);
}

TEST_F(RenderListWorld, ARendererWithoutAMeshWarnsOnceAndIsSkipped) {
    Ball({0.f, 0.f, 10.f}, skin).mesh = nullptr;
    // The capture starts before the first Collect, where the warning is due. The second Collect
    // repeats the fault and must stay silent, or the count would be 2.
    LogCapture log;
    EXPECT_EQ(Collect().stats.incomplete, 1);
    Collect();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("MeshRenderer on 'ball' has no mesh", LogLevel::Warning));
}

TEST_F(RenderListWorld, CarriesTheCameraLightSkyParticlesAndTrails) {
    cameraObject.transform().SetPosition({0.f, 7.f, -7.f});
    auto& sun = world.CreateObject("sun").AddComponent<Light>();
    sun.transform().SetEulerAngles({50.f, 0.f, 0.f});
    // The list carries colour times intensity with alpha left at 1, so a white light at half
    // strength arrives as 0.5 in each channel.
    sun.intensity = 0.5f;
    auto& fx = world.CreateObject("fx").AddComponent<ParticleSystem>();
    // The system may also emit by itself while the world runs, so the batch is compared with its
    // live count and not with 5.
    fx.Emit(5);
    auto& streak = world.CreateObject("streak").AddComponent<TrailRenderer>();
    Run(0.1f);
    // The move between the two runs gives the trail its second point, which is what makes it a
    // line to draw.
    streak.transform().SetPosition({0.f, 0.f, 1.f});
    Run(0.1f);

    const RenderList list = Collect();
    EXPECT_EQ(list.camera, camera);
    EXPECT_EQ(list.cameraPosition, Vec3(0.f, 7.f, -7.f));
    EXPECT_EQ(list.light, &sun);
    EXPECT_TRUE(NearlyEqual(list.lightColor, Color{0.5f, 0.5f, 0.5f, 1.f}));
    EXPECT_EQ(list.skybox, world.Service<RenderSettings>().skybox.get());
    ASSERT_EQ(list.particleBatches.size(), 1u);
    EXPECT_EQ(list.particleBatches[0].particles.size(), size_t(fx.particleCount()));
    ASSERT_EQ(list.trailBatches.size(), 1u);
    EXPECT_EQ(list.trailBatches[0].count, 2u);
    // No meshes, so no groups; the sky, the particle batch and the trail batch are one call each.
    EXPECT_EQ(list.stats.drawCalls, 0 + 1 + 1 + 1);
}

// A mark is drawn with the renderer that names it: by its key, else by its
// object's tag when it asks for that; never for an unknown key, with marks
// off, or for a renderer that is hidden or culled.
TEST_F(RenderListWorld, MarksFollowTheirRendererKeyTagAndVisibility) {
    RenderSettings& settings = world.Service<RenderSettings>();
    // The marks have a material of their own, which is how marksOf tells a mark from the ball, as
    // both items name the same renderer.
    const MaterialPtr markLook = Material::Create("Unlit", Color::Black());
    settings.marks.push_back({"Red", Mesh::Quad(), markLook});
    settings.marks.push_back({"Blue", Mesh::Box(), markLook});
    const Mat4 placement = glm::translate(Mat4(1.f), Vec3(0.f, 0.f, -0.6f));

    MeshRenderer& byTag = Ball({-2.f, 0.f, 5.f}, skin);
    byTag.gameObject().tag = "Red";
    byTag.markByTag = true;
    byTag.markPlacement = placement;
    MeshRenderer& byKey = Ball({0.f, 0.f, 5.f}, skin);
    byKey.gameObject().tag = "Red";
    byKey.markByTag = true;
    byKey.markKey = "Blue";  // the key wins over the tag
    MeshRenderer& unknown = Ball({2.f, 0.f, 5.f}, skin);
    unknown.markKey = "Green";
    MeshRenderer& taggedOnly = Ball({2.f, 1.f, 5.f}, skin);
    taggedOnly.gameObject().tag = "Red";  // does not ask for its tag's mark
    MeshRenderer& behind = Ball({0.f, 0.f, -5.f}, skin);
    behind.markKey = "Red";

    // The result points into the items of the list passed in, so it is valid only until that list
    // is assigned again.
    auto marksOf = [&markLook](const RenderList& list, const MeshRenderer& r) {
        std::vector<const RenderItem*> out;
        for (const RenderItem& item : list.items)
            if (item.renderer == &r && item.material == markLook.get()) out.push_back(&item);
        return out;
    };
    RenderList list = Collect();
    ASSERT_EQ(marksOf(list, byTag).size(), 1u);
    const RenderItem& red = *marksOf(list, byTag)[0];
    EXPECT_EQ(red.mesh, Mesh::Quad().get());
    // Column 3 of the matrix holds the translation: the ball at z = 5 plus the placement of -0.6
    // gives 4.4.
    EXPECT_LT(glm::length(Vec3(red.world[3]) - Vec3(-2.f, 0.f, 4.4f)), 1e-4f)
        << "placed in the ball's own space";
    ASSERT_EQ(marksOf(list, byKey).size(), 1u);
    EXPECT_EQ(marksOf(list, byKey)[0]->mesh, Mesh::Box().get());
    EXPECT_TRUE(marksOf(list, unknown).empty());
    EXPECT_TRUE(marksOf(list, taggedOnly).empty());
    EXPECT_TRUE(marksOf(list, behind).empty()) << "culled with its renderer";
    EXPECT_EQ(list.stats.items, 4 + 2) << "four visible balls and two marks";

    byTag.SetEnabled(false);
    list = Collect();
    EXPECT_TRUE(marksOf(list, byTag).empty()) << "a hidden ball hides its mark";
    // byKey is still enabled and had its mark before, so the switch alone must take it away.
    settings.showMarks = false;
    list = Collect();
    EXPECT_TRUE(marksOf(list, byKey).empty());
}

TEST(RenderLod, PickLodTable) {
    // The limits are for radius 1 and bias 1. A ball of radius 0.5 changes at 20 and 50 instead.
    const float d[] = {40.f, 100.f};
    struct Case {
        float distance, radius, bias;
        int lodCount, lod;
    };
    // A distance of exactly 40 already takes the next level, and the result never passes lodCount
    // - 1. Radius 0 gives full detail at any distance. Bias 0 acts like 1: at distance 50 it gives
    // level 1, where limits multiplied by 0 would give level 2.
    for (const Case c :
         {Case{0.f, 1.f, 1.f, 3, 0}, Case{40.f, 1.f, 1.f, 3, 1}, Case{1000.f, 1.f, 1.f, 3, 2},
          Case{1000.f, 1.f, 1.f, 2, 1}, Case{1000.f, 1.f, 1.f, 1, 0}, Case{1000.f, 0.f, 1.f, 3, 0},
          Case{50.f, 1.f, 0.f, 3, 1}}) {
        SCOPED_TRACE(std::to_string(c.distance));
        EXPECT_EQ(PickLod(c.distance, c.radius, d, c.bias, c.lodCount), c.lod);
    }
}

}  // namespace
}  // namespace engine
