// The browser's side of engine::Window: the page's canvas as the screen.
//
// Needs: Emscripten's html5.h (WebGL context, touch, mouse, key, focus and
// visibility events) and the GL renderer. The page (web/index.html) lays the
// canvas out in CSS pixels; the drawing buffer is the canvas's CSS size times
// devicePixelRatio, checked every frame, so the picture stays sharp on a
// phone's dense screen and follows rotation and resizing.
//
// Events arrive from the browser between frames, not inside a poll, and go
// straight into the world's Input (its feed may be called at any time; it
// sorts them into frames itself). Positions come in the viewport's CSS pixels
// and are taken relative to the canvas's corner (it is centred in a wide
// window; mouse moves are read from the whole page) and scaled to drawing pixels; each browser
// touch identifier gets the lowest free engine finger id from 1 (the mouse is 0). Touch handlers
// return true so that the browser neither scrolls nor sends the mouse events it would make up from
// a touch (which would press twice).
//
// The page going hidden (another tab, the phone locked) stops the world and
// its sound: frames still come in from the main loop but do not step, every
// Web Audio context is suspended, fingers and keys are lifted and the save is
// committed. Shown again, the sound resumes and the next frame steps one
// normal frame, not the time spent away.
//
// One piece: all of it is Window::Impl and the Window calls made on it. The
// browser's callbacks are lambdas handed the Impl, reading and writing the
// same canvas size, finger table and page state that the frame reads; taking
// the events elsewhere would mean sharing Impl between files. Only the key
// table stands alone, and it is short.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/web/browser.h"
#include "engine/platform/window.h"
#include "engine/render/gl_render_target.h"
#include "engine/store/store.h"

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";
// Fingers tracked at once; a further one is ignored until one lifts.
constexpr int kMaxFingers = 10;

// The canvas's top-left corner in the viewport's CSS pixels, where clientX/Y
// count from: the canvas is centred in a wide window, not at its corner.
// clang-format off
EM_JS(void, JsCanvasCorner, (double* corner), {
    const canvas = document.querySelector("canvas#canvas");
    const r = canvas ? canvas.getBoundingClientRect() : {left: 0, top: 0};
    HEAPF64[corner >> 3] = r.left;
    HEAPF64[(corner >> 3) + 1] = r.top;
});
// clang-format on

GlProc WebGlLoader(const char* name) {
    return reinterpret_cast<GlProc>(emscripten_webgl_get_proc_address(name));
}

std::optional<Key> MapKey(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return Key(int(Key::A) + (code[3] - 'A'));
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return Key(int(Key::Digit0) + (code[5] - '0'));
    if (code.size() >= 2 && code[0] == 'F' && code.size() <= 3) {
        int n = 0;
        for (char c : code.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 12) return Key(int(Key::F1) + n - 1);
        return std::nullopt;
    }
    struct Named {
        std::string_view code;
        Key key;
    };
    static constexpr Named kNamed[] = {
        {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right},
        {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down},
        {"Space", Key::Space},
        {"Enter", Key::Enter},
        {"NumpadEnter", Key::Enter},
        {"Escape", Key::Escape},
        {"Tab", Key::Tab},
        {"Backspace", Key::Backspace},
        {"ShiftLeft", Key::LeftShift},
        {"ShiftRight", Key::RightShift},
        {"ControlLeft", Key::LeftControl},
        {"ControlRight", Key::RightControl},
        {"AltLeft", Key::LeftAlt},
        {"AltRight", Key::RightAlt},
    };
    for (const Named& n : kNamed)
        if (n.code == code) return n.key;
    return std::nullopt;
}

}  // namespace

struct Window::Impl {
    WindowOptions options;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<GlRenderTarget> target;  // hidden windows draw here
    // The world the browser's events go to: the one the last frame stepped.
    World* world = nullptr;
    std::optional<double> lastFrameMs;
    bool closeRequested = false;
    bool pageHidden = false;
    // Shown again: the first frame still reads as unfocused, so a run that was
    // rolling when the page went away comes back paused, not already moving.
    bool refocusAfterFrame = false;
    bool contextLost = false;
    int width = 1, height = 1;
    double cssWidth = 1.0, cssHeight = 1.0;
    double cssLeft = 0.0, cssTop = 0.0;
    // Browser touch identifier of each engine finger id 1..kMaxFingers (-1: free).
    std::array<long, kMaxFingers> fingers{};

    Impl() { fingers.fill(-1); }

    ~Impl() {
        if (!context) return;
        emscripten_webgl_make_context_current(context);
        renderer.reset();
        target.reset();
        emscripten_webgl_destroy_context(context);
    }

    Input* EventInput() const { return world ? &world->Service<Input>() : nullptr; }

    // Reads the canvas's CSS size and the pixel ratio; resizes the drawing
    // buffer when they changed.
    void FollowCanvasSize() {
        if (target) return;
        double w = 0.0, h = 0.0;
        if (emscripten_get_element_css_size(kCanvas, &w, &h) != EMSCRIPTEN_RESULT_SUCCESS ||
            w < 1.0 || h < 1.0)
            return;
        const double ratio = std::max(emscripten_get_device_pixel_ratio(), 1.0);
        const int pixelsW = std::max(1, int(std::lround(w * ratio)));
        const int pixelsH = std::max(1, int(std::lround(h * ratio)));
        cssWidth = w;
        cssHeight = h;
        double corner[2] = {0.0, 0.0};
        JsCanvasCorner(corner);
        cssLeft = corner[0];
        cssTop = corner[1];
        if (pixelsW != width || pixelsH != height) {
            emscripten_set_canvas_element_size(kCanvas, pixelsW, pixelsH);
            width = pixelsW;
            height = pixelsH;
        }
    }

    // A position in the viewport's CSS pixels (clientX/Y) in input coordinates.
    Vec2 ToInput(const Input& input, long clientX, long clientY) const {
        const float sx = float(width) / float(std::max(cssWidth, 1.0));
        const float sy = float(height) / float(std::max(cssHeight, 1.0));
        return input.FromTopLeft(
            Vec2(float(double(clientX) - cssLeft) * sx, float(double(clientY) - cssTop) * sy));
    }

    int FingerOf(long identifier) const {
        for (int i = 0; i < kMaxFingers; ++i)
            if (fingers[size_t(i)] == identifier) return i + 1;
        return 0;
    }
    int TakeFinger(long identifier) {
        if (int id = FingerOf(identifier)) return id;
        for (int i = 0; i < kMaxFingers; ++i)
            if (fingers[size_t(i)] < 0) {
                fingers[size_t(i)] = identifier;
                return i + 1;
            }
        return 0;
    }

    void OnTouch(int type, const EmscriptenTouchEvent& e) {
        Input* input = EventInput();
        if (!input) return;
        for (int i = 0; i < e.numTouches; ++i) {
            const EmscriptenTouchPoint& t = e.touches[i];
            if (!t.isChanged) continue;
            const Vec2 at = ToInput(*input, t.clientX, t.clientY);
            switch (type) {
                case EMSCRIPTEN_EVENT_TOUCHSTART:
                    if (int id = TakeFinger(t.identifier)) input->OnPointerDown(id, at);
                    break;
                case EMSCRIPTEN_EVENT_TOUCHMOVE:
                    if (int id = FingerOf(t.identifier)) input->OnPointerMove(id, at);
                    break;
                case EMSCRIPTEN_EVENT_TOUCHEND:
                    if (int id = FingerOf(t.identifier)) {
                        input->OnPointerUp(id, at);
                        fingers[size_t(id - 1)] = -1;
                    }
                    break;
                default:  // touchcancel
                    if (int id = FingerOf(t.identifier)) {
                        input->OnPointerCancel(id);
                        fingers[size_t(id - 1)] = -1;
                    }
                    break;
            }
        }
    }

    void LiftEverything() {
        if (Input* input = EventInput()) input->OnFocusLost();
        fingers.fill(-1);
    }

    void OnVisibility(bool hidden) {
        if (hidden == pageHidden) return;
        pageHidden = hidden;
        browser::SuspendAudio(hidden);
        if (Input* input = EventInput()) input->SetFocused(false);
        refocusAfterFrame = !hidden;
        if (hidden) {
            LiftEverything();
            // Nothing is pending between frames, but a page sent away may never
            // come back: make sure.
            if (world) world->store().Save();
        }
        lastFrameMs.reset();
        Log::Info(hidden ? "Page hidden: the game pauses" : "Page shown: the game goes on");
    }

    void InstallCallbacks() {
        auto touch = [](int type, const EmscriptenTouchEvent* e, void* self) -> EM_BOOL {
            static_cast<Impl*>(self)->OnTouch(type, *e);
            return EM_TRUE;
        };
        emscripten_set_touchstart_callback(kCanvas, this, EM_FALSE, touch);
        emscripten_set_touchmove_callback(kCanvas, this, EM_FALSE, touch);
        emscripten_set_touchend_callback(kCanvas, this, EM_FALSE, touch);
        emscripten_set_touchcancel_callback(kCanvas, this, EM_FALSE, touch);

        emscripten_set_mousedown_callback(
            kCanvas, this, EM_FALSE, [](int, const EmscriptenMouseEvent* e, void* p) -> EM_BOOL {
                auto* self = static_cast<Impl*>(p);
                Input* input = self->EventInput();
                if (!input || e->button > 2) return EM_FALSE;
                if (e->button == 0)
                    input->OnPointerMove(Input::kMousePointer,
                                         self->ToInput(*input, e->clientX, e->clientY));
                input->OnMouseButton(e->button == 0 ? 0 : e->button == 2 ? 1 : 2, true);
                return EM_TRUE;
            });
        // Movement and release are taken from the whole page, so a drag that
        // leaves the canvas still ends.
        emscripten_set_mousemove_callback(
            EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE,
            [](int, const EmscriptenMouseEvent* e, void* p) -> EM_BOOL {
                auto* self = static_cast<Impl*>(p);
                if (Input* input = self->EventInput())
                    input->OnPointerMove(Input::kMousePointer,
                                         self->ToInput(*input, e->clientX, e->clientY));
                return EM_FALSE;
            });
        emscripten_set_mouseup_callback(
            EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE,
            [](int, const EmscriptenMouseEvent* e, void* p) -> EM_BOOL {
                auto* self = static_cast<Impl*>(p);
                Input* input = self->EventInput();
                if (!input || e->button > 2) return EM_FALSE;
                input->OnMouseButton(e->button == 0 ? 0 : e->button == 2 ? 1 : 2, false);
                return EM_FALSE;
            });

        auto key = [](int type, const EmscriptenKeyboardEvent* e, void* p) -> EM_BOOL {
            auto* self = static_cast<Impl*>(p);
            if (e->repeat) return EM_TRUE;
            std::optional<Key> mapped = MapKey(e->code);
            if (!mapped) return EM_FALSE;  // the browser's own keys (reload, zoom) keep working
            if (Input* input = self->EventInput())
                input->OnKey(*mapped, type == EMSCRIPTEN_EVENT_KEYDOWN);
            // Arrows and Space would scroll the page.
            return EM_TRUE;
        };
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, key);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, key);

        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE,
                                     [](int, const EmscriptenFocusEvent*, void* p) -> EM_BOOL {
                                         static_cast<Impl*>(p)->LiftEverything();
                                         return EM_FALSE;
                                     });
        emscripten_set_visibilitychange_callback(
            this, EM_FALSE, [](int, const EmscriptenVisibilityChangeEvent* e, void* p) -> EM_BOOL {
                static_cast<Impl*>(p)->OnVisibility(e->hidden != 0);
                return EM_FALSE;
            });
        emscripten_set_webglcontextlost_callback(
            kCanvas, this, EM_FALSE, [](int, const void*, void* p) -> EM_BOOL {
                static_cast<Impl*>(p)->contextLost = true;
                browser::SetPageAttribute("webgl", "lost");
                Log::Error("WebGL: the page lost its GL context; reload the page to play on");
                return EM_TRUE;
            });
    }

    void Draw(World& w) {
        emscripten_webgl_make_context_current(context);
        if (target)
            target->Bind();
        else
            GlRenderTarget::BindDefault();
        renderer->Draw(w, width, height);
    }
};

void Window::PrepareProcess() {}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
    auto fail = [error](const std::string& why) -> std::unique_ptr<Window> {
        if (error) *error = why;
        return nullptr;
    };
    if (options.backend == WindowBackend::Egl)
        return fail("the page has no surfaceless EGL: draw into its canvas");
    auto impl = std::make_unique<Impl>();
    impl->options = options;

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // An opaque canvas is cheaper to composite; the game draws every pixel.
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    attributes.majorVersion = 2;
    impl->context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (impl->context <= 0) {
        attributes.majorVersion = 1;
        impl->context = emscripten_webgl_create_context(kCanvas, &attributes);
    }
    if (impl->context <= 0)
        return fail("this browser has no WebGL (neither 2 nor 1) for the canvas");
    emscripten_webgl_make_context_current(impl->context);

    try {
        impl->renderer = std::make_unique<GlRenderer>(&WebGlLoader, options.renderer);
        if (!options.visible)
            impl->target = std::make_unique<GlRenderTarget>(options.width, options.height, false);
    } catch (const Error& e) {
        return fail(e.what());
    }
    if (impl->target) {
        impl->width = options.width;
        impl->height = options.height;
    } else {
        impl->FollowCanvasSize();
        impl->InstallCallbacks();
        browser::ResumeAudioOnGestures();
        impl->pageHidden = browser::PageHidden();
    }
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window::~Window() = default;

bool Window::RunFrame(World& world) {
    Impl& m = *impl_;
    m.world = &world;
    Input& input = world.Service<Input>();
    m.FollowCanvasSize();
    input.SetScreenSize(m.width, m.height);
    if (m.closeRequested || world.hasQuit()) {
        world.Quit();
        return false;
    }
    if (m.pageHidden || m.contextLost) return true;
    const double now = emscripten_get_now();
    float seconds = world.options().frameSeconds;
    if (m.lastFrameMs)
        seconds = std::min(float((now - *m.lastFrameMs) / 1000.0), m.options.maxFrameSeconds);
    m.lastFrameMs = now;
    world.Step(seconds);
    if (m.refocusAfterFrame) {
        m.refocusAfterFrame = false;
        input.SetFocused(true);
    }
    if (world.hasQuit()) return false;
    DrawFrame(world);
    return true;
}

void Window::Run(World& world) {
    while (RunFrame(world)) {
    }
}

void Window::DrawFrame(World& world) {
    if (impl_->contextLost) return;
    impl_->Draw(world);
}

GlImage Window::Capture(World& world) {
    Impl& m = *impl_;
    m.Draw(world);
    return GlImage::ReadFramebuffer(m.width, m.height);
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
// The page's own full screen belongs to the browser (and the installed app
// opens without its frame): nothing to toggle from inside.
void Window::ToggleFullscreen() {}
bool Window::fullscreen() const {
    return false;
}
int Window::width() const {
    return impl_->width;
}
int Window::height() const {
    return impl_->height;
}
bool Window::visible() const {
    return impl_->options.visible;
}
const char* Window::backendName() const {
    return impl_->target ? "webgl (offscreen)" : "webgl";
}
GlRenderer& Window::renderer() {
    return *impl_->renderer;
}

}  // namespace engine
