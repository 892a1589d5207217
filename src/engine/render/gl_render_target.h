// GlRenderTarget: an offscreen framebuffer (RGBA8 colour texture and a depth
// renderbuffer) to draw into without a visible window: hidden windows,
// screenshots at any size, tests and benchmarks.
//
// Needs a current context; owns its GL objects (the same context must be
// current when it is destroyed).
#pragma once

#include <string>

#include "engine/render/gl_api.h"

namespace engine {

class GlRenderTarget {
  public:
    // Throws engine::Error when the size is below 1 pixel, above the
    // context's texture limit, or the framebuffer is incomplete.
    GlRenderTarget(int width, int height, bool depth24);
    ~GlRenderTarget();
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    // Makes this the framebuffer that drawing and read-backs use.
    void Bind() const;
    // Back to the window's own framebuffer.
    static void BindDefault();

    int width() const { return width_; }
    int height() const { return height_; }

  private:
    void Release();

    int width_;
    int height_;
    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
};

}  // namespace engine
