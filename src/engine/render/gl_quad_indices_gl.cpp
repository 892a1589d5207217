/*
 * Fills a static index buffer once, at construction, with two triangles per quad; drawing code
 * then just binds it. The context must be current when it is made and destroyed.
 */
#include "engine/render/gl_quad_indices.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

GlQuadIndices::GlQuadIndices() {
    std::vector<uint16_t> indices;
    indices.reserve(size_t(kMaxQuads) * 6);
    for (int q = 0; q < kMaxQuads; ++q) {
        // The last quad starts at 16383 * 4 = 65532 and ends at 65535, the largest uint16_t.
        const auto v = uint16_t(q * 4);
        indices.insert(indices.end(),
                       {v, uint16_t(v + 1), uint16_t(v + 2), v, uint16_t(v + 2), uint16_t(v + 3)});
    }
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
}

GlQuadIndices::~GlQuadIndices() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
}

}  // namespace engine
