// Needs: the render list's particle and trail batches, the camera's view (for
// its right and up). Builds one vertex stream a frame, uploads it once, then
// draws each system and trail in list order.
#include "engine/render/gl_effect_pass.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_list.h"
#include "engine/render/shaders/effect.frag.h"
#include "engine/render/shaders/effect.vert.h"

namespace engine {

// Turns trails and particle batches into world-space vertices on the CPU, then draws them with one
// program from one buffer. Draw empties the shared vertex and span lists, AddTrail and
// AddParticles append to both, and a single upload then serves all the spans. Trails are added
// before particles, so particles blend over them. A current context is needed from construction
// on, since the program and buffer are made here. The attribute names are listed in the order Draw
// numbers them, 0 to 2.
GlEffectPass::GlEffectPass(GlQuadIndices& quads) : quads_(quads) {
    program_.Build("Effects", "", shaders::kEffectVert, shaders::kEffectFrag,
                   {"a_position", "a_uv", "a_color"});
    viewProjection_ = program_.Uniform("u_viewProjection");
    cameraPosition_ = program_.Uniform("u_cameraPosition");
    fog_ = program_.Uniform("u_fog");
    fogColor_ = program_.Uniform("u_fogColor");
    ribbon_ = program_.Uniform("u_ribbon");
    additive_ = program_.Uniform("u_additive");
    glGenBuffers(1, &buffer_);
}

GlEffectPass::~GlEffectPass() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
}

// Appends four vertices for each particle that shows and one span for the whole batch. The order
// and depth vectors are members only so their storage is reused from batch to batch; their
// contents mean nothing afterwards.
void GlEffectPass::AddParticles(const RenderList& list, const ParticleBatch& batch) {
    const Mat4& v = list.view;
    // Matrices are indexed column first, so this picks the first row of the view rotation, which
    // is the camera's right in world space; the second row is its up.
    const Vec3 right(v[0][0], v[1][0], v[2][0]);
    const Vec3 up(v[0][1], v[1][1], v[2][1]);
    const Color tint = batch.material ? batch.material->color() : Color::White();
    const size_t n = batch.particles.size();

    order_.resize(n);
    std::iota(order_.begin(), order_.end(), 0u);
    depth_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec3 p = Vec3(batch.simulationToWorld * Vec4(batch.particles[i].position, 1.f));
        const Vec3 d = p - list.cameraPosition;
        // The squared distance sorts the same way as the distance and needs no root: particles 2
        // and 3 units away store 4 and 9, and the second is drawn first. Depths stay indexed by
        // particle, and only the order list is sorted.
        depth_[i] = glm::dot(d, d);
    }
    // Alpha blending needs far to near; additive glow does not care.
    if (batch.blend == ParticleBlend::Alpha)
        std::sort(order_.begin(), order_.end(),
                  [this](uint32_t a, uint32_t b) { return depth_[a] > depth_[b]; });

    DrawSpan draw;
    draw.firstVertex = uint32_t(vertices_.size());
    draw.additive = batch.blend == ParticleBlend::Additive;
    // The same -1 to 1 values place a corner and serve as its uv, so uv (0, 0) is the middle of
    // the sprite.
    static constexpr float kCorners[4][2] = {{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}};
    for (uint32_t index : order_) {
        const Particle& particle = batch.particles[index];
        // Written as a negated test so that a NaN size is skipped too. A skipped particle adds no
        // vertices, which keeps the span a multiple of four.
        if (!(particle.size > 0.f) || particle.color.a <= 0.f) continue;
        const Vec3 centre = Vec3(batch.simulationToWorld * Vec4(particle.position, 1.f));
        const float half = particle.size * 0.5f;
        Vertex vertex{};
        vertex.color = ToColor32(particle.color * tint);
        for (const auto& c : kCorners) {
            const Vec3 p = centre + right * (c[0] * half) + up * (c[1] * half);
            vertex.position[0] = p.x, vertex.position[1] = p.y, vertex.position[2] = p.z;
            vertex.uv[0] = c[0], vertex.uv[1] = c[1];
            vertices_.push_back(vertex);
        }
    }
    draw.vertexCount = uint32_t(vertices_.size()) - draw.firstVertex;
    // A batch whose particles were all skipped leaves no span, so Draw issues no call for it.
    if (draw.vertexCount) draws_.push_back(draw);
}

// Appends two vertices per point, one on each side of the line, for a single triangle strip: three
// points give six vertices and four triangles.
void GlEffectPass::AddTrail(const RenderList& list, const TrailBatch& batch) {
    const Color tint = batch.material ? batch.material->color() : Color::White();
    const TrailVertex* points = list.trailVertices.data() + batch.first;
    const int n = int(batch.count);
    const Mat4& v = list.view;
    Vec3 side(v[0][0], v[1][0], v[2][0]);  // until a point gives a better one

    DrawSpan draw;
    draw.firstVertex = uint32_t(vertices_.size());
    draw.strip = true;
    draw.additive = batch.material && batch.material->shader() == "Additive";
    for (int i = 0; i < n; ++i) {
        const TrailVertex& point = points[i];
        // The direction at a point runs from its previous to its next neighbour, clamped at the
        // ends. With four points, point 0 uses 1 minus 0, point 1 uses 2 minus 0 and point 3 uses
        // 3 minus 2.
        const Vec3 along =
            points[std::min(i + 1, n - 1)].position - points[std::max(i - 1, 0)].position;
        // The cross product is at right angles to both the trail and the line to the camera, which
        // turns the band's flat side to the viewer.
        const Vec3 across = glm::cross(along, list.cameraPosition - point.position);
        const float length = glm::length(across);
        // Neighbours at the same place, or a trail pointing straight at the camera, give a cross
        // product near zero. The previous point's side is then kept, which avoids a division by
        // zero and a sudden twist.
        if (length > 1e-6f) side = across / length;
        const float half = std::max(point.width, 0.f) * 0.5f;
        Vertex vertex{};
        vertex.color = ToColor32(point.color * tint);
        for (float s : {-1.f, 1.f}) {
            const Vec3 p = point.position + side * (s * half);
            vertex.position[0] = p.x, vertex.position[1] = p.y, vertex.position[2] = p.z;
            // The second coordinate runs from 0 to 1 by point number, not by length: five points
            // give 0, 0.25, 0.5, 0.75 and 1. The lower bound of 1 keeps a single point from
            // dividing by zero.
            vertex.uv[0] = s, vertex.uv[1] = float(i) / float(std::max(n - 1, 1));
            vertices_.push_back(vertex);
        }
    }
    draw.vertexCount = uint32_t(vertices_.size()) - draw.firstVertex;
    draws_.push_back(draw);
}

void GlEffectPass::Draw(const RenderList& list, GlFrameStats& stats) {
    if (!list.camera || (list.particleBatches.empty() && list.trailBatches.empty())) return;
    vertices_.clear();
    draws_.clear();
    for (const TrailBatch& t : list.trailBatches) AddTrail(list, t);
    for (const ParticleBatch& p : list.particleBatches) AddParticles(list, p);
    if (draws_.empty()) return;

    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // The whole store is specified afresh each frame, so the driver can hand out new memory rather
    // than wait for draws still reading the old.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    program_.Use();
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, &list.viewProjection[0][0]);
    glUniform3f(cameraPosition_, list.cameraPosition.x, list.cameraPosition.y,
                list.cameraPosition.z);
    // The minimum span keeps the reciprocal finite when fog starts and ends at the same distance.
    // A start of 10 and an end of 30 send 30 and 0.05.
    const float span = std::max(list.fogEnd - list.fogStart, 1e-4f);
    glUniform3f(fog_, list.fogEnd, 1.f / span, list.fog ? 1.f : 0.f);
    glUniform3f(fogColor_, list.fogColor.r, list.fogColor.g, list.fogColor.b);

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Which way a ribbon's triangles wind depends on how its side vector turned, so either face
    // may be towards the camera.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    quads_.Bind();
    for (const DrawSpan& d : draws_) {
        // Additive adds source times alpha to what is there; the other mode also scales what is
        // there by one minus alpha. Both leave the framebuffer's alpha as it was.
        if (d.additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glUniform1f(ribbon_, d.strip ? 1.f : 0.f);
        glUniform1f(additive_, d.additive ? 1.f : 0.f);
        if (d.strip) {
            // The attributes point at the start of the buffer here, because glDrawArrays takes the
            // trail's first vertex itself.
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(offsetof(Vertex, position)));
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(offsetof(Vertex, uv)));
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(offsetof(Vertex, color)));
            glDrawArrays(GL_TRIANGLE_STRIP, GLint(d.firstVertex), GLsizei(d.vertexCount));
            stats.CountDraw(int(d.vertexCount) - 2);
            ++stats.trails;
            continue;
        }
        // Quads: the shared index buffer counts from 0, so point the attributes
        // at each chunk's first vertex.
        for (uint32_t done = 0; done < d.vertexCount;) {
            // A large batch is split to fit the shared indices: if the limit were 4 quads, 10
            // quads would go out as 4, 4 and 2. The loop ends exactly because the span holds whole
            // quads.
            const uint32_t quads =
                std::min<uint32_t>((d.vertexCount - done) / 4, GlQuadIndices::kMaxQuads);
            const size_t base = size_t(d.firstVertex + done) * sizeof(Vertex);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(base + offsetof(Vertex, position)));
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(base + offsetof(Vertex, uv)));
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                  reinterpret_cast<const void*>(base + offsetof(Vertex, color)));
            glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_SHORT, nullptr);
            stats.CountDraw(int(quads) * 2);
            stats.particles += int(quads);
            done += quads * 4;
        }
    }
    for (GLuint a = 0; a < 3; ++a) glDisableVertexAttribArray(a);
    glDisable(GL_BLEND);
    // Depth writes must come back on, as glClear also obeys the mask and would otherwise leave the
    // depth buffer uncleared.
    glDepthMask(GL_TRUE);
}

}  // namespace engine
