// GlCaps: what the current GL context can do, asked once when a renderer is
// made. The renderer picks its paths from here rather than probing per frame.
//
// Instancing comes from ES 3 core (glVertexAttribDivisor), or from
// GL_ANGLE_instanced_arrays / GL_EXT_instanced_arrays on ES 2 and WebGL 1.
// Loaders hand out stubs for any "gl*" name, so a pointer is only trusted when
// the version or the extension string promises the function.
#pragma once

#include <string>

#include "engine/render/gl_api.h"

namespace engine {

struct GlCaps {
    using VertexAttribDivisorFn = void(GL_APIENTRY*)(GLuint index, GLuint divisor);
    using DrawElementsInstancedFn = void(GL_APIENTRY*)(GLenum mode, GLsizei count, GLenum type,
                                                       const void* indices, GLsizei instances);

    std::string version;
    std::string renderer;
    bool es3 = false;
    // Null when the context has no instancing (or it was turned off).
    VertexAttribDivisorFn vertexAttribDivisor = nullptr;
    DrawElementsInstancedFn drawElementsInstanced = nullptr;
    // 24-bit depth renderbuffers (GL_OES_depth24 or ES 3).
    bool depth24 = false;
    int maxVertexUniformVectors = 128;
    int maxTextureSize = 2048;

    bool instancing() const { return vertexAttribDivisor && drawElementsInstanced; }

    // Reads the context current on this thread.
    static GlCaps Query(GlProcLoader loader, bool allowInstancing);
};

}  // namespace engine
