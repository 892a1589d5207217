// The desktop window on GLFW. Needs: GLFW 3.3 (an OpenGL ES 2.0 context), the
// GL renderer, the world's Input service. GLFW is one per process: the first
// window initialises it and the last one terminates it. GLFW reports errors
// through a callback; the latest message is kept so that Open can say why it
// failed. Impl holds the window, its context (a GLFW one, or surfaceless EGL
// for a hidden window with no display), the offscreen target of a hidden
// window and what the window system last said; GLFW's input callbacks find it
// through the window's user pointer and forward into the polling world's Input.
// One piece: the Impl, its GLFW callbacks and the Window methods share the one
// private struct and GLFW's process-wide state; split, the struct would become
// a header that only this file could use.
#include "engine/platform/window.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <future>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/gl_caps.h"
#include "engine/render/gl_offscreen_context.h"
#include "engine/render/gl_render_target.h"
#include "engine/render/gl_ui_atlas.h"

namespace engine {
namespace {

int gGlfwUsers = 0;
std::string gGlfwError;

void OnGlfwError(int code, const char* description) {
    gGlfwError = std::string(description ? description : "unknown error") + " (GLFW error " +
                 std::to_string(code) + ")";
}

bool AcquireGlfw(std::string& why) {
    if (gGlfwUsers > 0) {
        ++gGlfwUsers;
        return true;
    }
    glfwSetErrorCallback(OnGlfwError);
    gGlfwError.clear();
    if (!glfwInit()) {
        why =
            "GLFW cannot start: " + (gGlfwError.empty() ? std::string("no display?") : gGlfwError);
        return false;
    }
    ++gGlfwUsers;
    return true;
}

void ReleaseGlfw() {
    if (gGlfwUsers > 0 && --gGlfwUsers == 0) glfwTerminate();
}

GlProc GlfwLoader(const char* name) {
    return glfwGetProcAddress(name);
}

std::optional<Key> MapKey(int key) {
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return Key(int(Key::A) + (key - GLFW_KEY_A));
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9) return Key(int(Key::Digit0) + (key - GLFW_KEY_0));
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F12) return Key(int(Key::F1) + (key - GLFW_KEY_F1));
    switch (key) {
        case GLFW_KEY_LEFT:
            return Key::Left;
        case GLFW_KEY_RIGHT:
            return Key::Right;
        case GLFW_KEY_UP:
            return Key::Up;
        case GLFW_KEY_DOWN:
            return Key::Down;
        case GLFW_KEY_SPACE:
            return Key::Space;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER:
            return Key::Enter;
        case GLFW_KEY_ESCAPE:
            return Key::Escape;
        case GLFW_KEY_TAB:
            return Key::Tab;
        case GLFW_KEY_BACKSPACE:
            return Key::Backspace;
        case GLFW_KEY_LEFT_SHIFT:
            return Key::LeftShift;
        case GLFW_KEY_RIGHT_SHIFT:
            return Key::RightShift;
        case GLFW_KEY_LEFT_CONTROL:
            return Key::LeftControl;
        case GLFW_KEY_RIGHT_CONTROL:
            return Key::RightControl;
        case GLFW_KEY_LEFT_ALT:
            return Key::LeftAlt;
        case GLFW_KEY_RIGHT_ALT:
            return Key::RightAlt;
        default:
            return std::nullopt;
    }
}

}  // namespace

struct Window::Impl {
    WindowOptions options;
    GLFWwindow* glfw = nullptr;
    bool ownsGlfw = false;
    std::unique_ptr<GlOffscreenContext> egl;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<GlRenderTarget> target;  // hidden windows draw here
    const char* backend = "";
    // The world whose Input receives the events being polled (only during a poll).
    World* polling = nullptr;
    std::optional<std::chrono::steady_clock::time_point> lastFrame;
    bool closeRequested = false;
    bool fullscreen = false;
    // What the window system last said; Input hears both as one Focused().
    bool hasFocus = true;
    bool iconified = false;
    // The size of the last picture drawn.
    int drawnWidth = 0, drawnHeight = 0;
    int windowedX = 0, windowedY = 0, windowedWidth = 0, windowedHeight = 0;

    ~Impl() {
        MakeCurrent();
        // GL objects go while their context is still there.
        renderer.reset();
        target.reset();
        if (glfw) glfwDestroyWindow(glfw);
        egl.reset();
        if (ownsGlfw) ReleaseGlfw();
    }

    // One window-system API may be current at a time: leave the other one first.
    void MakeCurrent() {
        if (glfw) {
            GlOffscreenContext::ReleaseCurrent();
            glfwMakeContextCurrent(glfw);
        }
        if (egl) {
            if (gGlfwUsers > 0) glfwMakeContextCurrent(nullptr);
            egl->MakeCurrent();
        }
    }

    int Width() const {
        if (target) return target->width();
        int w = 0, h = 0;
        glfwGetFramebufferSize(glfw, &w, &h);
        return w;
    }
    int Height() const {
        if (target) return target->height();
        int w = 0, h = 0;
        glfwGetFramebufferSize(glfw, &w, &h);
        return h;
    }

    Input* PollingInput() const { return polling ? &polling->Service<Input>() : nullptr; }

    // Cursor position (window units, top-left origin) in input coordinates.
    Vec2 ToInput(const Input& input, double x, double y) const {
        int windowW = 1, windowH = 1;
        glfwGetWindowSize(glfw, &windowW, &windowH);
        const float sx = float(Width()) / float(std::max(windowW, 1));
        const float sy = float(Height()) / float(std::max(windowH, 1));
        return input.FromTopLeft(Vec2(float(x) * sx, float(y) * sy));
    }

    void InstallCallbacks() {
        glfwSetWindowUserPointer(glfw, this);
        glfwSetCursorPosCallback(glfw, [](GLFWwindow* w, double x, double y) {
            auto* self = static_cast<Impl*>(glfwGetWindowUserPointer(w));
            if (Input* input = self->PollingInput())
                input->OnPointerMove(Input::kMousePointer, self->ToInput(*input, x, y));
        });
        glfwSetMouseButtonCallback(glfw, [](GLFWwindow* w, int button, int action, int) {
            auto* self = static_cast<Impl*>(glfwGetWindowUserPointer(w));
            Input* input = self->PollingInput();
            if (!input || button > GLFW_MOUSE_BUTTON_MIDDLE) return;
            if (button == GLFW_MOUSE_BUTTON_LEFT) {
                // The press lands where the cursor is now, even if it never moved.
                double x = 0.0, y = 0.0;
                glfwGetCursorPos(w, &x, &y);
                input->OnPointerMove(Input::kMousePointer, self->ToInput(*input, x, y));
            }
            const int engineButton = button == GLFW_MOUSE_BUTTON_LEFT    ? 0
                                     : button == GLFW_MOUSE_BUTTON_RIGHT ? 1
                                                                         : 2;
            input->OnMouseButton(engineButton, action == GLFW_PRESS);
        });
        glfwSetKeyCallback(glfw, [](GLFWwindow* w, int key, int, int action, int) {
            auto* self = static_cast<Impl*>(glfwGetWindowUserPointer(w));
            if (action == GLFW_REPEAT) return;
            if (key == GLFW_KEY_F11 && action == GLFW_PRESS) self->ToggleFullscreen();
            if (Input* input = self->PollingInput())
                if (auto mapped = MapKey(key)) input->OnKey(*mapped, action == GLFW_PRESS);
        });
        glfwSetScrollCallback(glfw, [](GLFWwindow* w, double x, double y) {
            auto* self = static_cast<Impl*>(glfwGetWindowUserPointer(w));
            if (Input* input = self->PollingInput()) input->OnScroll(Vec2(float(x), float(y)));
        });
        glfwSetWindowFocusCallback(glfw, [](GLFWwindow* w, int focused) {
            auto* self = static_cast<Impl*>(glfwGetWindowUserPointer(w));
            self->hasFocus = focused == GLFW_TRUE;
            Input* input = self->PollingInput();
            if (!input) return;
            if (!focused) input->OnFocusLost();
            input->SetFocused(self->hasFocus && !self->iconified);
        });
        glfwSetWindowIconifyCallback(glfw, [](GLFWwindow* w, int iconified) {
            auto* self = static_cast<Impl*>(glfwGetWindowUserPointer(w));
            self->iconified = iconified == GLFW_TRUE;
            Input* input = self->PollingInput();
            if (!input) return;
            if (self->iconified) input->OnFocusLost();
            input->SetFocused(self->hasFocus && !self->iconified);
        });
    }

    void ToggleFullscreen() {
        if (!glfw || target) return;
        if (!fullscreen) {
            GLFWmonitor* monitor = glfwGetPrimaryMonitor();
            const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
            if (!mode) {
                Log::Warning("Window: no monitor to go fullscreen on; staying in a window");
                return;
            }
            glfwGetWindowPos(glfw, &windowedX, &windowedY);
            glfwGetWindowSize(glfw, &windowedWidth, &windowedHeight);
            glfwSetWindowMonitor(glfw, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
            fullscreen = true;
        } else {
            glfwSetWindowMonitor(glfw, nullptr, windowedX, windowedY, windowedWidth, windowedHeight,
                                 GLFW_DONT_CARE);
            fullscreen = false;
        }
        glfwSwapInterval(options.vsync ? 1 : 0);
    }

    // Draws at the size the window has now, and lays the UI out for that same
    // size first: a resize that arrived since the step is drawn at its new
    // size, never as the old layout stretched or cut into the new frame.
    // False when there is nothing to draw into (minimised).
    bool Draw(World& world) {
        const int w = Width(), h = Height();
        if (w < 1 || h < 1) return false;
        if (Input* input = world.FindService<Input>()) input->SetScreenSize(w, h);
        MakeCurrent();
        if (target)
            target->Bind();
        else
            GlRenderTarget::BindDefault();
        renderer->Draw(world, w, h);
        drawnWidth = w, drawnHeight = h;
        return true;
    }

    void Resize(int w, int h) {
        if (target) {
            MakeCurrent();
            target = std::make_unique<GlRenderTarget>(w, h, GlCaps::Query(nullptr, false).depth24);
        } else if (glfw && !fullscreen) {
            glfwSetWindowSize(glfw, w, h);
        }
    }
};

void Window::PrepareProcess() {
#if defined(__linux__)
    // The game takes no typed text, yet GLFW opens X's input method, which
    // parses the locale's whole compose table: a good tenth of the start-up.
    // An empty table for this process skips that (a table chosen by the user
    // is kept).
    setenv("XCOMPOSEFILE", "/dev/null", 0);
#endif
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
    auto fail = [error](const std::string& why) -> std::unique_ptr<Window> {
        if (error) *error = why;
        return nullptr;
    };
    if (options.width < 1 || options.height < 1)
        return fail("a window of " + std::to_string(options.width) + " x " +
                    std::to_string(options.height) + " pixels: each side needs at least 1");
    if (options.visible && options.backend == WindowBackend::Egl)
        return fail("the surfaceless EGL back end has no screen: open it hidden (visible = false)");

    // The UI atlas bakes on the CPU while the window and its context are made
    // (each takes a good part of the start-up); the renderer then finds it baked.
    auto atlas = std::async(std::launch::async,
                            [path = options.renderer.fontPath] { return GlUiAtlas::Shared(path); });

    auto impl = std::make_unique<Impl>();
    impl->options = options;
    std::string why;
    GlProcLoader loader = nullptr;

    if (options.backend != WindowBackend::Egl) {
        if (AcquireGlfw(why)) {
            impl->ownsGlfw = true;
            glfwDefaultWindowHints();
            glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
            glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
            glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
            glfwWindowHint(GLFW_DEPTH_BITS, 24);
            glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
            glfwWindowHint(GLFW_RESIZABLE, options.resizable ? GLFW_TRUE : GLFW_FALSE);
            // A hidden window only lends its context: it draws into a target of the asked size.
            const int w = options.visible ? options.width : 16,
                      h = options.visible ? options.height : 16;
            gGlfwError.clear();
            impl->glfw = glfwCreateWindow(w, h, options.title.c_str(), nullptr, nullptr);
            if (!impl->glfw) {
                why = "GLFW cannot make a GL ES 2.0 window: " + gGlfwError;
            } else {
                GlOffscreenContext::ReleaseCurrent();
                glfwMakeContextCurrent(impl->glfw);
                glfwSwapInterval(options.vsync ? 1 : 0);
                loader = &GlfwLoader;
                impl->backend = options.visible ? "glfw" : "glfw (hidden)";
            }
        }
        if (!impl->glfw && impl->ownsGlfw) {
            ReleaseGlfw();
            impl->ownsGlfw = false;
        }
    }
    if (!loader && !options.visible && options.backend != WindowBackend::Glfw) {
        std::string eglWhy;
        if (gGlfwUsers > 0) glfwMakeContextCurrent(nullptr);
        impl->egl = GlOffscreenContext::Create(&eglWhy);
        if (impl->egl) {
            loader = GlOffscreenContext::loader();
            impl->backend = "egl (surfaceless)";
        } else {
            why = why.empty() ? eglWhy : why + "; " + eglWhy;
        }
    }
    if (!loader) return fail(why);

    const std::shared_ptr<const GlUiAtlas> baked = atlas.get();
    try {
        impl->renderer = std::make_unique<GlRenderer>(loader, options.renderer);
        if (!options.visible)
            impl->target = std::make_unique<GlRenderTarget>(options.width, options.height,
                                                            GlCaps::Query(nullptr, false).depth24);
    } catch (const Error& e) {
        return fail(e.what());
    }
    if (impl->glfw && options.visible) {
        impl->InstallCallbacks();
        if (options.fullscreen) impl->ToggleFullscreen();
    }
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window::~Window() = default;

bool Window::RunFrame(World& world) {
    Impl& m = *impl_;
    m.MakeCurrent();
    Input& input = world.Service<Input>();
    // Before the poll, so that FromTopLeft flips with this frame's height.
    if (const int w = m.Width(), h = m.Height(); w > 0 && h > 0) input.SetScreenSize(w, h);
    if (m.glfw) {
        m.polling = &world;
        glfwPollEvents();
        m.polling = nullptr;
        if (glfwWindowShouldClose(m.glfw)) m.closeRequested = true;
        // Events may have resized the window (F11): the frame steps and draws at the new size.
        if (const int w = m.Width(), h = m.Height(); w > 0 && h > 0) input.SetScreenSize(w, h);
    }
    if (m.closeRequested || world.hasQuit()) {
        world.Quit();
        return false;
    }
    const auto now = std::chrono::steady_clock::now();
    float seconds = world.options().frameSeconds;
    if (m.lastFrame) seconds = std::chrono::duration<float>(now - *m.lastFrame).count();
    m.lastFrame = now;
    world.StepMeasured(seconds, m.options.maxFrameSeconds);
    if (world.hasQuit()) return false;
    DrawFrame(world);
    return true;
}

void Window::Run(World& world) {
    while (RunFrame(world)) {
    }
}

void Window::DrawFrame(World& world) {
    Impl& m = *impl_;
    if (!m.Draw(world)) return;  // minimised
    if (m.glfw && !m.target) glfwSwapBuffers(m.glfw);
}

GlImage Window::Capture(World& world) {
    Impl& m = *impl_;
    if (!m.Draw(world)) return {};
    return GlImage::ReadFramebuffer(m.drawnWidth, m.drawnHeight);
}

void Window::SetSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Error("Window::SetSize(" + std::to_string(width) + ", " + std::to_string(height) +
                   ") refused: each side needs at least 1 pixel");
        return;
    }
    impl_->Resize(width, height);
}

bool Window::SaveScreenshot(World& world, const std::string& path, std::string* error) {
    return Capture(world).WritePng(path, error);
}

void Window::RequestClose() {
    impl_->closeRequested = true;
}
bool Window::closeRequested() const {
    return impl_->closeRequested;
}
void Window::ToggleFullscreen() {
    impl_->ToggleFullscreen();
}
bool Window::fullscreen() const {
    return impl_->fullscreen;
}
int Window::width() const {
    return impl_->Width();
}
int Window::height() const {
    return impl_->Height();
}
bool Window::visible() const {
    return impl_->options.visible;
}
const char* Window::backendName() const {
    return impl_->backend;
}
GlRenderer& Window::renderer() {
    return *impl_->renderer;
}

}  // namespace engine
