// Pictures of the scene: small scenes drawn offscreen by the GL renderer and
// read back, then probed where a player would look — a ball's projected
// centre, the top rows of the sky, a stretched object's faces, a trail.
// The fixture is gl_test_fixture.h.

// Built only with the device library (GLFW + GL ES), which defines this.
#if CHROMA_HAVE_DEVICE

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/gl_render_target.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/trail_renderer.h"
#include "gl_test_fixture.h"

namespace engine {
namespace {

// --- the scene ---------------------------------------------------------------

TEST_F(GlRenderTest, BallsShowTheirColourAtTheirProjectedCentre) {
    Sun();
    auto skin = Material::Create("Lit");
    for (const BallCase& c : kBalls) Ball(c.position, skin).material().SetColor(c.color);
    const GlImage image = Draw();
    for (const BallCase& c : kBalls) {
        SCOPED_TRACE(c.name);
        // Lit head-on plus the sky's ambient saturates the ball's own channels.
        EXPECT_TRUE(Near(Of(At(image, Project(c.position))), c.expected, 12));
    }
    EXPECT_EQ(window_->renderer().stats().meshObjects, 3);
}

TEST_F(GlRenderTest, ManyBallsInThreeColoursCostFewDrawCalls) {
    Sun();
    auto skin = Material::Create("Lit");
    const Color colours[] = {Color::Red(), Color::Blue(), Color::Yellow()};
    for (int i = 0; i < 300; ++i)
        Ball(Vec3(float(i % 3 - 1) * 1.5f, -1.f, 3.f + float(i / 3)), skin)
            .material()
            .SetColor(colours[i % 3]);
    Draw();
    const GlFrameStats& s = window_->renderer().stats();
    // One group per level of detail in use; the sky is the other draw.
    EXPECT_LE(s.scene.groups, 3);
    EXPECT_EQ(s.meshObjects, s.scene.visible);
    if (window_->renderer().instancing()) {
        EXPECT_EQ(s.drawCalls, 1 + s.scene.groups);
        EXPECT_EQ(s.instancedDraws, s.scene.groups);
    }
    EXPECT_LT(s.drawCalls, 20);
    EXPECT_GT(s.triangles, s.scene.triangles) << "every ball's triangles, and the sky's";
}

TEST_F(GlRenderTest, BatchesWithoutInstancingDrawTheSamePicture) {
    Sun();
    auto skin = Material::Create("Lit");
    const Color colours[] = {Color::Red(), Color::Blue(), Color::Yellow()};
    // More balls than one uniform-array batch holds, in every level of detail.
    for (int i = 0; i < 240; ++i)
        Ball(Vec3(float(i % 4) * 1.2f - 1.8f, float(i % 5) * 0.6f - 2.f, 2.f + float(i) * 0.5f),
             skin)
            .material()
            .SetColor(colours[(i / 4) % 3]);
    const GlImage instanced = Draw();

    GlRendererOptions options;
    options.instancing = false;
    GlRenderer batched(nullptr, options);
    GlRenderTarget target(kWidth, kHeight, false);
    target.Bind();
    batched.Draw(world, kWidth, kHeight);
    const GlImage picture = GlImage::ReadFramebuffer(kWidth, kHeight);
    EXPECT_FALSE(batched.instancing());
    EXPECT_EQ(batched.stats().instancedDraws, 0);
    EXPECT_GT(batched.stats().batchedDraws, batched.stats().scene.groups);

    int differing = 0;
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        if (!Near(Of(picture.pixels[i]), Of(instanced.pixels[i]), 3)) ++differing;
    EXPECT_EQ(differing, 0) << "pixels that differ between the instanced and the batched picture";
}

// --- sky and fog ---------------------------------------------------------------

struct SkyCase {
    const char* name;
    std::function<void(RenderSettings&)> paint;
    Color bottom;  // below the horizon
    Color top;     // what the top row should show
};

constexpr Color kTop{0.1f, 0.3f, 0.9f, 1.f};
constexpr Color kBottom{0.9f, 0.6f, 0.2f, 1.f};
// The top row looks 30 degrees up (half of a 60 degree view): its ray's height
// is sin 30 = 0.5, and the sky blends by its square root.
const float kTopBlend = std::sqrt(0.5f);

MaterialPtr Sky(Color top, Color bottom) {
    auto sky = Material::Create("Sky");
    sky->SetColor(RenderSettings::kTopColor, top);
    sky->SetColor(RenderSettings::kBottomColor, bottom);
    sky->SetColor(RenderSettings::kTint, Color::White());
    return sky;
}

const SkyCase kSkies[] = {
    {"plain", [](RenderSettings&) {}, kBottom, Lerp(kBottom, kTop, kTopBlend)},
    {"tinted",
     [](RenderSettings& s) {
         s.skybox->SetColor(RenderSettings::kTint, {1.f, 0.5f, 0.25f, 1.f});
     },
     kBottom* Color{1.f, 0.5f, 0.25f, 1.f},
     Lerp(kBottom, kTop, kTopBlend) * Color{1.f, 0.5f, 0.25f, 1.f}},
    {"blend of two skies",
     [](RenderSettings& s) {
         auto other = Sky(Color{0.9f, 0.1f, 0.1f, 1.f}, Color{0.1f, 0.9f, 0.5f, 1.f});
         s.skybox->LerpProperties(*Sky(kTop, kBottom), *other, 0.5f);
     },
     Lerp(kBottom, Color{0.1f, 0.9f, 0.5f, 1.f}, 0.5f),
     Lerp(Lerp(kBottom, Color{0.1f, 0.9f, 0.5f, 1.f}, 0.5f),
          Lerp(kTop, Color{0.9f, 0.1f, 0.1f, 1.f}, 0.5f), kTopBlend)},
};

TEST_F(GlRenderTest, SkyPaintsBottomColourBelowTheHorizonAndBlendsTowardTheTop) {
    for (const SkyCase& c : kSkies) {
        SCOPED_TRACE(c.name);
        auto& settings = world.Service<RenderSettings>();
        settings.skybox = Sky(kTop, kBottom);
        c.paint(settings);
        const GlImage image = Draw();
        // The camera looks level: the lower half is below the horizon.
        EXPECT_TRUE(Near(Of(image.At(kWidth / 2, kHeight / 4)), Of(c.bottom), 2));
        EXPECT_TRUE(Near(Of(image.At(3, 0)), Of(c.bottom), 2));
        EXPECT_TRUE(Near(Of(image.At(kWidth / 2, kHeight - 1)), Of(c.top), 3));
    }
}

// However the camera turns, a pixel shows the bottom colour where its ray
// points at or below the horizon and the blend by the ray's height above it.
struct TurnedSkyCase {
    const char* name;
    Vec3 euler;
    bool skyDrawn;  // false: every ray points down, nothing but the clear is needed
};

const TurnedSkyCase kTurnedSkies[] = {
    {"rolled", {0.f, 0.f, 40.f}, true},
    {"rolled and looking up", {-20.f, 30.f, -25.f}, true},
    {"looking down", {90.f, 0.f, 0.f}, false},
};

TEST_F(GlRenderTest, SkyFollowsATurnedCamerasHorizon) {
    world.Service<RenderSettings>().skybox = Sky(kTop, kBottom);
    for (const TurnedSkyCase& c : kTurnedSkies) {
        SCOPED_TRACE(c.name);
        cameraObject.transform().SetEulerAngles(c.euler);
        const GlImage image = Draw();
        EXPECT_EQ(window_->renderer().stats().drawCalls > 0, c.skyDrawn);
        const Transform& t = cameraObject.transform();
        const float tanHalf = std::tan(camera->fieldOfView * kDeg2Rad * 0.5f);
        const float aspect = float(kWidth) / float(kHeight);
        for (int py = 8; py < kHeight; py += 47)
            for (int px = 8; px < kWidth; px += 37) {
                const float x = (float(px) + 0.5f) / kWidth * 2.f - 1.f;
                const float y = (float(py) + 0.5f) / kHeight * 2.f - 1.f;
                const Vec3 ray =
                    t.forward() + t.right() * (tanHalf * aspect * x) + t.up() * (tanHalf * y);
                const float height = glm::normalize(ray).y;
                // Right at the horizon the square root's blend is steeper than the grid.
                if (std::abs(height) < 0.08f) continue;
                const Color expected =
                    height <= 0.f ? kBottom : Lerp(kBottom, kTop, std::sqrt(height));
                EXPECT_TRUE(Near(Of(image.At(px, py)), Of(expected), 6))
                    << "at " << px << ", " << py;
            }
    }
}

TEST_F(GlRenderTest, FogFadesObjectsIntoTheFogColourAndHidesThosePastItsEnd) {
    auto& settings = world.Service<RenderSettings>();
    settings.skybox = Sky(kTop, kBottom);
    settings.fog = true;
    settings.fogStartDistance = 10.f;
    settings.fogEndDistance = 30.f;
    settings.DynamicGIUpdate();
    auto white = Material::Create("Unlit", Color::White());
    // Its face toward the camera lies 20 units out: halfway through the fog.
    auto& box = world.CreateObject("box");
    box.transform().SetPosition({0.f, -1.f, 20.5f});
    auto& r = box.AddComponent<MeshRenderer>();
    r.mesh = Mesh::Box();
    r.SetSharedMaterial(white);
    Ball({2.f, -1.f, 40.f}, white);

    const GlImage image = Draw();
    const float distance =
        std::sqrt(20.f * 20.f + 0.5f);  // to the face's corners, where fog is worked out
    const float visibility = (30.f - distance) / 20.f;
    EXPECT_TRUE(Near(Of(At(image, Project({0.f, -1.f, 20.f}))),
                     Of(Lerp(settings.fogColor(), Color::White(), visibility)), 3));
    EXPECT_EQ(window_->renderer().stats().scene.culledFar, 1);
    EXPECT_TRUE(Near(Of(At(image, Project({2.f, -1.f, 40.f}))), Of(settings.fogColor()), 2))
        << "the far ball is sky";
}

// Lambert light on stretched objects: the camera looks straight down, the sun
// shines straight down, and there is no ambient, so a grey surface shows
// grey x the cosine between its true normal and up. Transforming normals by
// the object's matrix itself tilts them the wrong way under non-uniform scale
// and gives a much darker picture (the figure in each case).
struct StretchedCase {
    const char* name;
    std::function<void(World&, MaterialPtr)> build;
    Vec3 probe;    // a point on the surface, seen from above
    float cosine;  // between its true normal and up
};

const StretchedCase kStretched[] = {
    // A ball of radius 0.5 squashed to a lens of radii 1 and 0.125. At x = 0.6
    // its top sits at y = 0.1 with the normal (0.6 / 1, 0.1 / 0.125^2) = (0.6, 6.4);
    // the matrix alone would give (1.2, 0.2), a cosine of 0.16.
    {"squashed ball",
     [](World& world, MaterialPtr look) {
         auto& o = world.CreateObject("lens");
         o.transform().SetLocalScale({2.f, 0.25f, 2.f});
         auto& r = o.AddComponent<MeshRenderer>();
         r.mesh = Mesh::Sphere(0);
         r.SetSharedMaterial(std::move(look));
     },
     {0.6f, 0.1f, 0.f},
     6.4f / std::sqrt(0.36f + 6.4f * 6.4f)},
    // A unit box turned 45 degrees about z under a parent squashed to a quarter
    // of its height: its upper-left face (normal (-1, 1) / sqrt 2 before the
    // squash) ends up almost flat, normal (-1, 4); the matrix alone would give
    // (-1, 0.25), a cosine of 0.24.
    {"turned box under a squashed parent",
     [](World& world, MaterialPtr look) {
         auto& parent = world.CreateObject("squash");
         parent.transform().SetLocalScale({1.f, 0.25f, 1.f});
         auto& box = parent.CreateChild("box");
         box.transform().SetLocalEulerAngles({0.f, 0.f, 45.f});
         auto& r = box.AddComponent<MeshRenderer>();
         r.mesh = Mesh::Box();
         r.SetSharedMaterial(std::move(look));
     },
     {-0.3536f, 0.3536f * 0.25f, 0.f},
     4.f / std::sqrt(17.f)},
};

TEST_F(GlRenderTest, StretchedObjectsAreLitByTheirSurfacesTrueNormals) {
    for (const StretchedCase& c : kStretched) {
        SCOPED_TRACE(c.name);
        World stretched;
        stretched.Service<Input>().SetScreenSize(kWidth, kHeight);
        auto& eye = stretched.CreateObject("Main Camera");
        eye.tag = Camera::kMainCameraTag;
        auto& view = eye.AddComponent<Camera>();
        view.clearFlags = CameraClear::SolidColor;
        view.backgroundColor = Color::Black();
        eye.transform().SetPosition({0.f, 4.f, 0.f});
        eye.transform().SetEulerAngles({90.f, 0.f, 0.f});
        stretched.CreateObject("Sun").AddComponent<Light>().transform().SetEulerAngles(
            {90.f, 0.f, 0.f});
        auto& settings = stretched.Service<RenderSettings>();
        settings.ambientOverride = Color::Black();
        settings.DynamicGIUpdate();
        const Color grey{0.8f, 0.8f, 0.8f, 1.f};
        c.build(stretched, Material::Create("Lit", grey));

        last_ = window_->Capture(stretched);
        const Vec3 s = view.WorldToScreenPoint(c.probe, float(kWidth), float(kHeight));
        const int expected = int(std::lround(255.f * 0.8f * c.cosine));
        // Light is worked out per vertex: the lens's probe lies between vertices.
        EXPECT_TRUE(Near(Of(last_.At(int(s.x), int(s.y))), {expected, expected, expected}, 14));
    }
}

TEST_F(GlRenderTest, AdditiveMeshesAddEachSurfaceOnce) {
    BlackBackground();
    // A closed box: the far faces lie behind the near one and must not add to it.
    auto& box = world.CreateObject("glow");
    box.transform().SetPosition({0.f, 0.f, 6.f});
    auto& r = box.AddComponent<MeshRenderer>();
    r.mesh = Mesh::Box();
    r.SetSharedMaterial(Material::Create("Additive", {0.4f, 0.2f, 0.1f, 1.f}));
    const GlImage image = Draw();
    EXPECT_TRUE(Near(Of(At(image, Project({0.f, 0.f, 5.5f}))), {102, 51, 26}, 3));
}

// --- effects -----------------------------------------------------------------

TEST_F(GlRenderTest, ParticlesAndTrailsShowWhereTheyAre) {
    BlackBackground();
    auto& sparks = world.CreateObject("sparks").AddComponent<ParticleSystem>();
    sparks.transform().SetPosition({-1.f, 1.5f, 8.f});
    sparks.shape.type = ParticleShapeType::Point;
    sparks.main.startSpeed = 0.f;
    sparks.main.startSize = 1.f;
    sparks.main.startColor = {1.f, 0.5f, 0.f, 1.f};
    sparks.emission.rateOverTime = 0.f;
    sparks.emission.bursts = {{0.f, 1}};

    auto& head = world.CreateObject("head");
    auto& trail = head.AddComponent<TrailRenderer>();
    trail.time = 10.f;
    trail.startWidth = trail.endWidth = 0.6f;
    trail.colorGradient.SetKeys({{Color::Green(), 0.f}}, {{1.f, 0.f}});
    for (int i = 0; i <= 10; ++i) {
        head.transform().SetPosition({-2.f + 0.4f * float(i), -1.5f, 8.f});
        world.Step(test::kRenderFrame);
    }
    ASSERT_EQ(sparks.particleCount(), 1);

    const GlImage image = Draw();
    // One additive sprite over black: its own colour at its centre.
    EXPECT_TRUE(Near(Of(At(image, Project({-1.f, 1.5f, 8.f}))), {255, 128, 0}, 4));
    EXPECT_TRUE(Near(Of(At(image, Project({0.f, -1.5f, 8.f}))), {0, 255, 0}, 4))
        << "the middle of the trail";
    EXPECT_TRUE(Near(Of(At(image, Project({2.6f, -1.5f, 8.f}))), {0, 0, 0}, 2))
        << "ahead of the trail's head";
    EXPECT_EQ(window_->renderer().stats().particles, 1);
    EXPECT_EQ(window_->renderer().stats().trails, 1);
}

}  // namespace
}  // namespace engine

#endif  // CHROMA_HAVE_DEVICE
