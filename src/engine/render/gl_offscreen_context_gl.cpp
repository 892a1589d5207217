// Needs: libEGL.so.1 (Mesa / glvnd) at run time. The EGL display is one per
// process: it is initialised by the first context and terminated with the
// last, so contexts may come and go (one per test suite).
#include "engine/render/gl_offscreen_context.h"

#ifndef __EMSCRIPTEN__
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>
#endif

#include <cstdio>
#include <cstring>
#include <mutex>
#include <type_traits>

namespace engine {

#ifdef __EMSCRIPTEN__

// Makes surfaceless GL ES 2 contexts through an EGL library opened at run time; in the browser
// build, Create reports failure and the other members do nothing or return null. Elsewhere Create
// loads the function table, opens the shared display, checks its extensions, then makes a context
// and binds it, undoing its steps when a later one fails. The table, the display and the count of
// live contexts sit in one global that Create, the destructor and ReleaseCurrent use under a
// mutex. When the count falls to zero the display is terminated, and a later Create initialises it
// again.
std::unique_ptr<GlOffscreenContext> GlOffscreenContext::Create(std::string* error) {
    if (error) *error = "no offscreen GL context in the browser: draw into the page's canvas";
    return nullptr;
}
GlOffscreenContext::~GlOffscreenContext() = default;
void GlOffscreenContext::MakeCurrent() {}
void GlOffscreenContext::ReleaseCurrent() {}
GlProcLoader GlOffscreenContext::loader() {
    return nullptr;
}

#else

namespace {

// The pointer types come from decltype, which never evaluates the EGL functions it names, so
// nothing here has to be linked.
struct Egl {
    decltype(&eglGetProcAddress) getProcAddress = nullptr;
    decltype(&eglInitialize) initialize = nullptr;
    decltype(&eglTerminate) terminate = nullptr;
    decltype(&eglBindAPI) bindApi = nullptr;
    decltype(&eglChooseConfig) chooseConfig = nullptr;
    decltype(&eglCreateContext) createContext = nullptr;
    decltype(&eglDestroyContext) destroyContext = nullptr;
    decltype(&eglMakeCurrent) makeCurrent = nullptr;
    decltype(&eglQueryString) queryString = nullptr;
    decltype(&eglGetError) getError = nullptr;
    PFNEGLGETPLATFORMDISPLAYEXTPROC getPlatformDisplay = nullptr;
    EGLDisplay display = EGL_NO_DISPLAY;
    // Contexts that Create has handed out and that are not yet destroyed; the display must outlive
    // them all.
    int contexts = 0;
};

std::mutex gMutex;
Egl gEgl;

// Loads libEGL once; false (with the reason) when it or a function is missing.
bool LoadEgl(std::string& why) {
    // The global table is assigned only once every required function was found, so one non-null
    // pointer vouches for the rest.
    if (gEgl.getProcAddress) return true;
    // The library stays open after a successful load, because the table's pointers lead into it.
    void* lib = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        why = std::string("libEGL.so.1 cannot be opened (") + dlerror() + ")";
        return false;
    }
    bool ok = true;
    auto load = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)> >(dlsym(lib, name));
        ok = ok && fn;
    };
    Egl e;
    load(e.getProcAddress, "eglGetProcAddress");
    load(e.initialize, "eglInitialize");
    load(e.terminate, "eglTerminate");
    load(e.bindApi, "eglBindAPI");
    load(e.chooseConfig, "eglChooseConfig");
    load(e.createContext, "eglCreateContext");
    load(e.destroyContext, "eglDestroyContext");
    load(e.makeCurrent, "eglMakeCurrent");
    load(e.queryString, "eglQueryString");
    load(e.getError, "eglGetError");
    if (!ok) {
        why = "libEGL.so.1 lacks EGL 1.4 functions";
        return false;
    }
    // An extension function is asked for through EGL rather than dlsym. It may be null without
    // failing the load; Create checks it before use.
    e.getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        e.getProcAddress("eglGetPlatformDisplayEXT"));
    gEgl = e;
    return true;
}

std::string Hex(EGLint code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", unsigned(code));
    return text;
}

// Reads the table at call time, so it returns null until a load has succeeded.
GlProc LoadProc(const char* name) {
    return gEgl.getProcAddress ? gEgl.getProcAddress(name) : nullptr;
}

}  // namespace

std::unique_ptr<GlOffscreenContext> GlOffscreenContext::Create(std::string* error) {
    std::lock_guard lock(gMutex);
    std::string why;
    auto fail = [&](const std::string& reason) -> std::unique_ptr<GlOffscreenContext> {
        if (error) *error = "no surfaceless EGL context: " + reason;
        return nullptr;
    };
    if (!LoadEgl(why)) return fail(why);
    Egl& egl = gEgl;
    if (egl.display == EGL_NO_DISPLAY) {
        // Asking without a display yields the client extensions, the only ones that can be read
        // before a display exists. Null means EGL cannot report them.
        const char* clientExtensions = egl.queryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!egl.getPlatformDisplay || !clientExtensions ||
            !std::strstr(clientExtensions, "EGL_MESA_platform_surfaceless"))
            return fail("EGL has no EGL_MESA_platform_surfaceless");
        EGLDisplay display =
            egl.getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (display == EGL_NO_DISPLAY || !egl.initialize(display, &major, &minor))
            return fail("eglInitialize failed (" + Hex(egl.getError()) + ")");
        // Stored only after initialisation succeeds, so a failed attempt leaves no display behind
        // and the next Create tries again.
        egl.display = display;
    }
    // Used on the failure paths below: it closes the display only if no live context depends on
    // it, so a failed Create cannot break earlier contexts.
    auto release = [&] {
        if (egl.contexts == 0 && egl.display != EGL_NO_DISPLAY) {
            egl.terminate(egl.display);
            egl.display = EGL_NO_DISPLAY;
        }
    };
    const char* extensions = egl.queryString(egl.display, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_KHR_surfaceless_context")) {
        release();
        return fail("EGL has no EGL_KHR_surfaceless_context");
    }
    // The bound API is kept per thread and decides which kind of context eglCreateContext makes.
    egl.bindApi(EGL_OPENGL_ES_API);
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    egl.chooseConfig(egl.display, configAttributes, &config, 1, &configs);
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    // When no config matches, creation is still tried with a null one; if EGL refuses that, the
    // check below reports it.
    EGLContext context = egl.createContext(egl.display, configs > 0 ? config : nullptr,
                                           EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        // The code is read before any clean-up, since each further EGL call replaces the stored
        // error.
        const EGLint code = egl.getError();
        release();
        return fail("eglCreateContext for GL ES 2 failed (" + Hex(code) + ")");
    }
    if (!egl.makeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        const EGLint code = egl.getError();
        egl.destroyContext(egl.display, context);
        release();
        return fail("eglMakeCurrent without a surface failed (" + Hex(code) + ")");
    }
    // Counted only once the context is current, so the failure paths above have nothing to take
    // back.
    ++egl.contexts;
    std::unique_ptr<GlOffscreenContext> c(new GlOffscreenContext);
    c->display_ = egl.display;
    c->context_ = context;
    return c;
}

GlOffscreenContext::~GlOffscreenContext() {
    std::lock_guard lock(gMutex);
    Egl& egl = gEgl;
    // This unbinds whatever context is current on the calling thread, even another object's, so a
    // surviving context needs MakeCurrent before it draws again.
    egl.makeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    egl.destroyContext(display_, context_);
    if (--egl.contexts == 0) {
        egl.terminate(egl.display);
        egl.display = EGL_NO_DISPLAY;
    }
}

// Create leaves the newest context current, so an older one on the same thread must be bound
// through here before use.
void GlOffscreenContext::MakeCurrent() {
    gEgl.makeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
}

void GlOffscreenContext::ReleaseCurrent() {
    std::lock_guard lock(gMutex);
    // A positive count also proves that the table is loaded and the display open; with none there
    // is nothing to release.
    if (gEgl.contexts > 0)
        gEgl.makeCurrent(gEgl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

// The function can be fetched before any context exists, but gives useful addresses only after
// Create has loaded the library.
GlProcLoader GlOffscreenContext::loader() {
    return &LoadProc;
}

#endif

}  // namespace engine
