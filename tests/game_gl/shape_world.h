// ShapeWorld: a game world drawn through the real renderer into one hidden
// window, at a chosen screen shape, for the tests of the game's own screens.
//
// It opens the window once per suite and skips (with the reason) where no GL
// context can be had. Shoot captures the frame and, when CHROMA_TEST_SHOTS
// names a folder, keeps it there as "<what>_<w>x<h>.png". CheckLayout holds a
// screen's pieces inside the portrait column and apart from one another;
// CheckSides looks at the bands beside a column on a wide window.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../game/ui_probe.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/scenes/chart.h"
#include "game/scenes/game_build_list.h"
#include "game/scenes/run_services.h"
#include "game/scenes/template_kit.h"

namespace gltest {

using engine::UiRect;
using engine::Vec2;

struct Shape {
    const char* name;
    int width;
    int height;
};

// Who must not cover whom, and what must stay on the screen, per picture.
struct Layout {
    const char* canvas;
    std::vector<const char*> onScreen;
    std::vector<std::pair<const char*, const char*>> apart;
};

inline bool Near(engine::Color32 a, engine::Color32 b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

class ShapeWorld : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        engine::WindowOptions options;
        options.visible = false;
        window_ = engine::Window::Open(options, &openError_);
    }
    static void TearDownTestSuite() { window_.reset(); }

    void SetUp() override {
        if (!window_)
            GTEST_SKIP() << "no GL context here (" << openError_
                         << "); run under Xvfb with DISPLAY set";
        engine::Log::SetStderrLevel(engine::LogLevel::Warning);
        window_->SetSize(shape.width, shape.height);
        world = std::make_unique<engine::World>();
        world->Service<engine::Input>().SetScreenSize(shape.width, shape.height);
        charts = GameBuildList::Register(*world);
    }
    void TearDown() override {
        world.reset();
        engine::Log::SetStderrLevel(engine::LogLevel::Info);
    }

    engine::GlImage Shoot(const std::string& what) {
        engine::GlImage image = window_->Capture(*world);
        EXPECT_EQ(image.width, shape.width);
        EXPECT_EQ(image.height, shape.height);
        if (const char* folder = std::getenv("CHROMA_TEST_SHOTS"))
            image.WritePng(std::string(folder) + "/" + what + "_" + std::to_string(shape.width) +
                           "x" + std::to_string(shape.height) + ".png");
        return image;
    }

    engine::SceneObject* Find(const std::string& path) { return world->activeScene().Find(path); }
    UiRect RectOf(const std::string& path) { return UiProbe::RectOf(world->activeScene(), path); }
    UiRect Column() const {
        return engine::Canvas::ColumnOf(Vec2(float(shape.width), float(shape.height)),
                                        TemplateKit::kPortraitAspect);
    }

    // The pieces of `layout` stay in the column and apart from one another.
    void CheckLayout(const Layout& layout) {
        const UiRect column = Column();
        const std::string root = std::string(layout.canvas) + "/";
        for (const char* piece : layout.onScreen) {
            const UiRect r = RectOf(root + piece);
            EXPECT_FALSE(r.empty()) << piece << " has no size";
            // Half a pixel of rounding at the edge is not leaving the screen.
            EXPECT_GE(r.min.x, column.min.x - 0.5f) << piece << " leaves the column on the left";
            EXPECT_LE(r.max.x, column.max.x + 0.5f) << piece << " leaves the column on the right";
            EXPECT_GE(r.min.y, column.min.y - 0.5f) << piece << " leaves the screen at the bottom";
            EXPECT_LE(r.max.y, column.max.y + 0.5f) << piece << " leaves the screen at the top";
        }
        for (const auto& [a, b] : layout.apart)
            EXPECT_TRUE(RectOf(root + a).Intersect(RectOf(root + b)).empty())
                << a << " covers " << b;
    }

    // Beside a column the sides show one plain background: each side pixel
    // matches its mirror on the other side, and, for a flat backdrop, `flat`.
    void CheckSides(const engine::GlImage& image, const engine::Color32* flat) {
        const UiRect column = Column();
        if (column.min.x < 2.f) return;
        const int inset = int(column.min.x) / 2;
        for (int y = 10; y < shape.height; y += shape.height / 7) {
            const engine::Color32 left = image.At(inset, y);
            const engine::Color32 right = image.At(shape.width - 1 - inset, y);
            EXPECT_TRUE(Near(left, right)) << "the sides differ at y " << y;
            if (flat) {
                EXPECT_TRUE(Near(left, *flat)) << "the side at y " << y << " is not the background";
            }
        }
    }

    void LoadSong() {
        ASSERT_FALSE(charts.empty());
        std::optional<Chart> chart = Chart::LoadOrLog(charts.front());
        ASSERT_TRUE(chart);
        ChooseSong(*world, *chart, 0);
        ASSERT_TRUE(world->LoadSceneNow("1"));
    }

    static inline std::unique_ptr<engine::Window> window_;
    static inline std::string openError_;
    Shape shape{"phone", 360, 800};
    std::unique_ptr<engine::World> world;
    std::vector<std::string> charts;
};

}  // namespace gltest
