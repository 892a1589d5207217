// Needs: a render list (render_list.h) collected for the same aspect ratio,
// the context's caps. Per frame: clear, sky, then the groups in the list's
// order, with all per-object data of the frame packed into one buffer up
// front (one upload a frame, groups point into it).
#include "engine/render/gl_scene_pass.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_list.h"
#include "engine/render/render_settings.h"
#include "engine/render/shaders/mesh.frag.h"
#include "engine/render/shaders/mesh.vert.h"
#include "engine/render/shaders/sky.frag.h"
#include "engine/render/shaders/sky.vert.h"

namespace engine {
namespace {

constexpr const char* kPatternProperty = "_Pattern";
constexpr const char* kPatternScaleProperty = "_PatternScale";
constexpr const char* kPatternColorProperty = "_PatternColor";

// The grid has 4 * 24 = 96 cells of six vertices, 576 in all. The constructor lays them out and
// DrawSky computes its draw ranges from the same two constants.
constexpr int kSkyColumns = 4;
constexpr int kSkyRows = 24;

void SetColor3(GLint location, Color c) {
    glUniform3f(location, c.r, c.g, c.b);
}

int TrianglesOf(const RenderGroup& g) {
    return g.mesh->triangleCount() * int(g.count);
}

}  // namespace

// Keeps a reference to caps, which must outlive the pass. The batch size follows from the uniform
// limit: 128 vectors give (128 - 16) / 4 = 28 objects and 256 give 60, while 272 or more reach the
// cap of 64. That cap also sizes the local arrays in DrawGroupBatched, so the two must change
// together.
GlScenePass::GlScenePass(const GlCaps& caps, bool allowInstancing) : caps_(caps) {
    instanced_ = allowInstancing && caps.instancing();
    // Four vectors an object, and room for the frame's own uniforms.
    batchSize_ = std::clamp((caps.maxVertexUniformVectors - 16) / 4, 1, 64);

    sky_.Build("Sky", "", shaders::kSkyVert, shaders::kSkyFrag, {"a_corner"});
    skyTop_ = sky_.Uniform("u_top");
    skyBottom_ = sky_.Uniform("u_bottom");
    skyRight_ = sky_.Uniform("u_right");
    skyUp_ = sky_.Uniform("u_up");
    skyForward_ = sky_.Uniform("u_forward");
    // Triangles of a kSkyColumns x kSkyRows grid over the screen, in NDC.
    std::vector<float> corners;
    // Maps grid corners to -1 to 1 on both axes, with row 0 at the bottom. Column 1 lands at x =
    // -0.5 and row 12 at y = 0.
    auto at = [&corners](int col, int row) {
        corners.push_back(-1.f + 2.f * float(col) / kSkyColumns);
        corners.push_back(-1.f + 2.f * float(row) / kSkyRows);
    };
    // Rows are the outer loop, so each row is a block of 24 consecutive vertices. DrawSky relies
    // on this to draw neighbouring rows as one range.
    for (int row = 0; row < kSkyRows; ++row)
        for (int col = 0; col < kSkyColumns; ++col) {
            // Two triangles per cell, wound counter-clockwise. The meshes use clockwise front
            // faces, which is why DrawSky turns culling off.
            at(col, row), at(col + 1, row), at(col + 1, row + 1);
            at(col, row), at(col + 1, row + 1), at(col, row + 1);
        }
    glGenBuffers(1, &skyGrid_);
    glBindBuffer(GL_ARRAY_BUFFER, skyGrid_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(corners.size() * sizeof(float)), corners.data(),
                 GL_STATIC_DRAW);
    // Just the name is made here; Draw gives the buffer its storage each frame when instancing is
    // on.
    glGenBuffers(1, &instanceBuffer_);
    // Every look the default skins use now, so that a shader the driver
    // refuses fails at start-up, not mid-run. Patterned skins are bought ones:
    // their program is built when a run first shows one.
    for (int look = 0; look < kPatterned; ++look) ProgramFor(Look(look));
}

GlScenePass::~GlScenePass() {
    if (skyGrid_) glDeleteBuffers(1, &skyGrid_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

// Builds a look's program on first use and returns the cached one after that. If Build throws, the
// program stays unbuilt and the next call tries again. The reference points into a fixed array, so
// it stays valid as long as the pass.
GlScenePass::MeshProgram& GlScenePass::ProgramFor(Look look) {
    MeshProgram& p = programs_[look];
    if (p.program.built()) return p;
    std::string defines = instanced_ ? "#define INSTANCED 1\n"
                                     : "#define MAX_BATCH " + std::to_string(batchSize_) + "\n";
    if (look == kLit || look == kGlossy || look == kPatterned) defines += "#define LIT 1\n";
    if (look == kPatterned) defines += "#define PATTERN 1\n";
    if (look == kGlossy) defines += "#define GLOSSY 1\n";
    if (look == kAdditive) defines += "#define ADDITIVE 1\n";
    // Indexed by Look, so the order must match the enum.
    static const char* const kNames[kLookCount] = {"Lit", "Lit glossy", "Unlit", "Additive",
                                                   "Lit patterned"};
    const std::string name =
        std::string(kNames[look]) + (instanced_ ? " (instanced)" : " (batched)");
    // The order of these names fixes the locations that the draw methods write as plain numbers:
    // instanced uses 0 and 1 for the vertex, 2 to 4 for the rows and 5 for the colour; batched
    // uses 2 for the copy number.
    if (instanced_)
        p.program.Build(name, defines, shaders::kMeshVert, shaders::kMeshFrag,
                        {"a_position", "a_normal", "a_row0", "a_row1", "a_row2", "a_color"});
    else
        p.program.Build(name, defines, shaders::kMeshVert, shaders::kMeshFrag,
                        {"a_position", "a_normal", "a_copy"});
    // A variant lacks some of these uniforms and gets -1 for them. GL ignores writes to location
    // -1, so the lookups, and the writes in UseProgram, need no test per look.
    p.viewProjection = p.program.Uniform("u_viewProjection");
    p.cameraPosition = p.program.Uniform("u_cameraPosition");
    p.fog = p.program.Uniform("u_fog");
    p.toLight = p.program.Uniform("u_toLight");
    p.lightColor = p.program.Uniform("u_lightColor");
    p.ambient = p.program.Uniform("u_ambient");
    p.fogColor = p.program.Uniform("u_fogColor");
    p.emission = p.program.Uniform("u_emission");
    p.highlight = p.program.Uniform("u_highlight");
    p.rows = p.program.Uniform("u_rows");
    p.colors = p.program.Uniform("u_colors");
    p.pattern = p.program.Uniform("u_pattern");
    p.patternColor = p.program.Uniform("u_patternColor");
    p.patternScale = p.program.Uniform("u_patternScale");
    return p;
}

// Uniform values stay with their program, so the camera, fog and light are sent once per program
// and frame number. Two draws with different lists must therefore use different frame numbers, or
// the second would keep the first one's camera.
void GlScenePass::UseProgram(MeshProgram& p, const RenderList& list, int64_t frame) {
    p.program.Use();
    if (p.frameUniformsSet == frame) return;
    p.frameUniformsSet = frame;
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, &list.viewProjection[0][0]);
    glUniform3f(p.cameraPosition, list.cameraPosition.x, list.cameraPosition.y,
                list.cameraPosition.z);
    // The floor keeps the division finite when fog starts and ends at the same distance. Fog from
    // 50 to 200 sends 200, 1/150 and the on flag 1.
    const float span = std::max(list.fogEnd - list.fogStart, 1e-4f);
    glUniform3f(p.fog, list.fogEnd, 1.f / span, list.fog ? 1.f : 0.f);
    Vec3 toLight = -list.lightDirection;
    // Normalising a zero vector would give NaN, so a missing direction falls back to straight up.
    toLight = glm::dot(toLight, toLight) > 0.f ? glm::normalize(toLight) : kVec3Up;
    glUniform3f(p.toLight, toLight.x, toLight.y, toLight.z);
    // Having no light is expressed as a black one, so the same program serves both cases.
    SetColor3(p.lightColor, list.light ? list.lightColor : Color::Black());
    SetColor3(p.ambient, list.ambient);
    SetColor3(p.fogColor, list.fogColor);
}

void GlScenePass::Draw(const RenderList& list, int width, int height, int columnX, int columnWidth,
                       int64_t frame, GlFrameStats& stats) {
    // Remembered because DrawSky widens the viewport and has to put the column back.
    columnX_ = columnX;
    columnWidth_ = columnWidth;
    glViewport(0, 0, width, height);
    // glClear obeys the scissor test and the write masks, so whatever earlier drawing left behind
    // is reset first. With depth writes off, the old depth values would survive the clear.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // With a sky, the clear paints its colour below the horizon (a clear costs
    // a software rasteriser next to nothing) and DrawSky shades only what lies
    // above.
    const bool sky = list.camera && list.skybox;
    const Color clear = sky ? SkyColors(list).bottom : list.clearColor;
    glClearColor(clear.r, clear.g, clear.b, 1.f);
    glClearDepthf(1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without a camera the frame is just the clear colour, and the viewport stays at the full
    // size.
    if (!list.camera) return;

    // Every object's rows and colour, in item order (groups are runs of items).
    instances_.resize(list.items.size());
    for (const RenderGroup& g : list.groups) {
        const Material& look = *g.material;
        // A material without a tint counts as white, which leaves the item's colour unchanged. The
        // tint is multiplied into the per-object colour, so it needs no uniform of its own.
        const Color tint = look.HasColor(RenderSettings::kTint)
                               ? look.GetColor(RenderSettings::kTint)
                               : Color::White();
        for (uint32_t i = g.first; i < g.first + g.count; ++i) {
            const RenderItem& item = list.items[i];
            Instance& out = instances_[i];
            // The matrix is indexed column first, so this transposes it: the x translation
            // world[3][0] goes to rows[3]. The fourth row is dropped, which is right for affine
            // matrices, where it is always 0 0 0 1.
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 4; ++col) out.rows[row * 4 + col] = item.world[col][row];
            const Color c = item.color * tint;
            out.color[0] = c.r, out.color[1] = c.g, out.color[2] = c.b, out.color[3] = c.a;
        }
    }
    // The batched path reads instances_ from memory as it draws, so it needs no upload.
    if (instanced_) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // Respecifying the whole buffer lets the driver hand out new storage instead of waiting
        // for draws that still read the last frame's data.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances_.size() * sizeof(Instance)),
                     instances_.data(), GL_STREAM_DRAW);
    }

    glViewport(columnX_, 0, columnWidth_, height);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    // With no sky to paint this starts out true, which disables both places below that would draw
    // it.
    bool skyDrawn = !sky;
    for (const RenderGroup& g : list.groups) {
        const Material& look = *g.material;
        const std::string& shader = look.shader();
        const float gloss = Clamp01(look.GetFloat("_Glossiness", 0.f));
        // The fraction is cut off, so 2.9 selects pattern 2 and 0.5 selects none. A value outside
        // 1 to 4 falls through to the glossy or plain look.
        const int pattern = int(look.GetFloat(kPatternProperty, 0.f));
        // A valid pattern wins over gloss, and a shader name other than "Lit" or "Additive" is
        // drawn unlit.
        const Look kind = shader == "Lit"        ? (pattern >= 1 && pattern <= 4 ? kPatterned
                                                    : gloss > 0.f                ? kGlossy
                                                                                 : kLit)
                          : shader == "Additive" ? kAdditive
                                                 : kUnlit;
        // Before the first look that writes no depth: the sky must not cover it.
        if (!skyDrawn && (g.transparent || kind == kAdditive)) {
            // DrawSky changes the program, blending, culling and depth writes. It has to run
            // before the state for this group is set below, or the group would be drawn with the
            // sky's settings.
            DrawSky(list, width, height, stats);
            skyDrawn = true;
        }
        if (kind == kAdditive) {
            glEnable(GL_BLEND);
            // A source of 0.8 with alpha 0.5 over 0.3 gives 0.8 * 0.5 + 0.3 = 0.7. The separate
            // alpha factors keep the framebuffer's alpha at the 1 it was cleared to.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            glEnable(GL_CULL_FACE);
        } else if (g.transparent) {
            glEnable(GL_BLEND);
            // The same 0.8 at alpha 0.5 over 0.3 gives 0.4 + 0.15 = 0.55 here, again with the
            // framebuffer's alpha untouched.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            glEnable(GL_CULL_FACE);
        } else {
            // Set again for each opaque group, so the result does not depend on which kind of
            // group came before.
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            glEnable(GL_CULL_FACE);
        }
        MeshProgram& p = ProgramFor(kind);
        // Must come before the material uniforms below, since glUniform calls write to the program
        // in use. Those are sent for each group because groups sharing a program can differ in
        // material.
        UseProgram(p, list, frame);
        const Color emission =
            look.HasColor("_EmissionColor") ? look.GetColor("_EmissionColor") : Color::Black();
        SetColor3(p.emission, emission);
        if (kind == kGlossy)
            SetColor3(p.highlight, (list.light ? list.lightColor : Color::Black()) * gloss);
        if (kind == kPatterned) {
            // Exactly one component is 1: pattern 3 sends 0 0 1 0.
            glUniform4f(p.pattern, pattern == 1 ? 1.f : 0.f, pattern == 2 ? 1.f : 0.f,
                        pattern == 3 ? 1.f : 0.f, pattern == 4 ? 1.f : 0.f);
            glUniform1f(p.patternScale, look.GetFloat(kPatternScaleProperty, 4.f));
            const Color c = look.GetColor(kPatternColorProperty, Color::White());
            glUniform4f(p.patternColor, c.r, c.g, c.b, c.a);
        }
        // instances_ mirrors the list's items index for index, so the group's first item is also
        // its first instance.
        if (instanced_)
            DrawGroupInstanced(g, p, g.first, frame, stats);
        else
            DrawGroupBatched(g, p, g.first, frame, stats);
        stats.meshObjects += int(g.count);
    }
    // Reached with the sky still undrawn when each group was opaque or there were none.
    if (!skyDrawn) DrawSky(list, width, height, stats);
    // Puts back plain state, so that blending and culling do not leak into later passes and depth
    // writes are on again.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
}

// Needs list.skybox to be set. The clear and DrawSky both take their colours from here, so the
// rows DrawSky skips match the ones it paints.
GlScenePass::SkyGradient GlScenePass::SkyColors(const RenderList& list) {
    const Material& sky = *list.skybox;
    const Color tint = sky.GetColor(RenderSettings::kTint);
    return {sky.GetColor(RenderSettings::kTopColor) * tint,
            sky.GetColor(RenderSettings::kBottomColor) * tint};
}

void GlScenePass::DrawSky(const RenderList& list, int width, int height, GlFrameStats& stats) {
    const auto [top, bottom] = SkyColors(list);
    const Transform& t = list.camera->transform();
    // The clamp keeps the half angle below 90 degrees, where the tangent has no bound. A field of
    // view of 60 gives tan 30 = 0.577.
    const float tanHalf = std::tan(Clamp(list.camera->fieldOfView, 1e-3f, 179.f) * kDeg2Rad * 0.5f);
    const float aspect = float(width) / float(std::max(height, 1));
    // Scaled so that the ray through screen point (x, y) is forward + right * x + up * y. The
    // aspect is that of the full width, not the column, because the sky covers the sides too.
    const Vec3 right = t.right() * (tanHalf * aspect);
    const Vec3 up = t.up() * tanHalf;
    const Vec3 forward = t.forward();

    // A grid row whose corner rays all point at or below the horizon is the
    // bottom colour throughout (the gradient is linear in the corners, and so
    // is a ray's height across the screen), which the clear painted already:
    // only the rows that reach above the horizon are drawn, in runs.
    auto aboveHorizon = [&](int row) {
        const float y = -1.f + 2.f * float(row) / kSkyRows;
        for (int col = 0; col <= kSkyColumns; ++col) {
            const float x = -1.f + 2.f * float(col) / kSkyColumns;
            // For a level camera forward.y and right.y are 0, so the sign of y decides: edge 12 is
            // at exactly 0 and does not count, edge 13 does. Row 12 is then the lowest row drawn,
            // because its top edge is above the horizon.
            if (forward.y + right.y * x + up.y * y > 0.f) return true;
        }
        return false;
    };
    bool drawn[kSkyRows];
    bool any = false;
    for (int row = 0; row < kSkyRows; ++row) {
        drawn[row] = aboveHorizon(row) || aboveHorizon(row + 1);
        any = any || drawn[row];
    }
    // Returns before any GL state is touched, so the column viewport needs no restoring.
    if (!any) return;

    // The whole screen: beside a portrait column the sky is what fills the sides.
    glViewport(0, 0, width, height);
    glEnable(GL_DEPTH_TEST);
    // The sky lies at the far plane, level with the cleared depth of 1. GL_LESS would reject it
    // there; GL_LEQUAL lets it fill the pixels that no mesh covered.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    sky_.Use();
    SetColor3(skyTop_, top);
    SetColor3(skyBottom_, bottom);
    glUniform3f(skyRight_, right.x, right.y, right.z);
    glUniform3f(skyUp_, up.x, up.y, up.z);
    glUniform3f(skyForward_, forward.x, forward.y, forward.z);
    glBindBuffer(GL_ARRAY_BUFFER, skyGrid_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    constexpr int kRowVertices = kSkyColumns * 6;
    for (int row = 0; row < kSkyRows;) {
        if (!drawn[row]) {
            ++row;
            continue;
        }
        // Neighbouring rows share one draw call. For rows 12 to 23 it starts at vertex 288, takes
        // 288 vertices and counts 96 triangles.
        const int first = row;
        while (row < kSkyRows && drawn[row]) ++row;
        glDrawArrays(GL_TRIANGLES, first * kRowVertices, (row - first) * kRowVertices);
        stats.CountDraw((row - first) * kSkyColumns * 2);
    }
    glDisableVertexAttribArray(0);
    glDepthMask(GL_TRUE);
    glViewport(columnX_, 0, columnWidth_, height);
}

// Expects the group's program to be in use and the frame's instance data uploaded, both of which
// Draw has done by now.
void GlScenePass::DrawGroupInstanced(const RenderGroup& g, MeshProgram&, size_t firstInstance,
                                     int64_t frame, GlFrameStats& stats) {
    const GlMeshBuffers& b = meshes_.Get(*g.mesh, frame);
    // glVertexAttribPointer records the buffer bound at the time of the call. The mesh buffer must
    // be bound for attributes 0 and 1, and the instance buffer for 2 to 5.
    glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // The draw call takes no first instance, so the pointers are shifted instead. An Instance is
    // 64 bytes: for first instance 10 the base is 640, the second row starts at 656 and the colour
    // at 688.
    const size_t base = firstInstance * sizeof(Instance);
    for (GLuint a = 2; a <= 5; ++a) {
        glEnableVertexAttribArray(a);
        const size_t offset = a == 5 ? offsetof(Instance, color)
                                     : offsetof(Instance, rows) + (a - 2) * 4 * sizeof(float);
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(base + offset));
        // A divisor of 1 advances the attribute once per instance; at 0 it would advance with each
        // vertex.
        caps_.vertexAttribDivisor(a, 1);
    }
    caps_.drawElementsInstanced(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                GLsizei(g.count));
    stats.CountDraw(TrianglesOf(g));
    ++stats.instancedDraws;
    // Divisors are global attribute state: the next program must find them at 0.
    for (GLuint a = 2; a <= 5; ++a) {
        caps_.vertexAttribDivisor(a, 0);
        glDisableVertexAttribArray(a);
    }
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
}

void GlScenePass::DrawGroupBatched(const RenderGroup& g, MeshProgram& p, size_t firstInstance,
                                   int64_t frame, GlFrameStats& stats) {
    // The cached copy repeats the mesh, and each vertex carries the number of its copy as
    // attribute 2, which ties it to one object's uniforms.
    const GlMeshBuffers& b = meshes_.GetBatched(*g.mesh, batchSize_, frame);
    glBindBuffer(GL_ARRAY_BUFFER, b.batchVertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.batchIndices);
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GlBatchVertex),
                          reinterpret_cast<const void*>(offsetof(GlBatchVertex, position)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GlBatchVertex),
                          reinterpret_cast<const void*>(offsetof(GlBatchVertex, normal)));
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(GlBatchVertex),
                          reinterpret_cast<const void*>(offsetof(GlBatchVertex, copy)));
    // Rows and colours sit apart in the uniform arrays; gather each chunk.
    float rows[64 * 12];
    // Both arrays hold 64 objects, so batchCopies must not exceed that. It must also be at least
    // 1, or the loop below would never advance.
    float colors[64 * 4];
    for (uint32_t done = 0; done < g.count;) {
        // A group of 130 with 60 copies is drawn as 60, 60 and 10.
        const int n = int(std::min<uint32_t>(uint32_t(b.batchCopies), g.count - done));
        for (int k = 0; k < n; ++k) {
            const Instance& in = instances_[firstInstance + done + size_t(k)];
            std::copy(in.rows, in.rows + 12, rows + k * 12);
            std::copy(in.color, in.color + 4, colors + k * 4);
        }
        // Counted in four-component vectors: 60 objects take 180 for the rows and 60 for the
        // colours, 240 in all.
        glUniform4fv(p.rows, n * 3, rows);
        glUniform4fv(p.colors, n, colors);
        // Drawing a prefix of the index buffer leaves out the unused copies in a short last chunk.
        // indexCount is the count for one copy.
        glDrawElements(GL_TRIANGLES, b.indexCount * n, GL_UNSIGNED_SHORT, nullptr);
        stats.CountDraw(g.mesh->triangleCount() * n);
        ++stats.batchedDraws;
        done += uint32_t(n);
    }
    for (GLuint a = 0; a < 3; ++a) glDisableVertexAttribArray(a);
}

}  // namespace engine
