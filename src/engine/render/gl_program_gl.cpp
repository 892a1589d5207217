// Needs: a current context; shaders/prelude.glsl and
// shaders/fragment_prelude.glsl (embedded at build time) put in front of
// every body. Compile and link errors throw with the driver's log and the
// program's name, so a shader fault names the program it broke.
#include "engine/render/gl_program.h"

#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/shaders/fragment_prelude.glsl.h"
#include "engine/render/shaders/prelude.glsl.h"

namespace engine {
namespace {

// Returns the driver's compile log as a string. Must run while the shader object still exists, so
// Compile calls it before glDeleteShader.
std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL's length includes the terminating null. The zero-filled buffer has at least one byte, so
    // a missing log reads as an empty string instead of running past the end.
    std::vector<char> text(size_t(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, GLsizei(text.size()), nullptr, text.data());
    return text.data();
}

std::string ProgramLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(size_t(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, GLsizei(text.size()), nullptr, text.data());
    return text.data();
}

// Returns a shader handle that the caller must delete. On failure the shader is deleted here
// before the throw, so the caller has nothing to free for that stage.
GLuint Compile(const std::string& programName, GLenum kind, std::string_view defines,
               std::string_view body) {
    // GLSL requires #version ahead of everything else, and the defines precede the preludes so
    // that these and the body can test them. The newline after the defines ends a last line that
    // lacks its own.
    const std::string source =
        "#version 100\n" + std::string(defines) + "\n" + shaders::kPreludeGlsl +
        (kind == GL_FRAGMENT_SHADER ? shaders::kFragmentPreludeGlsl : "") + std::string(body);
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        const std::string log = ShaderLog(shader);
        glDeleteShader(shader);
        throw Error("GL program '" + programName + "': the " +
                    (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                    " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    Release();
}

// Leaves the source with id 0, so its destructor deletes nothing and the program keeps one owner.
GlProgram::GlProgram(GlProgram&& other) noexcept
    : id_(std::exchange(other.id_, 0)), name_(std::move(other.name_)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    // Without this test a self-move would delete the program and then keep no handle to it.
    if (this != &other) {
        Release();
        id_ = std::exchange(other.id_, 0);
        name_ = std::move(other.name_);
    }
    return *this;
}

void GlProgram::Release() {
    if (id_) glDeleteProgram(id_);
    id_ = 0;
}

void GlProgram::Build(std::string name, std::string_view defines, std::string_view vertexBody,
                      std::string_view fragmentBody,
                      std::initializer_list<const char*> attributes) {
    // Building again replaces the old program. If a later step throws, id_ stays 0 and built() is
    // false, though name_ already holds the new name.
    Release();
    name_ = std::move(name);
    const GLuint vs = Compile(name_, GL_VERTEX_SHADER, defines, vertexBody);
    GLuint fs = 0;
    try {
        fs = Compile(name_, GL_FRAGMENT_SHADER, defines, fragmentBody);
    } catch (...) {
        // The vertex shader is a bare handle with no owner, so a failing fragment shader has to
        // free it by hand.
        glDeleteShader(vs);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    GLuint location = 0;
    // Bindings take effect at link time, so they must precede glLinkProgram. A list of a_position,
    // a_normal, a_copy gets locations 0, 1 and 2.
    for (const char* attribute : attributes) glBindAttribLocation(program, location++, attribute);
    glLinkProgram(program);
    // Flagged for deletion; they go with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        const std::string log = ProgramLog(program);
        glDeleteProgram(program);
        throw Error("GL program '" + name_ + "' does not link: " + log);
    }
    // Stored last, so a non-zero id_ means a program that has linked.
    id_ = program;
}

}  // namespace engine
