// The window's own duties: a screenshot is a PNG of the frame, both offscreen
// back ends draw the same picture, closing the window quits the world, and a
// window that cannot be is refused with the reason. The fixture is
// gl_test_fixture.h.
#if CHROMA_HAVE_DEVICE

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "engine/core/log.h"
#include "engine/render/gl_render_target.h"
#include "engine/render/gl_renderer.h"
#include "engine/ui/image.h"
#include "gl_test_fixture.h"

namespace engine {
namespace {

// Exercises a window through capture, screenshots, the frame loop and closing, and checks the
// pixels, files, log lines and counters that come out. The screenshot and back end tests start
// from the suite's window; the closing test opens its own, since closing the shared one would
// affect later tests. The refusal test stands outside the fixture, so it runs even where no window
// can be opened.
class GlWindowTest : public GlRenderTest {};

// --- window ----------------------------------------------------------------------

TEST_F(GlWindowTest, ScreenshotIsAPngOfTheFrame) {
    Sun();
    Ball({0.f, 0.f, 5.f}, Material::Create("Lit", Color::Red()));
    // The process id keeps test processes running side by side out of each other's folders.
    const auto folder =
        std::filesystem::temp_directory_path() / ("gl_render_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "shot.png").string();

    std::string error;
    ASSERT_TRUE(window_->SaveScreenshot(world, path, &error)) << error;
    int w = 0, h = 0, channels = 0;
    // Asks for 3 channels whatever the file holds, which the stride of 3 below relies on.
    unsigned char* png = stbi_load(path.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // The world has not changed since the screenshot, so the probed pixels must match exactly,
    // with tolerance 0.
    const GlImage frame = Draw();
    // PNG rows run top down; the ball's centre and the sky's top-left corner.
    for (Vec2 p : {Project({0.f, 0.f, 5.f}), Vec2(0.f, float(kHeight - 1))}) {
        // Image rows count from the bottom, PNG rows from the top: y = 479 becomes row 0, so the
        // sky probe reads the first pixel.
        const unsigned char* px =
            png + (size_t(kHeight - 1 - int(p.y)) * size_t(kWidth) + size_t(p.x)) * 3;
        EXPECT_TRUE(Near({px[0], px[1], px[2]}, Of(At(frame, p)), 0));
    }
    stbi_image_free(png);

    LogCapture log;
    // The folder "missing" is left uncreated on purpose; saving must fail without making it.
    const std::string bad = (folder / "missing" / "shot.png").string();
    EXPECT_FALSE(window_->SaveScreenshot(world, bad, &error));
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
    EXPECT_TRUE(log.Contains("does not exist", LogLevel::Error));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    std::filesystem::remove_all(folder);
}

TEST_F(GlWindowTest, BothOffscreenBackEndsDrawTheSamePicture) {
    // The comparison needs the suite on GLFW; otherwise it would hold EGL against itself.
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
        // The inner scope closes this window before the pictures are compared, so the final draw
        // shows the suite's context still works.
        auto surfaceless = Window::Open(options, &error);
        if (!surfaceless) GTEST_SKIP() << "no surfaceless EGL here: " << error;
        egl = surfaceless->Capture(world);
    }
    // The loop indexes both pictures by one size, so a mismatch has to stop the test here.
    ASSERT_EQ(egl.pixels.size(), glfw.pixels.size());
    // Counted, because 270 * 480 = 129600 separate expectations would flood the output.
    int differing = 0;
    for (size_t i = 0; i < egl.pixels.size(); ++i)
        if (!Near(Of(egl.pixels[i]), Of(glfw.pixels[i]), 1)) ++differing;
    EXPECT_EQ(differing, 0);
    // And the suite's window still draws after the other context came and went.
    EXPECT_TRUE(Near(Of(At(Draw(), Project(kBalls[0].position))), kBalls[0].expected, 12));
}

// The count is static so that it can be read without holding on to the component; it therefore
// outlives a run and is reset before use.
struct Quitter : Behaviour {
    static inline int quits = 0;
    void OnQuit() override { ++quits; }
};

TEST_F(GlWindowTest, ClosingTheWindowQuitsTheWorldAfterItsFrames) {
    WindowOptions options;
    // Differs from the fixture's 270 by 480, so the width check below proves that Input was
    // updated.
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
    // This call does the quitting: it returns false, OnQuit has run once, and the frame count
    // stays at 2.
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
    // Leaves `visible` at its default, which the EGL back end refuses because it has no surface to
    // show.
    WindowOptions shown;
    shown.backend = WindowBackend::Egl;
    EXPECT_FALSE(Window::Open(shown, &error));
    EXPECT_NE(error.find("hidden"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine

#endif  // CHROMA_HAVE_DEVICE
