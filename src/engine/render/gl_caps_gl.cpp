// Needs: a current context and its loader. Reads GL_VERSION and
// GL_EXTENSIONS once; an instancing entry point is loaded only when the
// version or an extension promises it, and taken under the ES 3 name first.
#include "engine/render/gl_caps.h"

#include <cstring>

namespace engine {
namespace {

std::string GetString(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}

// Whole words only: "GL_EXT_instanced_arrays" must not match inside a longer name.
bool HasExtension(const std::string& extensions, const char* name) {
    const size_t n = std::strlen(name);
    for (size_t at = extensions.find(name); at != std::string::npos;
         at = extensions.find(name, at + 1)) {
        const bool startOk = at == 0 || extensions[at - 1] == ' ';
        const bool endOk = at + n == extensions.size() || extensions[at + n] == ' ';
        if (startOk && endOk) return true;
    }
    return false;
}

template <class Fn>
Fn Load(GlProcLoader loader, const char* name) {
    return loader ? reinterpret_cast<Fn>(loader(name)) : nullptr;
}

}  // namespace

GlCaps GlCaps::Query(GlProcLoader loader, bool allowInstancing) {
    GlCaps caps;
    caps.version = GetString(GL_VERSION);
    caps.renderer = GetString(GL_RENDERER);
    const std::string extensions = GetString(GL_EXTENSIONS);
    // "OpenGL ES 3.2 Mesa ...", "WebGL 2.0 (OpenGL ES 3.0 ...)".
    caps.es3 = caps.version.find("OpenGL ES 3") != std::string::npos;
    caps.depth24 = caps.es3 || HasExtension(extensions, "GL_OES_depth24");
    glGetIntegerv(GL_MAX_VERTEX_UNIFORM_VECTORS, &caps.maxVertexUniformVectors);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &caps.maxTextureSize);

    if (allowInstancing) {
        const char* suffix = nullptr;
        if (caps.es3)
            suffix = "";
        else if (HasExtension(extensions, "GL_ANGLE_instanced_arrays"))
            suffix = "ANGLE";
        else if (HasExtension(extensions, "GL_EXT_instanced_arrays"))
            suffix = "EXT";
        if (suffix) {
            caps.vertexAttribDivisor = Load<VertexAttribDivisorFn>(
                loader, (std::string("glVertexAttribDivisor") + suffix).c_str());
            caps.drawElementsInstanced = Load<DrawElementsInstancedFn>(
                loader, (std::string("glDrawElementsInstanced") + suffix).c_str());
            if (!caps.instancing())
                caps.vertexAttribDivisor = nullptr, caps.drawElementsInstanced = nullptr;
        }
    }
    return caps;
}

}  // namespace engine
