// The sky drives the ambient light and the fog colour.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/render_settings.h"

namespace engine {
namespace {

// Checks the ambient and fog colours that the settings compute from a sky material's top, bottom
// and tint colours. The fixture builds the sky, hands it to the world's settings and updates them
// once, so each test starts from a computed result. Later changes to the material or the overrides
// show up only after a world step, or after a direct update when per-frame updating is off. The
// settings belong to the world, so the world is declared first.
class RenderSettingsSky : public ::testing::Test {
  protected:
    RenderSettingsSky() {
        sky->SetColor(RenderSettings::kTopColor, Color{0.2f, 0.4f, 0.8f, 1.f});
        sky->SetColor(RenderSettings::kBottomColor, Color{0.6f, 0.8f, 1.f, 1.f});
        sky->SetColor(RenderSettings::kTint, Color::White());
        settings.skybox = sky;
        settings.DynamicGIUpdate();
    }
    World world;
    RenderSettings& settings = world.Service<RenderSettings>();
    MaterialPtr sky = std::make_shared<Material>("Sky");
};

TEST_F(RenderSettingsSky, AmbientIsTheTintedAverageOfTheSky) {
    // With a white tint, red is (0.2 + 0.6) / 2 = 0.4; green and blue average the same way.
    EXPECT_TRUE(NearlyEqual(settings.ambientLight(), Color{0.4f, 0.6f, 0.9f, 1.f}));
    EXPECT_TRUE(NearlyEqual(settings.fogColor(), Color{0.6f, 0.8f, 1.f, 1.f}))
        << "fog follows the horizon";
}

TEST_F(RenderSettingsSky, AmbientFollowsATintChangeByTheEndOfTheFrame) {
    sky->SetColor(RenderSettings::kTint, Color{1.f, 0.5f, 0.5f, 1.f});
    EXPECT_TRUE(NearlyEqual(settings.ambientLight(), Color{0.4f, 0.6f, 0.9f, 1.f}))
        << "not before the frame ends";
    world.Step();
    // The tint multiplies the average per channel: 0.6 * 0.5 = 0.3 for green and 0.9 * 0.5 = 0.45
    // for blue.
    EXPECT_TRUE(NearlyEqual(settings.ambientLight(), Color{0.4f, 0.3f, 0.45f, 1.f}));
    EXPECT_TRUE(NearlyEqual(settings.fogColor(), Color{0.6f, 0.4f, 0.5f, 1.f}));
}

TEST_F(RenderSettingsSky, OnDemandUpdatesWaitForDynamicGIUpdate) {
    settings.updateEveryFrame = false;
    Material other("Sky");
    other.SetColor(RenderSettings::kTopColor, Color::Black());
    other.SetColor(RenderSettings::kBottomColor, Color::Black());
    // A factor of 1 takes the colours of the other material, in place, so the settings still hold
    // the same sky.
    sky->LerpProperties(*sky, other, 1.f);
    world.Step();
    EXPECT_TRUE(NearlyEqual(settings.ambientLight(), Color{0.4f, 0.6f, 0.9f, 1.f}));
    settings.DynamicGIUpdate();
    EXPECT_TRUE(NearlyEqual(settings.ambientLight(), Color::Black()));
}

TEST_F(RenderSettingsSky, OverridesWinOverTheSky) {
    settings.ambientOverride = Color{0.1f, 0.1f, 0.1f, 1.f};
    settings.ambientIntensity = 2.f;
    settings.fogColorOverride = Color::Red();
    world.Step();
    EXPECT_TRUE(NearlyEqual(settings.ambientLight(), Color{0.2f, 0.2f, 0.2f, 1.f}));
    EXPECT_EQ(settings.fogColor(), Color::Red());
    settings.skybox = nullptr;
    // The intensity is still 2 when the grey is checked.
    settings.ambientOverride.reset();
    world.Step();
    EXPECT_TRUE(NearlyEqual(settings.ambientLight(), Color{0.4f, 0.4f, 0.4f, 1.f}))
        << "no sky: the fixed grey";
}

}  // namespace
}  // namespace engine
