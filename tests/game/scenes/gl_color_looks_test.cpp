// Pictures of the run's own templates, drawn offscreen by the GL renderer:
// the colour symbols must tell the three ball colours apart for players who
// do not see them (the picture is put through a colour-vision-deficiency
// matrix before anything is measured), and a colour plane must show its
// colour at every distance, not a white sheet over the pale sky. Skips with a
// message where no GL context can be had.
#if CHROMA_HAVE_DEVICE

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/platform/window.h"
#include "engine/pool/object_pool.h"
#include "engine/render/camera.h"
#include "engine/render/gl_image.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "game/run/change_color_plane.h"
#include "game/run/color_ball_controller.h"
#include "game/run/color_symbols.h"
#include "game/run/game_manager.h"
#include "game/scenes/run_palette.h"
#include "game/scenes/run_templates.h"

namespace {

using engine::Color32;
using engine::Vec2;
using engine::Vec3;

constexpr int kWidth = 270;
constexpr int kHeight = 480;

// Colour-vision deficiency as a 3 x 3 matrix on linear RGB (full severity).
using Matrix = std::array<std::array<float, 3>, 3>;
constexpr Matrix kNormal{{{1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}}};
constexpr Matrix kDeuteranopia{{{0.367322f, 0.860646f, -0.227968f},
                                {0.280085f, 0.672501f, 0.047413f},
                                {-0.011820f, 0.042940f, 0.968881f}}};
constexpr Matrix kTritanopia{{{1.255528f, -0.076749f, -0.178779f},
                              {-0.078411f, 0.930809f, 0.147602f},
                              {0.004733f, 0.691367f, 0.303900f}}};

float Linear(uint8_t c) {
    const float v = float(c) / 255.f;
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

// The relative luminance a viewer with `vision` sees at a pixel.
float SeenLuminance(Color32 c, const Matrix& vision) {
    const float rgb[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
    float seen[3];
    for (int i = 0; i < 3; ++i)
        seen[i] = std::clamp(vision[i][0] * rgb[0] + vision[i][1] * rgb[1] + vision[i][2] * rgb[2],
                             0.f, 1.f);
    return 0.2126f * seen[0] + 0.7152f * seen[1] + 0.0722f * seen[2];
}

class GlColorLooksTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        engine::WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.visible = false;
        window_ = engine::Window::Open(options, &openError_);
    }
    static void TearDownTestSuite() { window_.reset(); }

    void SetUp() override {
        if (!window_)
            GTEST_SKIP() << "no GL context here (" << openError_
                         << "); run under Xvfb with DISPLAY set";
        world.Service<engine::Input>().SetScreenSize(kWidth, kHeight);
        // The run's palette and sky, a sun, and a camera where the run's sits
        // behind the ball: raised and looking down the road 24 degrees.
        manager = &world.CreateObject("GameManager").AddComponent<GameManager>();
        palette.ApplyTo(*manager);
        engine::RenderSettings& settings = world.Service<engine::RenderSettings>();
        if (engine::MaterialPtr sky = engine::Resources::Load<engine::Material>("Sky"))
            settings.skybox = sky->Clone();
        settings.DynamicGIUpdate();
        settings.fog = true;
        settings.fogStartDistance = 60.f;
        settings.fogEndDistance = 170.f;
        auto& sun = world.CreateObject("Sun").AddComponent<engine::Light>();
        sun.transform().SetEulerAngles(Vec3(50.f, 30.f, 0.f));
        engine::SceneObject& cam = world.CreateObject("Main Camera");
        cam.tag = engine::Camera::kMainCameraTag;
        camera = &cam.AddComponent<engine::Camera>();
        cam.transform().SetPosition(Vec3(0.f, 3.2f, -5.5f));
        cam.transform().SetEulerAngles(Vec3(24.f, 0.f, 0.f));
    }

    engine::GlImage Draw() {
        world.Step();
        return window_->Capture(world);
    }
    Vec2 Project(Vec3 p) const {
        const Vec3 s = camera->WorldToScreenPoint(p, float(kWidth), float(kHeight));
        return Vec2(s.x, s.y);
    }

    static inline std::unique_ptr<engine::Window> window_;
    static inline std::string openError_;
    engine::World world;
    RunPalette palette = RunPalette::Builtin();
    GameManager* manager = nullptr;
    engine::Camera* camera = nullptr;
};

// --- symbols -------------------------------------------------------------------

constexpr int kGrid = 28;
using Mask = std::array<bool, kGrid * kGrid>;

struct BallPicture {
    Mask symbol{};
    int symbolPixels = 0;
    float bodyLuminance = 0.f;    // mean over the ball's pixels outside the symbol
    float symbolLuminance = 0.f;  // mean over the symbol's
};

// The ball's disc on a grid centred on its projected centre, each cell a
// symbol pixel when it is far darker than the ball's own colour.
BallPicture Measure(const engine::GlImage& image, Vec2 centre, float radius, const Matrix& vision) {
    BallPicture p;
    float body = 0.f, mark = 0.f;
    int bodyCount = 0;
    for (int gy = 0; gy < kGrid; ++gy)
        for (int gx = 0; gx < kGrid; ++gx) {
            const Vec2 u((float(gx) + 0.5f) / kGrid * 2.f - 1.f,
                         (float(gy) + 0.5f) / kGrid * 2.f - 1.f);
            if (glm::dot(u, u) > 0.85f) continue;
            const Vec2 at = centre + u * radius;
            const float l = SeenLuminance(image.At(int(at.x), int(at.y)), vision);
            const bool dark = l < 0.05f;
            p.symbol[size_t(gy * kGrid + gx)] = dark;
            if (dark) {
                ++p.symbolPixels;
                mark += l;
            } else {
                ++bodyCount;
                body += l;
            }
        }
    p.bodyLuminance = bodyCount ? body / float(bodyCount) : 0.f;
    p.symbolLuminance = p.symbolPixels ? mark / float(p.symbolPixels) : 0.f;
    return p;
}

float Overlap(const Mask& a, const Mask& b) {
    int both = 0, either = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either ? float(both) / float(either) : 0.f;
}

TEST_F(GlColorLooksTest, TheThreeSymbolsStayDistinctUnderColourBlindness) {
    ColorSymbols::Install(world);
    // A ball group from the run's own template, set out and painted as its
    // spawner does.
    const RunTemplates& templates = RunTemplates::Of(world);
    engine::SceneObject& group = world.Service<engine::ObjectPool>().Take(
        templates.ballGroup, Vec3(0.f, 0.f, 3.f), engine::Quat(1.f, 0.f, 0.f, 0.f));
    ColorBallController& balls = *group.GetComponent<ColorBallController>();
    const engine::Color32 colours[3] = {palette.red, palette.blue, palette.yellow};
    const engine::Ref<engine::MeshRenderer>* rends[3] = {&balls.rend1, &balls.rend2, &balls.rend3};
    const engine::Ref<engine::SceneObject>* objects[3] = {&balls.red, &balls.blue, &balls.yellow};
    const Vec3 at[3] = {Vec3(-2.4f, 0.5f, 0.f), Vec3(0.f, 0.5f, 0.f), Vec3(2.4f, 0.5f, 0.f)};
    for (int i = 0; i < 3; ++i) {
        (*objects[i])->transform().SetLocalPosition(at[i]);
        (*rends[i])->material().SetColor(engine::ToColor(colours[i]));
    }
    const engine::GlImage image = Draw();

    struct Vision {
        const char* name;
        const Matrix& matrix;
    };
    for (const Vision& v : {Vision{"normal", kNormal}, Vision{"deuteranopia", kDeuteranopia},
                            Vision{"tritanopia", kTritanopia}}) {
        SCOPED_TRACE(v.name);
        BallPicture pictures[3];
        for (int i = 0; i < 3; ++i) {
            const Vec3 centre = (*objects[i])->transform().position();
            const Vec2 c = Project(centre);
            const float radius = glm::length(Project(centre + Vec3(0.5f, 0.f, 0.f)) - c);
            ASSERT_GT(radius, 10.f) << "the balls are too small in the picture to measure";
            pictures[i] = Measure(image, c, radius, v.matrix);
            SCOPED_TRACE(ColorSymbols::kColourNames[i]);
            // A symbol a good share of the ball, standing well off its body.
            EXPECT_GT(pictures[i].symbolPixels, kGrid * kGrid / 20);
            EXPECT_GT(pictures[i].bodyLuminance, 4.f * pictures[i].symbolLuminance + 0.05f);
        }
        // Three different shapes: no two masks cover mostly the same cells.
        for (int a = 0; a < 3; ++a)
            for (int b = a + 1; b < 3; ++b)
                EXPECT_LT(Overlap(pictures[a].symbol, pictures[b].symbol), 0.5f)
                    << ColorSymbols::kColourNames[a] << " and " << ColorSymbols::kColourNames[b];
        // The ring is open in the middle, the bar and the triangle are not.
        const size_t middle = size_t(kGrid / 2 * kGrid + kGrid / 2);
        EXPECT_TRUE(pictures[0].symbol[middle]);
        EXPECT_FALSE(pictures[1].symbol[middle]);
        EXPECT_TRUE(pictures[2].symbol[middle]);
    }

    // Turned off in the settings, the next run's balls show no symbol.
    ColorSymbols::SetOn(world.store(), false);
    ColorSymbols::Install(world);
    const engine::GlImage plain = Draw();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(ColorSymbols::kColourNames[i]);
        const Vec3 centre = (*objects[i])->transform().position();
        const Vec2 c = Project(centre);
        const float radius = glm::length(Project(centre + Vec3(0.5f, 0.f, 0.f)) - c);
        EXPECT_EQ(Measure(plain, c, radius, kNormal).symbolPixels, 0);
    }
}

// --- colour planes -------------------------------------------------------------

struct PlaneCase {
    const char* name;
    ChangeColorPlane::Colour colour;
    float distance;
};

class GlColorPlaneTest : public GlColorLooksTest,
                         public ::testing::WithParamInterface<PlaneCase> {};

TEST_P(GlColorPlaneTest, APlaneShowsItsColourNearAndFar) {
    const PlaneCase& c = GetParam();
    engine::SceneObject& root = world.Instantiate(*RunTemplates::Of(world).colorPlane);
    root.transform().SetPosition(Vec3(0.f, 0.f, c.distance));
    root.GetComponent<ChangeColorPlane>()->ColourChange = c.colour;
    world.Step();  // the plane paints itself on its first frame
    const engine::GlImage image = Draw();
    // Beside the symbol, high on the sheet, where the sky is behind it.
    const Vec2 probe = Project(Vec3(-3.2f, 3.4f, c.distance));
    const Color32 seen = image.At(int(probe.x), int(probe.y));
    const Color32 own = c.colour == ChangeColorPlane::Colour::Red    ? palette.red
                        : c.colour == ChangeColorPlane::Colour::Blue ? palette.blue
                                                                     : palette.yellow;
    const Color32 sky = image.At(kWidth / 2, kHeight - 2);
    SCOPED_TRACE(::testing::Message()
                 << "seen (" << int(seen.r) << ", " << int(seen.g) << ", " << int(seen.b)
                 << "), sky (" << int(sky.r) << ", " << int(sky.g) << ", " << int(sky.b) << ")");
    // Not a white sheet: the channel the plane's colour lacks most stays low.
    const int ownLow = std::min({int(own.r), int(own.g), int(own.b)});
    const int seenLowChannel = ownLow == own.r ? seen.r : ownLow == own.g ? seen.g : seen.b;
    EXPECT_LT(seenLowChannel, 200);
    // And it leans the way its colour leans: its strongest channel beats the weakest.
    const int ownHigh = std::max({int(own.r), int(own.g), int(own.b)});
    const int seenHighChannel = ownHigh == own.r ? seen.r : ownHigh == own.g ? seen.g : seen.b;
    EXPECT_GT(seenHighChannel, seenLowChannel + 40);
}

INSTANTIATE_TEST_SUITE_P(
    NearAndFar, GlColorPlaneTest,
    ::testing::Values(PlaneCase{"BlueNear", ChangeColorPlane::Colour::Blue, 10.f},
                      PlaneCase{"BlueFar", ChangeColorPlane::Colour::Blue, 55.f},
                      PlaneCase{"RedFar", ChangeColorPlane::Colour::Red, 55.f},
                      PlaneCase{"YellowFar", ChangeColorPlane::Colour::Yellow, 55.f}),
    [](const ::testing::TestParamInfo<PlaneCase>& info) { return std::string(info.param.name); });

}  // namespace

#endif  // CHROMA_HAVE_DEVICE
