// The game's own UI shapes drawn by the GL renderer and read back: each is
// probed where its parts lie (a coin's inner ring, a record's label and hole,
// a ball's lit face), so a shape that draws nothing, draws the box, or loses
// its accent colour fails. Drawing one needs no registration (its constant
// carries its style); the data-name side is in game_shapes_test.cpp.
#if CHROMA_HAVE_DEVICE

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gl_image.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/game_shapes.h"

namespace {

using engine::Color32;
using engine::Image;
using engine::SceneObject;
using engine::Vec2;
using GameUi::ImageShape;

constexpr int kSize = 200;

struct ShapeCase {
    const char* name;
    std::function<void(Image&)> style;
    std::vector<Vec2> painted;   // offsets from the centre in the image's colour (magenta)
    std::vector<Vec2> clear;     // offsets that show the black background
    std::vector<Vec2> accented;  // offsets in the accent (cyan) times magenta: blue
};

void Accent(Image& i) {
    i.sprite.accentColor = {0.f, 1.f, 1.f, 1.f};
}

const ShapeCase kShapes[] = {
    {"coin: a rim and an inner ring in the accent",
     [](Image& i) { i.SetShape(ImageShape::Coin), Accent(i); },
     {{0.f, 0.f}, {0.f, 55.f}},
     {{58.f, 58.f}},
     {{0.f, 44.f}, {-44.f, 0.f}}},
    {"disc: a label in the accent round a hole",
     [](Image& i) { i.SetShape(ImageShape::Disc), i.sprite.thickness = 0.35f, Accent(i); },
     {{0.f, 40.f}},
     {{0.f, 0.f}, {50.f, 50.f}},
     {{0.f, 12.f}, {12.f, 0.f}}},
};

bool Near(Color32 c, int r, int g, int b) {
    return std::abs(c.r - r) <= 8 && std::abs(c.g - g) <= 8 && std::abs(c.b - b) <= 8;
}

class GlGameShapes : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        engine::WindowOptions options;
        options.width = options.height = kSize;
        options.visible = false;
        window_ = engine::Window::Open(options, &openError_);
    }
    static void TearDownTestSuite() { window_.reset(); }

    void SetUp() override {
        if (!window_) GTEST_SKIP() << "no GL context here (" << openError_ << ")";
        world.Service<engine::Input>().SetScreenSize(kSize, kSize);
        auto& cam = world.CreateObject("Main Camera");
        cam.tag = engine::Camera::kMainCameraTag;
        auto& camera = cam.AddComponent<engine::Camera>();
        camera.clearFlags = engine::CameraClear::SolidColor;
        camera.backgroundColor = engine::Color::Black();
    }

    // A 120 x 120 image in the middle of a canvas of one unit a pixel.
    Image& Picture() {
        if (canvas_) world.DestroyImmediate(*canvas_);
        canvas_ = &world.CreateObject("Canvas");
        canvas_->AddComponent<engine::Canvas>().referenceResolution = Vec2(float(kSize));
        canvas_->AddComponent<engine::RectTransform>();
        auto& rt = canvas_->CreateChild("box").AddComponent<engine::RectTransform>();
        rt.SetAnchors(Vec2(0.f), Vec2(0.f));
        rt.SetSizeDelta({120.f, 120.f});
        rt.SetAnchoredPosition(Vec2(kSize / 2.f));
        auto& image = rt.gameObject().AddComponent<Image>();
        image.SetColor({1.f, 0.f, 1.f, 1.f});
        return image;
    }

    static Color32 At(const engine::GlImage& image, Vec2 offset) {
        return image.At(int(kSize / 2.f + offset.x), int(kSize / 2.f + offset.y));
    }

    static inline std::unique_ptr<engine::Window> window_;
    static inline std::string openError_;
    engine::World world;
    SceneObject* canvas_ = nullptr;
};

TEST_F(GlGameShapes, EachShapeCoversItsPartsInItsColours) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        c.style(Picture());
        const engine::GlImage picture = window_->Capture(world);
        for (Vec2 p : c.painted)
            EXPECT_TRUE(Near(At(picture, p), 255, 0, 255)) << "painted at " << p.x << ", " << p.y;
        for (Vec2 p : c.clear)
            EXPECT_TRUE(Near(At(picture, p), 0, 0, 0)) << "clear at " << p.x << ", " << p.y;
        for (Vec2 p : c.accented)
            EXPECT_TRUE(Near(At(picture, p), 0, 0, 255)) << "accent at " << p.x << ", " << p.y;
    }
}

// A ball is lit from above: its upper face brighter than its lower, its
// corners of the box clear, and a pattern lays the accent over part of it.
TEST_F(GlGameShapes, SphereIsALitBallAndCarriesItsPattern) {
    Image& ball = Picture();
    ball.SetShape(ImageShape::Sphere);
    const engine::GlImage plain = window_->Capture(world);
    const Color32 upper = At(plain, {-15.f, 30.f}), lower = At(plain, {15.f, -40.f});
    EXPECT_GT(upper.r, lower.r);
    EXPECT_TRUE(Near(At(plain, {58.f, 58.f}), 0, 0, 0));
    EXPECT_GT(At(plain, {0.f, 0.f}).r, 60);

    Image& banded = Picture();
    banded.SetShape(ImageShape::Sphere);
    banded.SetColor(engine::Color::White());  // the image's colour tints the accent too
    banded.sprite.color = {1.f, 0.f, 1.f, 1.f};
    banded.sprite.pattern = engine::SpritePattern::Stripes;
    banded.sprite.accentColor = {0.f, 1.f, 0.f, 1.f};
    const engine::GlImage striped = window_->Capture(world);
    int green = 0;
    for (int x = -50; x <= 50; x += 5) green += At(striped, {float(x), 0.f}).g > 40 ? 1 : 0;
    EXPECT_GT(green, 2) << "the stripes show the accent";
    EXPECT_LT(green, 21) << "and leave the ball's own colour between them";
}

}  // namespace

#endif  // CHROMA_HAVE_DEVICE
