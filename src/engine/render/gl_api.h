// The GL ES 2.0 headers and the one type every GL back end shares: the
// function loader of whoever made the context (glfwGetProcAddress,
// eglGetProcAddress). Core ES 2.0 entry points are linked directly; the
// loader only fetches what an ES 2.0 library need not export (instancing).
#pragma once

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

namespace engine {

using GlProc = void (*)();
using GlProcLoader = GlProc (*)(const char* name);

}  // namespace engine
