// Material colour shortcuts: by property name, blendable, alpha only, and
// stopping with the owner that holds the material.
#include <gtest/gtest.h>

#include "../math/math_test_util.h"
#include "engine/render/material.h"
#include "engine/tween/material_tweens.h"
#include "tween_test_fixture.h"

namespace engine {
namespace {

using test::ColorNear;
using TweenMaterial = test::TweenFixture;

TEST_F(TweenMaterial, ColourAndFadeWorkOnNamedProperties) {
    auto material = Material::Create("Unlit", {0.f, 0.f, 0.f, 1.f});
    material->SetColor("_Tint", {1.f, 1.f, 1.f, 1.f});
    DoColor(*material, "_Tint", {0.f, 1.f, 0.f, 1.f}, 1.f).SetEase(Ease::Linear);
    DoFade(*material, 0.f, 0.5f).SetEase(Ease::Linear);  // "_Color"
    Run(0.25f);
    EXPECT_TRUE(ColorNear(material->GetColor("_Tint"), {0.75f, 1.f, 0.75f, 1.f}));
    EXPECT_TRUE(ColorNear(material->color(), {0.f, 0.f, 0.f, 0.5f}));
    Run(0.75f);
    EXPECT_TRUE(ColorNear(material->GetColor("_Tint"), {0.f, 1.f, 0.f, 1.f}));
    EXPECT_TRUE(ColorNear(material->color(), {0.f, 0.f, 0.f, 0.f}));

    DoFade(*material, "_Tint", 0.5f, 0.5f);
    Run(0.5f);
    EXPECT_TRUE(ColorNear(material->GetColor("_Tint"), {0.f, 1.f, 0.f, 0.5f}));
}

TEST_F(TweenMaterial, BlendableColoursOnAMaterialAddUp) {
    auto material = Material::Create("Lit", Color::White());
    DoBlendableColor(*material, "_Color", {1.f, 0.6f, 0.6f, 1.f}, 1.f);
    DoBlendableColor(*material, "_Color", {0.7f, 0.7f, 1.f, 1.f}, 0.5f);
    Run(1.f);
    EXPECT_TRUE(ColorNear(material->color(), {0.7f, 0.3f, 0.6f, 1.f}));
}

TEST_F(TweenMaterial, TweenStopsWithTheOwnerOfTheMaterial) {
    auto material = Material::Create("Lit", Color::White());
    const Tween fade = DoFade(*material, 0.f, 1.f, &object).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_EQ(Tweens::Kill(&object), 1);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FLOAT_EQ(material->color().a, 0.5f);

    const Tween again = DoFade(*material, 1.f, 1.f, &object);
    Run(0.25f);
    // The owner goes, and with it the last hold on the material: the tween must
    // not write to it again.
    DestroyImmediate(object);
    material.reset();
    Run(1.f);
    EXPECT_FALSE(again.IsActive());
}

}  // namespace
}  // namespace engine
