// Needs: a current context. A colour texture and a depth renderbuffer on one
// framebuffer object; an incomplete framebuffer (a size the driver refuses)
// is a programming error and throws.
#include "engine/render/gl_render_target.h"

#include <cstdio>
#include <string>

#include "engine/core/log.h"

namespace engine {

GlRenderTarget::GlRenderTarget(int width, int height, bool depth24)
    : width_(width), height_(height) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    // Checked before any GL object is made: a constructor that throws never gets its destructor
    // run, so there must be nothing to free yet.
    if (width < 1 || height < 1 || width > maxSize || height > maxSize)
        throw Error("GlRenderTarget " + std::to_string(width) + " x " + std::to_string(height) +
                    ": each side must be 1 to " + std::to_string(maxSize) + " pixels");
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    // The null pointer allocates storage without filling it, so the contents are undefined until
    // something is cleared or drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minification filter expects mipmaps, and this texture has none. ES 2.0 also
    // demands clamping for sizes that are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER,
                          depth24 ? GL_DEPTH_COMPONENT24_OES : GL_DEPTH_COMPONENT16, width, height);
    glGenFramebuffers(1, &framebuffer_);
    // The new framebuffer stays bound when the constructor returns, so drawing goes into it until
    // something else is bound.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // The destructor does not run after a throw from here, so the three objects are freed by
        // hand.
        Release();
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%04X", status);
        throw Error("GlRenderTarget " + std::to_string(width) + " x " + std::to_string(height) +
                    ": the framebuffer is incomplete (status " + hex + ")");
    }
}

GlRenderTarget::~GlRenderTarget() {
    Release();
}

// Safe to repeat, since the handles are zeroed. The framebuffer goes first, so its attachments are
// not deleted while it still refers to them.
void GlRenderTarget::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (color_) glDeleteTextures(1, &color_);
    framebuffer_ = depth_ = color_ = 0;
}

void GlRenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void GlRenderTarget::BindDefault() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
