// A renderer's own material copy against the shared one.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"

namespace engine {
namespace {

// Each test gets its own world and its own skin, so painting the shared material in one test
// cannot change the colours another test expects.
class RenderMeshRenderer : public ::testing::Test {
  protected:
    // The returned reference is used after further objects have been created, so a component must
    // keep its address as the world grows.
    MeshRenderer& Renderer(const char* name) {
        auto& r = world.CreateObject(name).AddComponent<MeshRenderer>();
        r.mesh = Mesh::Sphere(0);
        r.SetSharedMaterial(skin);
        return r;
    }
    World world;
    MaterialPtr skin = Material::Create("Lit", Color::White());
};

TEST_F(RenderMeshRenderer, PaintingTheInstanceLeavesTheSharedMaterialAndOtherRenderersAlone) {
    MeshRenderer& a = Renderer("a");
    MeshRenderer& b = Renderer("b");
    // This has to come before the first call to material(), because that call is what makes the
    // copy.
    EXPECT_EQ(a.drawnMaterial(0), skin.get()) << "until asked for, no copy is made";

    a.material().SetColor(Color::Red());
    EXPECT_TRUE(a.hasInstance(0));
    EXPECT_EQ(skin->color(), Color::White());
    EXPECT_EQ(b.drawnMaterial(0), skin.get());
    EXPECT_EQ(a.drawnMaterial(0)->color(), Color::Red());
    EXPECT_EQ(a.sharedMaterial(), skin);
    EXPECT_EQ(&a.material(), a.drawnMaterial(0)) << "later calls give the same copy";

    // The reverse direction: a change to the shared material must not reach a copy that was
    // already made.
    skin->SetColor(Color::Green());
    EXPECT_EQ(b.drawnMaterial(0)->color(), Color::Green()) << "b still draws the shared one";
    EXPECT_EQ(a.material().color(), Color::Red());
}

TEST_F(RenderMeshRenderer, SettingASharedMaterialDropsTheCopy) {
    MeshRenderer& r = Renderer("ball");
    r.material().SetColor(Color::Red());
    // Holding the old copy keeps it alive, so its address cannot be reused and the comparison of
    // addresses below means something.
    MaterialPtr heldCopy = r.materialPtr();

    auto skin2 = Material::Create("Lit", Color::Yellow());
    r.SetSharedMaterial(skin2);
    EXPECT_FALSE(r.hasInstance(0));
    EXPECT_EQ(r.drawnMaterial(0), skin2.get());
    // material() makes a fresh copy here, which is why hasInstance and drawnMaterial are checked
    // first.
    EXPECT_EQ(r.material().color(), Color::Yellow()) << "the next copy is of the new material";
    EXPECT_NE(&r.material(), heldCopy.get());
    EXPECT_EQ(heldCopy->color(), Color::Red()) << "a holder of the old copy keeps it unchanged";
}

TEST_F(RenderMeshRenderer, EverySlotHasItsOwnCopyAndSlotZeroIsTheMaterial) {
    auto& r = world.CreateObject("portal").AddComponent<MeshRenderer>();
    auto glow = Material::Create("Additive", Color::Blue());
    r.SetSharedMaterials({skin, glow});
    ASSERT_EQ(r.materialCount(), 2);
    // Writing through materials() must touch copies in both slots. If it handed out the shared
    // materials, skin and glow would end with alpha 0 instead of 1.
    for (Material* m : r.materials()) m->SetColor(WithAlpha(m->color(), 0.f));
    EXPECT_EQ(&r.material(), &r.material(0));
    EXPECT_EQ(r.drawnMaterial(1)->shader(), "Additive");
    EXPECT_EQ(r.drawnMaterial(1)->color().a, 0.f);
    EXPECT_EQ(glow->color().a, 1.f);
    EXPECT_EQ(skin->color().a, 1.f);
}

TEST_F(RenderMeshRenderer, WithoutAnyMaterialTheInstanceIsAPlainLitOne) {
    auto& r = world.CreateObject("bare").AddComponent<MeshRenderer>();
    EXPECT_EQ(r.drawnMaterial(0), nullptr);
    EXPECT_EQ(r.material().shader(), "Lit");
    EXPECT_EQ(r.material().color(), Color::White());
}

}  // namespace
}  // namespace engine
