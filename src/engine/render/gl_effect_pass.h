// GlEffectPass: particle systems and trails, after the meshes.
//
// Particles are camera-facing quads (the camera's right and up), their
// corners made on the CPU each frame into one stream buffer; each system is
// one draw with its own blend: additive (order-free glow) or alpha, whose
// particles are sorted far to near first. Their look is a soft round sprite,
// times the system's material colour when it has a material.
//
// Trails are ribbons through the render list's trail points, turned across
// the line of sight at every point (so they read as a band from any angle),
// their width and colour from each point (the trail's gradient over age:
// they fade where the colour's alpha does). One triangle strip per trail,
// alpha blended ("Additive" materials add).
//
// Both test depth against the meshes but do not write it, and both fade into
// the fog like the meshes do.
// Shaders: shaders/effect.vert and effect.frag, embedded at build time.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/gl_frame_stats.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_quad_indices.h"

namespace engine {

struct RenderList;
struct ParticleBatch;
struct TrailBatch;

class GlEffectPass {
  public:
    explicit GlEffectPass(GlQuadIndices& quads);
    ~GlEffectPass();
    GlEffectPass(const GlEffectPass&) = delete;
    GlEffectPass& operator=(const GlEffectPass&) = delete;

    void Draw(const RenderList& list, GlFrameStats& stats);

  private:
    struct Vertex {
        float position[3];
        float uv[2];
        Color32 color;
    };
    struct DrawSpan {
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;
        bool additive = false;
        bool strip = false;  // a trail; else quads
    };

    void AddParticles(const RenderList& list, const ParticleBatch& batch);
    void AddTrail(const RenderList& list, const TrailBatch& batch);

    GlQuadIndices& quads_;
    GlProgram program_;
    GLint viewProjection_ = -1, cameraPosition_ = -1, fog_ = -1, fogColor_ = -1, ribbon_ = -1,
          additive_ = -1;
    GLuint buffer_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<DrawSpan> draws_;
    std::vector<uint32_t> order_;
    std::vector<float> depth_;
};

}  // namespace engine
