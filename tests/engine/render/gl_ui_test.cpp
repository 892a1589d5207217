// Pictures of the UI: labels, every engine shape and fill, a shape a game
// registers, clipping and scaling, drawn offscreen and probed pixel by pixel.
// The fixture is gl_test_fixture.h.
#if CHROMA_HAVE_DEVICE

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/gl_render_target.h"
#include "engine/render/gl_renderer.h"
#include "engine/ui/icon_registry.h"
#include "engine/ui/icon_sdf.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_shape.h"
#include "gl_test_fixture.h"

namespace engine {
namespace {

// Builds small UI trees, draws them offscreen and compares single pixels with the colours expected
// there. Most tests paint the background black, place boxes on a canvas where one unit is one
// pixel, call Draw and probe the returned image, with y growing upwards. Components must be set up
// before the draw, since the picture is a copy of that moment. Two tests use a GlRenderer and
// render target of their own, because they need other drawing sizes or another font path than the
// suite's window has.
class GlUiTest : public GlRenderTest {};

// --- UI ------------------------------------------------------------------------

TEST_F(GlUiTest, LabelDrawsGlyphsInsideItsBoxInItsRunsColours) {
    ASSERT_TRUE(window_->renderer().hasFont()) << "DejaVuSans-Bold.ttf is needed for text";
    BlackBackground();
    auto& canvas = PixelCanvas();
    // 200 by 80 pixels with its centre at x = 135. The two words are alike, so the space between
    // them falls on that centre and parts green from white.
    const UiRect box{{35.f, 300.f}, {235.f, 380.f}};
    auto& label = Box(canvas, box.center(), box.size()).gameObject().AddComponent<Text>();
    label.text = "<color=#00FF00>GO</color> GO";
    label.fontSize = 48.f;
    const GlImage image = Draw();

    int green = 0, white = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Color32 c = image.At(x, y);
            // Skips the background and the faintest glyph edges, so that a trace of smoothing does
            // not count as ink outside the box.
            if (c.r < 40 && c.g < 40 && c.b < 40) continue;
            if (!box.Contains(Vec2(float(x), float(y)))) {
                ++outside;
                continue;
            }
            // Only nearly full colours are counted; blended edge pixels fall into neither group.
            if (c.g > 200 && c.r < 60 && c.b < 60) {
                ++green;
                EXPECT_LT(float(x), box.center().x) << "green in the second word";
            }
            if (c.r > 200 && c.g > 200 && c.b > 200) {
                ++white;
                EXPECT_GT(float(x), box.center().x) << "white in the first word";
            }
        }
    // A floor well above a few stray pixels, yet loose enough not to depend on exact glyph shapes.
    EXPECT_GT(green, 150);
    EXPECT_GT(white, 150);
    EXPECT_EQ(outside, 0);
}

// One row of the shape table. The style is applied to a magenta image of the given size, then each
// offset is probed for magenta, black or the blue of the accent. Rows without an accent leave the
// last list out.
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
    // Channel by channel, (0, 1, 1) times (1, 0, 1) is (0, 0, 1), which cannot be mistaken for
    // plain magenta or the background.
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

// Probes sit close to each edge on both sides. The rounded rect's corner circle is centred 60
// right and 20 up with radius 40, so (-98, 58), mirrored, is about 54 away and cut off. The circle
// takes the shorter side, radius 60, so 70 to the left is background. Half of a 200 wide bar ends
// at the centre, which the offsets -3 and 3 pin down. The icon's (-70, 50) would be inside a
// stretched icon but lies outside a 120 pixel square.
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
         // The origin has to be named here: the row above names none and fills from the left.
         i.fillMethod = FillMethod::Horizontal, i.fillOrigin = FillOrigin::Right,
         i.SetFillAmount(0.5f);
     },
     {200.f, 60.f},
     {{60.f, 0.f}},
     {{-60.f, 0.f}}},
    {"a quarter swept clockwise from the top",
     [](Image& i) {
         // A quarter turn from twelve o'clock ends at three o'clock, so of the four diagonal
         // probes only the upper right one is painted. All four lie about 42 from the centre, well
         // inside the radius of 60, so the sweep alone decides.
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

TEST_F(GlUiTest, ImageShapesAndFillsCoverTheirPixels) {
    BlackBackground();
    SceneObject* canvas = nullptr;
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        // The previous row's canvas must be gone before this draw, or its shape could colour
        // points that have to be clear.
        if (canvas) world.DestroyImmediate(*canvas);
        canvas = &PixelCanvas();
        const Vec2 centre(kWidth / 2.f, kHeight / 2.f);
        auto& image = Box(*canvas, centre, c.size).gameObject().AddComponent<Image>();
        // Set before the style runs, so that a row could still choose another colour. Magenta has
        // no green, which makes the accent's multiplication visible.
        image.SetColor({1.f, 0.f, 1.f, 1.f});
        c.style(image);
        const GlImage picture = Draw();
        for (Vec2 p : c.painted)
            EXPECT_TRUE(Near(Of(At(picture, centre + p)), {255, 0, 255}, 8))
                << "at " << p.x << ", " << p.y;
        for (Vec2 p : c.clear)
            EXPECT_TRUE(Near(Of(At(picture, centre + p)), {0, 0, 0}, 8))
                << "at " << p.x << ", " << p.y;
        // For the diamond, (-20, 0) has negative x and takes the accent, while (20, 0) keeps the
        // image colour. Its clear corners have |x| + |y| = 90, its painted tip only 50, so they
        // fall on opposite sides of the edge.
        for (Vec2 p : c.accented)
            EXPECT_TRUE(Near(Of(At(picture, centre + p)), {0, 0, 255}, 8))
                << "accent at " << p.x << ", " << p.y;
    }
}

// The dot is centred and smaller than the fallback square, so a probe towards the corner tells the
// two apart.
float LateDot(Vec2 p) {
    return IconSdf::Circle(p, {0.f, 0.f}, 0.3f);
}

// An icon a game registers after the renderer baked its atlas (the window
// opens beside the game's start-up) shows from the next frame on; before, its
// name draws the fallback square.
TEST_F(GlUiTest, AnIconRegisteredAfterTheAtlasWasBakedShowsOnTheNextFrame) {
    BlackBackground();
    const Vec2 centre(kWidth / 2.f, kHeight / 2.f);
    auto& icon = Box(PixelCanvas(), centre, {120.f, 120.f}).gameObject().AddComponent<Image>();
    icon.SetShape(ImageShape::Icon);
    static int run = 0;  // a name of its own each run (the registry lasts the process)
    const std::string name = "testLateDot" + std::to_string(run++);
    icon.sprite.iconName = name;
    // Were the name already known, the first picture would show an icon instead of the fallback.
    ASSERT_EQ(IconRegistry::Find(name), nullptr);
    const GlImage before = Draw();
    // 30 right and 30 up of the centre, inside the 120 pixel box. The image keeps its default
    // white.
    EXPECT_TRUE(Near(Of(At(before, centre + Vec2(30.f))), {255, 255, 255}, 8)) << "the square";

    // Nothing on the image changes between the two draws, so the window's own renderer has to
    // notice the new name.
    IconRegistry::Register(name, LateDot);
    const GlImage after = Draw();
    EXPECT_TRUE(Near(Of(At(after, centre)), {255, 255, 255}, 8)) << "the dot";
    // This is the probe that decides: the centre is white for the square and the dot alike.
    EXPECT_TRUE(Near(Of(At(after, centre + Vec2(30.f))), {0, 0, 0}, 8)) << "no square";
}

TEST_F(GlUiTest, ScrollViewClipsItsContent) {
    BlackBackground();
    auto& canvas = PixelCanvas();
    // Covers y from 190 to 290, so the probes at 295 and 185 each lie 5 pixels beyond an edge.
    auto& view = Box(canvas, {135.f, 240.f}, {100.f, 100.f});
    // The viewport itself is invisible, so white can only come from the content.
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

TEST_F(GlUiTest, UiScalesWithTheDrawingSize) {
    BlackBackground();
    auto& canvas = world.CreateObject("Canvas");
    // Keeps the default reference resolution, unlike PixelCanvas, because the scaling is what is
    // tested.
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>();
    // A badge hanging 100 reference units in from the top-right corner.
    auto& badge = canvas.CreateChild("badge").AddComponent<RectTransform>();
    badge.SetAnchors(Vec2(1.f), Vec2(1.f));
    badge.SetSizeDelta({120.f, 120.f});
    badge.SetAnchoredPosition({-100.f, -100.f});
    badge.gameObject().AddComponent<Image>().SetColor(Color::White());

    // One renderer serves both sizes, so the second pass also shows that nothing of the first size
    // sticks.
    GlRenderer renderer(nullptr);
    for (Vec2 size : {Vec2(180.f, 320.f), Vec2(360.f, 640.f)}) {
        SCOPED_TRACE(size.x);
        // Input, the render target and the draw call must agree on the size, and Input is told
        // before the step.
        world.Service<Input>().SetScreenSize(int(size.x), int(size.y));
        world.Step();
        GlRenderTarget target(int(size.x), int(size.y), false);
        target.Bind();
        renderer.Draw(world, int(size.x), int(size.y));
        const GlImage image = GlImage::ReadFramebuffer(int(size.x), int(size.y));
        // 180 / 1080 is 1/6: the badge is 20 pixels wide and its centre about 16.7 from each edge.
        // At 360 everything doubles.
        const float scale =
            size.x / 1080.f;  // same aspect as the reference: width and height agree
        const Vec2 centre = size - Vec2(100.f * scale);
        EXPECT_TRUE(Near(Of(image.At(int(centre.x), int(centre.y))), {255, 255, 255}, 2));
        // The badge reaches 60 units from its centre, so 70 to the left is background and the next
        // probe, 50 right and 50 down, is still white.
        EXPECT_TRUE(Near(Of(image.At(int(centre.x - 70.f * scale), int(centre.y))), {0, 0, 0}, 2));
        EXPECT_TRUE(Near(Of(image.At(int(centre.x + 50.f * scale), int(centre.y - 50.f * scale))),
                         {255, 255, 255}, 2));
    }
}

TEST_F(GlUiTest, MissingFontIsReportedAndImagesStillDraw) {
    BlackBackground();
    auto& canvas = PixelCanvas();
    auto& label = Box(canvas, {135.f, 100.f}, {200.f, 60.f}).gameObject().AddComponent<Text>();
    label.text = "Lost";
    Box(canvas, {135.f, 300.f}, {60.f, 60.f}).gameObject().AddComponent<Image>();

    // Must exist before the renderer, whose constructor logs the missing font.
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
    // The image's quad alone: the label adds none without a font.
    EXPECT_EQ(renderer.stats().uiQuads, 1);
}

}  // namespace
}  // namespace engine

#endif  // CHROMA_HAVE_DEVICE
