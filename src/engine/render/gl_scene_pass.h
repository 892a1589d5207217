// GlScenePass: the sky and the meshes of a render list.
//
// Sky. The sky material's "_BottomColor" (at and below the horizon) blends
// to "_TopColor" (at the zenith) by the elevation of the view ray, times
// "_Tint". The blend runs with the square root of the ray's height, so that
// the band a road camera sees just above the horizon still shows the gradient
// rather than a flat bottom colour. It is worked out at the corners of a
// screen grid on the far plane and drawn after the opaque meshes (before the
// first look that writes no depth), so covered pixels cost nothing. Below the
// horizon the sky is its bottom colour throughout: the frame is cleared to it
// and only the grid rows that reach above the horizon are drawn.
//
// Meshes. Each render group (one mesh, one look) is drawn with the group's
// material as uniforms and every item's world matrix and main colour as
// per-object data:
//   instanced  per-instance attributes (three matrix rows and the colour) and
//              one glDrawElementsInstanced per group;
//   batched    without instancing: up to `batchSize` objects per draw, their
//              rows and colours in uniform arrays, over the mesh's batched
//              copy (see gl_mesh_cache.h).
// Lighting ("Lit"): the ambient plus one directional light (Lambert) plus
// "_EmissionColor", per vertex; with "_Glossiness" above 0, a Blinn-Phong
// highlight per pixel scaled by it. Fog, linear in the distance from the
// camera, is worked out per vertex and mixes toward the fog colour (toward
// black for additive looks, which would otherwise light up the fog). Per-pixel
// work is kept to the least because a software rasteriser (llvmpipe) pays for
// every interpolated value and runs both sides of every branch: each look is
// its own program (lit, lit glossy, unlit, additive), and a plain look hands
// its fragments one finished colour. Normals go through the inverse transpose
// of the object's matrix (worked out per vertex from its rows as the cofactor
// matrix), so squashed balls, flat coins and boxes under a stretched parent are
// lit like the surfaces they show.
//
// Patterns ("Lit" with "_Pattern" 1 bands, 2 segments, 3 dots, 4 stripes): a second
// colour "_PatternColor" (its alpha the strength) laid over the main one by
// a mask worked out per pixel from the mesh's own coordinates, so the
// pattern sits on the object and turns with it; "_PatternScale" says how
// many fit across the mesh. Lit like the main colour, without a highlight:
// the pattern is the finish. Its own program, built when first used. The
// UI's patterned shapes draw the same patterns (shaders/ui_pattern.glsl).
//
// The shaders are files in shaders/ (mesh.*, sky.*), embedded at build time.
//
// Blend per group: opaque looks write depth; transparent ones blend by alpha
// without writing depth; "Additive" adds without writing depth. Every look
// culls back faces (mesh.h's clockwise front faces): a surface meant to show
// from both sides carries both faces, and drawing the back faces of a closed
// or two-sided mesh as well would add its light twice.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/gl_caps.h"
#include "engine/render/gl_frame_stats.h"
#include "engine/render/gl_mesh_cache.h"
#include "engine/render/gl_program.h"

namespace engine {

struct RenderList;
struct RenderGroup;

class GlScenePass {
  public:
    explicit GlScenePass(const GlCaps& caps, bool allowInstancing);
    ~GlScenePass();
    GlScenePass(const GlScenePass&) = delete;
    GlScenePass& operator=(const GlScenePass&) = delete;

    // Clears the bound framebuffer and draws the list's sky and meshes.
    // Clears and paints the sky over all of width x height; the meshes go into
    // the column from columnX, columnWidth wide (the whole width when the
    // camera keeps none). Leaves the column as the viewport for the effects.
    void Draw(const RenderList& list, int width, int height, int columnX, int columnWidth,
              int64_t frame, GlFrameStats& stats);

    bool instancing() const { return instanced_; }
    int batchSize() const { return batchSize_; }
    GlMeshCache& meshes() { return meshes_; }

  private:
    enum Look { kLit, kGlossy, kUnlit, kAdditive, kPatterned, kLookCount };
    struct MeshProgram {
        GlProgram program;
        GLint viewProjection = -1, cameraPosition = -1, fog = -1, toLight = -1, lightColor = -1,
              ambient = -1, fogColor = -1, emission = -1, highlight = -1, rows = -1, colors = -1,
              pattern = -1, patternColor = -1, patternScale = -1;
        int64_t frameUniformsSet = -1;
    };
    struct Instance {
        float rows[12];
        float color[4];
    };

    struct SkyGradient {
        Color top, bottom;
    };
    static SkyGradient SkyColors(const RenderList& list);
    void DrawSky(const RenderList& list, int width, int height, GlFrameStats& stats);
    int columnX_ = 0;
    int columnWidth_ = 0;
    MeshProgram& ProgramFor(Look look);
    void UseProgram(MeshProgram& p, const RenderList& list, int64_t frame);
    void DrawGroupInstanced(const RenderGroup& group, MeshProgram& p, size_t firstInstance,
                            int64_t frame, GlFrameStats& stats);
    void DrawGroupBatched(const RenderGroup& group, MeshProgram& p, size_t firstInstance,
                          int64_t frame, GlFrameStats& stats);

    const GlCaps& caps_;
    bool instanced_ = false;
    int batchSize_ = 1;
    GlMeshCache meshes_;
    MeshProgram programs_[kLookCount];
    GlProgram sky_;
    GLint skyTop_ = -1, skyBottom_ = -1, skyRight_ = -1, skyUp_ = -1, skyForward_ = -1;
    GLuint skyGrid_ = 0;
    GLuint instanceBuffer_ = 0;
    std::vector<Instance> instances_;
};

}  // namespace engine
