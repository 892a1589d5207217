// GlQuadIndices: one shared index buffer for streams of quads (particles,
// UI), four vertices a quad, (0 1 2, 0 2 3) each. 16-bit indices reach 16384
// quads; longer streams are drawn in chunks of that many.
#pragma once

#include "engine/render/gl_api.h"

namespace engine {

class GlQuadIndices {
  public:
    static constexpr int kMaxQuads = 16384;

    GlQuadIndices();
    ~GlQuadIndices();
    GlQuadIndices(const GlQuadIndices&) = delete;
    GlQuadIndices& operator=(const GlQuadIndices&) = delete;

    void Bind() const { glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer_); }

  private:
    GLuint buffer_ = 0;
};

}  // namespace engine
