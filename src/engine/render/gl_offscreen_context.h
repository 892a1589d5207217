// GlOffscreenContext: a GL ES 2 context with no window and no display
// server, from Mesa's surfaceless EGL platform (EGL_MESA_platform_surfaceless
// with EGL_KHR_surfaceless_context). Draw into a GlRenderTarget: the context
// has no framebuffer of its own.
//
// libEGL is opened at run time, so the device library needs no EGL at link
// time and a machine without it simply has no offscreen context: Create()
// then returns null with the reason. Unavailable in the web build.
#pragma once

#include <memory>
#include <string>

#include "engine/render/gl_api.h"

namespace engine {

class GlOffscreenContext {
  public:
    // Makes the context current on this thread. Null (and `error` set) when
    // there is no surfaceless EGL here.
    static std::unique_ptr<GlOffscreenContext> Create(std::string* error = nullptr);
    ~GlOffscreenContext();
    GlOffscreenContext(const GlOffscreenContext&) = delete;
    GlOffscreenContext& operator=(const GlOffscreenContext&) = delete;

    void MakeCurrent();
    // Leaves no EGL context current on this thread. The GL dispatch lets one
    // window-system API (GLX or EGL) be current at a time, so whoever makes a
    // GLX context current while offscreen contexts exist calls this first.
    static void ReleaseCurrent();
    // eglGetProcAddress, for GlRenderer.
    static GlProcLoader loader();

  private:
    GlOffscreenContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace engine
