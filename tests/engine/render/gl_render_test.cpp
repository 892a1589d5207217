// Pictures: small scenes drawn offscreen by the GL renderer and read back, then
// probed where a player would look — a ball's projected centre, the top rows
// of the sky, the box of a label. One hidden window serves the whole suite
// (a hidden GLFW window under a display, else Mesa's surfaceless EGL); where
// neither exists the suite skips and says why.
//
// Set CHROMA_TEST_SHOTS to a folder to keep each test's last picture as a PNG.

// Built only with the device library (GLFW + GL ES), which defines this.
#if CHROMA_HAVE_DEVICE

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "engine/render/gl_render_target.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "render_test_kit.h"

namespace engine {
namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;

struct Rgb {
    int r, g, b;
};

Rgb Of(Color32 c) {
    return {c.r, c.g, c.b};
}
Rgb Of(Color c) {
    const Color32 b = ToColor32(c);
    return {b.r, b.g, b.b};
}

::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance) {
    if (std::abs(actual.r - expected.r) <= tolerance &&
        std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b << ") is not within "
           << tolerance << " of (" << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

class GlRenderTest : public test::RenderWorld {
  protected:
    static void SetUpTestSuite() {
        WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.visible = false;
        window_ = Window::Open(options, &openError_);
    }
    static void TearDownTestSuite() { window_.reset(); }

    void SetUp() override {
        if (!window_)
            GTEST_SKIP() << "no GL context here (" << openError_
                         << "); run under Xvfb with DISPLAY set";
        world.Service<Input>().SetScreenSize(kWidth, kHeight);
    }

    void TearDown() override {
        const char* folder = std::getenv("CHROMA_TEST_SHOTS");
        if (!folder || last_.empty()) return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        last_.WritePng(std::string(folder) + "/" + name + ".png");
    }

    GlImage Draw() {
        last_ = window_->Capture(world);
        return last_;
    }

    Vec2 Project(Vec3 p) const {
        const Vec3 s = camera->WorldToScreenPoint(p, float(kWidth), float(kHeight));
        return Vec2(s.x, s.y);
    }
    static Color32 At(const GlImage& image, Vec2 p) { return image.At(int(p.x), int(p.y)); }

    // A light shining the way the camera looks: the balls' faces toward us are lit.
    void Sun() {
        auto& light = world.CreateObject("Sun").AddComponent<Light>();
        light.transform().SetEulerAngles(Vec3(0.f));
    }
    void BlackBackground() {
        camera->clearFlags = CameraClear::SolidColor;
        camera->backgroundColor = Color::Black();
    }

    // A canvas whose reference resolution is the drawing size: one unit, one pixel.
    SceneObject& PixelCanvas() {
        auto& o = world.CreateObject("Canvas");
        o.AddComponent<Canvas>().referenceResolution = Vec2(float(kWidth), float(kHeight));
        o.AddComponent<RectTransform>();
        return o;
    }
    // A box of `size` pixels whose centre is at `centre` (screen pixels).
    static RectTransform& Box(SceneObject& parent, Vec2 centre, Vec2 size) {
        auto& rt = parent.CreateChild("box").AddComponent<RectTransform>();
        rt.SetAnchors(Vec2(0.f), Vec2(0.f));
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(centre);
        return rt;
    }

    static inline std::unique_ptr<Window> window_;
    static inline std::string openError_;
    GlImage last_;
};

// --- the scene ---------------------------------------------------------------

struct BallCase {
    const char* name;
    Vec3 position;
    Color color;
    Rgb expected;
};

const BallCase kBalls[] = {
    {"red", {0.f, 0.f, 5.f}, Color::Red(), {255, 0, 0}},
    {"blue", {-1.4f, -1.f, 6.f}, Color::Blue(), {0, 0, 255}},
    {"yellow", {1.4f, 1.2f, 7.f}, Color::Yellow(), {255, 255, 0}},
};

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

// --- UI ------------------------------------------------------------------------

TEST_F(GlRenderTest, LabelDrawsGlyphsInsideItsBoxInItsRunsColours) {
    ASSERT_TRUE(window_->renderer().hasFont()) << "DejaVuSans-Bold.ttf is needed for text";
    BlackBackground();
    auto& canvas = PixelCanvas();
    const UiRect box{{35.f, 300.f}, {235.f, 380.f}};
    auto& label = Box(canvas, box.center(), box.size()).gameObject().AddComponent<Text>();
    label.text = "<color=#00FF00>GO</color> GO";
    label.fontSize = 48.f;
    const GlImage image = Draw();

    int green = 0, white = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Color32 c = image.At(x, y);
            if (c.r < 40 && c.g < 40 && c.b < 40) continue;
            if (!box.Contains(Vec2(float(x), float(y)))) {
                ++outside;
                continue;
            }
            if (c.g > 200 && c.r < 60 && c.b < 60) {
                ++green;
                EXPECT_LT(float(x), box.center().x) << "green in the second word";
            }
            if (c.r > 200 && c.g > 200 && c.b > 200) {
                ++white;
                EXPECT_GT(float(x), box.center().x) << "white in the first word";
            }
        }
    EXPECT_GT(green, 150);
    EXPECT_GT(white, 150);
    EXPECT_EQ(outside, 0);
}

struct ShapeCase {
    const char* name;
    std::function<void(Image&)> style;
    Vec2 size;
    std::vector<Vec2> painted;        // offsets from the box centre that show the colour
    std::vector<Vec2> clear;          // offsets that show the background
    std::vector<Vec2> accented = {};  // offsets that show the sprite's accent colour
};

// The accent (cyan) times the image's colour (magenta) reads blue.
void Accent(Image& i) {
    i.sprite.accentColor = {0.f, 1.f, 1.f, 1.f};
}

// A shape as a game registers one: its own distance (a diamond) and colours
// (the accent on its left half).
const UiShapeStyle kDiamond{.name = "TestDiamond",
                            .glsl =
                                "float ShapeDistance(vec2 p, vec2 h, float radius, float l2,\n"
                                "                    inout vec4 color) {\n"
                                "    if (p.x < 0.0) color = v_accent;\n"
                                "    return abs(p.x) + abs(p.y) - radius;\n"
                                "}\n"};

const ShapeCase kShapes[] = {
    {"rounded rect",
     [](Image& i) { i.SetShape(ImageShape::RoundedRect), i.sprite.cornerRadius = 40.f; },
     {200.f, 120.f},
     {{0.f, 0.f}, {-97.f, 0.f}, {0.f, 57.f}},
     {{-98.f, 58.f}, {96.f, -56.f}}},
    {"circle in a wide box stays round",
     [](Image& i) { i.SetShape(ImageShape::Circle); },
     {240.f, 120.f},
     {{0.f, 0.f}, {-55.f, 0.f}, {0.f, 55.f}},
     {{-70.f, 0.f}, {100.f, 0.f}}},
    {"ring",
     [](Image& i) { i.SetShape(ImageShape::Ring), i.sprite.thickness = 0.25f; },
     {120.f, 120.f},
     {{-54.f, 0.f}, {0.f, 54.f}},
     {{0.f, 0.f}, {-30.f, 0.f}}},
    {"star",
     [](Image& i) { i.SetShape(ImageShape::Star); },
     {120.f, 120.f},
     {{0.f, 0.f}, {0.f, 54.f}},
     {{35.f, 48.f}, {-35.f, 48.f}}},
    {"half filled from the left",
     [](Image& i) { i.fillMethod = FillMethod::Horizontal, i.SetFillAmount(0.5f); },
     {200.f, 60.f},
     {{-60.f, 0.f}, {-3.f, 0.f}},
     {{3.f, 0.f}, {60.f, 0.f}}},
    {"half filled from the right",
     [](Image& i) {
         i.fillMethod = FillMethod::Horizontal, i.fillOrigin = FillOrigin::Right,
         i.SetFillAmount(0.5f);
     },
     {200.f, 60.f},
     {{60.f, 0.f}},
     {{-60.f, 0.f}}},
    {"a quarter swept clockwise from the top",
     [](Image& i) {
         i.SetShape(ImageShape::Circle), i.fillMethod = FillMethod::Radial360,
                                         i.fillOrigin = FillOrigin::Top;
         i.SetFillAmount(0.25f);
     },
     {120.f, 120.f},
     {{30.f, 30.f}},
     {{-30.f, 30.f}, {30.f, -30.f}, {-30.f, -30.f}}},
    {"a registered shape draws by its own distance and colours",
     [](Image& i) { i.SetShape(UiShapeRegistry::Register(kDiamond)), Accent(i); },
     {120.f, 120.f},
     {{20.f, 0.f}, {0.f, 50.f}},
     {{45.f, 45.f}, {-45.f, -45.f}},
     {{-20.f, 0.f}}},
    {"icon in a wide box stays square",
     [](Image& i) { i.SetShape(ImageShape::Icon), i.sprite.iconName = "close"; },
     {240.f, 120.f},
     {{0.f, 0.f}, {-30.f, 30.f}},
     {{0.f, 45.f}, {100.f, 0.f}, {-70.f, 50.f}}},
};

TEST_F(GlRenderTest, ImageShapesAndFillsCoverTheirPixels) {
    BlackBackground();
    SceneObject* canvas = nullptr;
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        if (canvas) world.DestroyImmediate(*canvas);
        canvas = &PixelCanvas();
        const Vec2 centre(kWidth / 2.f, kHeight / 2.f);
        auto& image = Box(*canvas, centre, c.size).gameObject().AddComponent<Image>();
        image.SetColor({1.f, 0.f, 1.f, 1.f});
        c.style(image);
        const GlImage picture = Draw();
        for (Vec2 p : c.painted)
            EXPECT_TRUE(Near(Of(At(picture, centre + p)), {255, 0, 255}, 8))
                << "at " << p.x << ", " << p.y;
        for (Vec2 p : c.clear)
            EXPECT_TRUE(Near(Of(At(picture, centre + p)), {0, 0, 0}, 8))
                << "at " << p.x << ", " << p.y;
        for (Vec2 p : c.accented)
            EXPECT_TRUE(Near(Of(At(picture, centre + p)), {0, 0, 255}, 8))
                << "accent at " << p.x << ", " << p.y;
    }
}

TEST_F(GlRenderTest, ScrollViewClipsItsContent) {
    BlackBackground();
    auto& canvas = PixelCanvas();
    auto& view = Box(canvas, {135.f, 240.f}, {100.f, 100.f});
    view.gameObject().AddComponent<Image>().SetColor(Color::Clear());
    auto& content = view.gameObject().CreateChild("content").AddComponent<RectTransform>();
    content.SetSizeDelta({100.f, 400.f});
    content.gameObject().AddComponent<Image>().SetColor(Color::White());
    view.gameObject().AddComponent<ScrollView>().content = &content;

    const GlImage image = Draw();
    EXPECT_TRUE(Near(Of(image.At(135, 240)), {255, 255, 255}, 2));
    EXPECT_TRUE(Near(Of(image.At(135, 295)), {0, 0, 0}, 2)) << "content above the viewport";
    EXPECT_TRUE(Near(Of(image.At(135, 185)), {0, 0, 0}, 2)) << "content below the viewport";
}

TEST_F(GlRenderTest, UiScalesWithTheDrawingSize) {
    BlackBackground();
    auto& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>();
    // A badge hanging 100 reference units in from the top-right corner.
    auto& badge = canvas.CreateChild("badge").AddComponent<RectTransform>();
    badge.SetAnchors(Vec2(1.f), Vec2(1.f));
    badge.SetSizeDelta({120.f, 120.f});
    badge.SetAnchoredPosition({-100.f, -100.f});
    badge.gameObject().AddComponent<Image>().SetColor(Color::White());

    GlRenderer renderer(nullptr);
    for (Vec2 size : {Vec2(180.f, 320.f), Vec2(360.f, 640.f)}) {
        SCOPED_TRACE(size.x);
        world.Service<Input>().SetScreenSize(int(size.x), int(size.y));
        world.Step();
        GlRenderTarget target(int(size.x), int(size.y), false);
        target.Bind();
        renderer.Draw(world, int(size.x), int(size.y));
        const GlImage image = GlImage::ReadFramebuffer(int(size.x), int(size.y));
        const float scale =
            size.x / 1080.f;  // same aspect as the reference: width and height agree
        const Vec2 centre = size - Vec2(100.f * scale);
        EXPECT_TRUE(Near(Of(image.At(int(centre.x), int(centre.y))), {255, 255, 255}, 2));
        EXPECT_TRUE(Near(Of(image.At(int(centre.x - 70.f * scale), int(centre.y))), {0, 0, 0}, 2));
        EXPECT_TRUE(Near(Of(image.At(int(centre.x + 50.f * scale), int(centre.y - 50.f * scale))),
                         {255, 255, 255}, 2));
    }
}

TEST_F(GlRenderTest, MissingFontIsReportedAndImagesStillDraw) {
    BlackBackground();
    auto& canvas = PixelCanvas();
    auto& label = Box(canvas, {135.f, 100.f}, {200.f, 60.f}).gameObject().AddComponent<Text>();
    label.text = "Lost";
    Box(canvas, {135.f, 300.f}, {60.f, 60.f}).gameObject().AddComponent<Image>();

    LogCapture log;
    GlRendererOptions options;
    options.fontPath = "/nonexistent/NoSuchFont.ttf";
    GlRenderer renderer(nullptr, options);
    EXPECT_FALSE(renderer.hasFont());
    EXPECT_TRUE(log.Contains("/nonexistent/NoSuchFont.ttf", LogLevel::Error));
    GlRenderTarget target(kWidth, kHeight, false);
    target.Bind();
    renderer.Draw(world, kWidth, kHeight);
    const GlImage image = GlImage::ReadFramebuffer(kWidth, kHeight);
    EXPECT_TRUE(Near(Of(image.At(135, 300)), {255, 255, 255}, 2));
    EXPECT_EQ(renderer.stats().uiQuads, 1);
}

// --- window ----------------------------------------------------------------------

TEST_F(GlRenderTest, ScreenshotIsAPngOfTheFrame) {
    Sun();
    Ball({0.f, 0.f, 5.f}, Material::Create("Lit", Color::Red()));
    const auto folder =
        std::filesystem::temp_directory_path() / ("gl_render_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "shot.png").string();

    std::string error;
    ASSERT_TRUE(window_->SaveScreenshot(world, path, &error)) << error;
    int w = 0, h = 0, channels = 0;
    unsigned char* png = stbi_load(path.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    const GlImage frame = Draw();
    // PNG rows run top down; the ball's centre and the sky's top-left corner.
    for (Vec2 p : {Project({0.f, 0.f, 5.f}), Vec2(0.f, float(kHeight - 1))}) {
        const unsigned char* px =
            png + (size_t(kHeight - 1 - int(p.y)) * size_t(kWidth) + size_t(p.x)) * 3;
        EXPECT_TRUE(Near({px[0], px[1], px[2]}, Of(At(frame, p)), 0));
    }
    stbi_image_free(png);

    LogCapture log;
    const std::string bad = (folder / "missing" / "shot.png").string();
    EXPECT_FALSE(window_->SaveScreenshot(world, bad, &error));
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
    EXPECT_TRUE(log.Contains("does not exist", LogLevel::Error));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    std::filesystem::remove_all(folder);
}

TEST_F(GlRenderTest, BothOffscreenBackEndsDrawTheSamePicture) {
    if (std::string(window_->backendName()) != "glfw (hidden)")
        GTEST_SKIP() << "the suite already draws through " << window_->backendName()
                     << "; no second back end to compare";
    Sun();
    auto skin = Material::Create("Lit");
    for (const BallCase& c : kBalls) Ball(c.position, skin).material().SetColor(c.color);
    const GlImage glfw = Draw();

    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.visible = false;
    options.backend = WindowBackend::Egl;
    std::string error;
    GlImage egl;
    {
        auto surfaceless = Window::Open(options, &error);
        if (!surfaceless) GTEST_SKIP() << "no surfaceless EGL here: " << error;
        egl = surfaceless->Capture(world);
    }
    ASSERT_EQ(egl.pixels.size(), glfw.pixels.size());
    int differing = 0;
    for (size_t i = 0; i < egl.pixels.size(); ++i)
        if (!Near(Of(egl.pixels[i]), Of(glfw.pixels[i]), 1)) ++differing;
    EXPECT_EQ(differing, 0);
    // And the suite's window still draws after the other context came and went.
    EXPECT_TRUE(Near(Of(At(Draw(), Project(kBalls[0].position))), kBalls[0].expected, 12));
}

struct Quitter : Behaviour {
    static inline int quits = 0;
    void OnQuit() override { ++quits; }
};

TEST_F(GlRenderTest, ClosingTheWindowQuitsTheWorldAfterItsFrames) {
    WindowOptions options;
    options.width = 64;
    options.height = 64;
    options.visible = false;
    std::string error;
    auto window = Window::Open(options, &error);
    ASSERT_TRUE(window) << error;
    world.CreateObject("quitter").AddComponent<Quitter>();
    Quitter::quits = 0;

    EXPECT_TRUE(window->RunFrame(world));
    EXPECT_TRUE(window->RunFrame(world));
    EXPECT_EQ(world.time().frameCount, 2);
    EXPECT_EQ(Input::screenWidth(), 64) << "input follows the window's size";
    window->RequestClose();
    EXPECT_FALSE(window->RunFrame(world));
    EXPECT_TRUE(world.hasQuit());
    EXPECT_EQ(Quitter::quits, 1);
    EXPECT_EQ(world.time().frameCount, 2) << "no step after the close";
}

// Needs no GL: these are refused before any context is asked for.
TEST(WindowOpenTest, RefusesWhatCannotBeAWindow) {
    std::string error;
    WindowOptions tiny;
    tiny.width = 0;
    EXPECT_FALSE(Window::Open(tiny, &error));
    EXPECT_NE(error.find("at least 1"), std::string::npos) << error;
    WindowOptions shown;
    shown.backend = WindowBackend::Egl;
    EXPECT_FALSE(Window::Open(shown, &error));
    EXPECT_NE(error.find("hidden"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine

#endif  // CHROMA_HAVE_DEVICE
