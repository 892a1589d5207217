// GlProgram: one linked shader program with its attributes bound to fixed
// locations (the i-th name of the list gets location i), so that passes can
// set vertex pointers without asking the program.
//
// Sources are GLSL ES 1.00 bodies without the #version line: Build() puts
// "#version 100" and the given defines in front, so one body serves several
// variants (instanced or batched, lit or unlit). It also sets the fragment
// precision (highp where the context has it) and defines SHARED as that
// precision, for uniforms that both stages declare.
//
// Owns its GL program; the context it was built in must be current when it is
// destroyed.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/render/gl_api.h"

namespace engine {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;

    // Compiles and links. A compile or link failure is a programming error:
    // throws engine::Error with the program's name and the driver's log.
    void Build(std::string name, std::string_view defines, std::string_view vertexBody,
               std::string_view fragmentBody, std::initializer_list<const char*> attributes);

    bool built() const { return id_ != 0; }
    GLuint id() const { return id_; }
    const std::string& name() const { return name_; }
    void Use() const { glUseProgram(id_); }
    // -1 when the program has no such (active) uniform.
    GLint Uniform(const char* uniformName) const { return glGetUniformLocation(id_, uniformName); }

  private:
    void Release();

    GLuint id_ = 0;
    std::string name_;
};

}  // namespace engine
