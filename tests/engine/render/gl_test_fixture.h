// The GL tests' fixture: one hidden window per suite (a hidden GLFW window
// under a display, else Mesa's surfaceless EGL) drawing a small world
// offscreen and reading it back; where neither exists the suite skips and
// says why. Set CHROMA_TEST_SHOTS to a folder to keep each test's last
// picture as a PNG. Included by the gl_*_test.cpp files of this folder only
// (each gets its own copy: one window per executable's suite).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "engine/render/gl_image.h"
#include "engine/render/light.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "render_test_kit.h"

namespace engine {
namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;

struct Rgb {
    int r, g, b;
};

[[maybe_unused]] Rgb Of(Color32 c) {
    return {c.r, c.g, c.b};
}
[[maybe_unused]] Rgb Of(Color c) {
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

// Three balls in the ball colours at different depths and sides.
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

}  // namespace
}  // namespace engine
