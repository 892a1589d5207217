// Window: the desktop window the game plays in — a GL ES 2 context, the
// mouse and keyboard as the world's input, the frame loop, screenshots.
//
//     engine::WindowOptions options;                    // 540 x 960 portrait
//     std::string error;
//     auto window = engine::Window::Open(options, &error);
//     if (!window) { /* no display, no GL ES: say `error` and stop */ }
//     window->Run(world);                               // until closed
//
// Frames. RunFrame polls the window's events into the world's Input (so they
// show in the next Step), steps the world by the real time since the previous
// frame (capped at maxFrameSeconds, so a stall or a dragged window does not
// fast-forward the song), draws it and shows it. Closing the window calls
// world.Quit() once (the quit hooks run and saved data is written) and
// RunFrame returns false; so does a world that quit by itself.
//
// Input. The mouse is a touch: its left button goes down and up as pointer 0
// (Input::OnMouseButton), its movement follows; positions are framebuffer
// pixels flipped to the bottom-left origin (Input::FromTopLeft), so they match
// what is drawn on high-density screens too. Keys map onto engine::Key
// (others are dropped); losing focus lifts everything (Input::OnFocusLost).
// F11 toggles fullscreen. Input's screen size follows the framebuffer, so
// canvases keep their layout when the window is resized: it is set before
// each step and again right before each draw, so a frame is always laid out
// for the size it is drawn at. The mouse wheel goes to Input::OnScroll. Focus
// loss and minimising make Input::Focused() false (and lift every key and
// finger); regaining focus or restoring makes it true again.
//
// Hidden windows (visible = false) draw into an offscreen framebuffer of
// width x height, for screenshots, tests and benchmarks: a hidden GLFW window
// when a display is there, else Mesa's surfaceless EGL (no display at all).
//
// One thread: make, use and destroy a window on the thread that runs the game.
#pragma once

#include <memory>
#include <string>

#include "engine/render/gl_image.h"
#include "engine/render/gl_renderer.h"

namespace engine {

class World;

enum class WindowBackend {
    Auto,  // visible: GLFW; hidden: GLFW, else surfaceless EGL
    Glfw,  // a GLFW window (hidden when not visible)
    Egl,   // hidden only: surfaceless EGL, no display needed
};

struct WindowOptions {
    int width = 540;
    int height = 960;
    // The app's name as the window system shows it (AppIdentity::title).
    std::string title;
    bool resizable = true;
    bool fullscreen = false;
    // Waits for the display's refresh in every frame.
    bool vsync = true;
    bool visible = true;
    WindowBackend backend = WindowBackend::Auto;
    // The longest frame the world is stepped by.
    float maxFrameSeconds = 0.1f;
    GlRendererOptions renderer;
};

class Window {
  public:
    // Null, with the reason in `error`, when no window or GL ES 2 context can
    // be had (no display, no GL, a size below 1 pixel).
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error = nullptr);
    // Sets what the window libraries read from the environment (X's compose
    // table, which the game does not need). Call first thing in main, before
    // any thread starts: the environment is not safe to change beside them.
    static void PrepareProcess();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // One frame: events, a world step, a draw. False once the window closed
    // (or the world quit); the world has quit by then.
    bool RunFrame(World& world);
    // RunFrame until it returns false.
    void Run(World& world);
    // Draws the world as it is and shows it, without events or a step.
    void DrawFrame(World& world);
    // Draws the world now and reads the picture back (nothing is shown).
    GlImage Capture(World& world);
    // Capture written as a PNG. False (error set and logged) when it cannot be written.
    bool SaveScreenshot(World& world, const std::string& path, std::string* error = nullptr);

    // Asks the window to close: the next RunFrame quits the world and returns false.
    void RequestClose();
    bool closeRequested() const;
    void ToggleFullscreen();
    bool fullscreen() const;
    // A new drawing size: a hidden window's offscreen picture is remade at
    // it, a shown window asks the window system (ignored in fullscreen).
    void SetSize(int width, int height);

    // The drawing size in pixels.
    int width() const;
    int height() const;
    bool visible() const;
    // "glfw", "glfw (hidden)" or "egl (surfaceless)".
    const char* backendName() const;
    GlRenderer& renderer();

    struct Impl;

  private:
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
