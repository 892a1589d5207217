// Needs: the draw list of the frame, the atlas texture. One pass over the
// items fills the stream and cuts a segment wherever the program or the clip
// changes; one upload; one draw per segment.
#include "engine/render/gl_ui_pass.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

constexpr const char* kTextVertex = R"(
attribute vec2 a_position;
attribute vec4 a_geometry;
attribute vec2 a_uv;
attribute vec4 a_params;
attribute vec4 a_color;
uniform vec2 u_screen;
varying vec4 v_color;
varying vec2 v_uv;
void main() {
    v_color = a_color;
    v_uv = a_uv;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kTextFragment = R"(
uniform sampler2D u_atlas;
varying vec4 v_color;
varying vec2 v_uv;
void main() {
    gl_FragColor = vec4(v_color.rgb, v_color.a * texture2D(u_atlas, v_uv).a);
}
)";

constexpr const char* kPlainVertex = R"(
attribute vec2 a_position;
attribute vec4 a_geometry;
attribute vec2 a_uv;
attribute vec4 a_params;
attribute vec4 a_color;
uniform vec2 u_screen;
varying vec4 v_color;
varying vec4 v_edges;  // distances to the left, right, bottom, top edges
varying vec2 v_radius;  // r, 1 / 2r
void main() {
    v_color = a_color;
    vec2 p = a_geometry.xy;
    vec2 h = a_geometry.zw;
    v_edges = vec4(p.x + h.x, h.x - p.x, p.y + h.y, h.y - p.y);
    float r = max(a_params.y, 0.001);
    v_radius = vec2(r, 0.5 / r);
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Corners use (|q|^2 - r^2) / 2r for |q| - r: equal at the edge, no square root.
constexpr const char* kPlainFragment = R"(
varying vec4 v_color;
varying vec4 v_edges;
varying vec2 v_radius;
void main() {
    float r = v_radius.x;
    float ex = min(v_edges.x, v_edges.y);
    float ey = min(v_edges.z, v_edges.w);
    vec2 q = max(vec2(r - ex, r - ey), 0.0);
    float d = ex < r && ey < r ? (dot(q, q) - r * r) * v_radius.y : -min(ex, ey);
    gl_FragColor = vec4(v_color.rgb, v_color.a * clamp(0.5 - d, 0.0, 1.0));
}
)";

constexpr const char* kShapeVertex = R"(
attribute vec2 a_position;
attribute vec4 a_geometry;
attribute vec2 a_uv;
attribute vec4 a_params;
attribute vec4 a_color;
attribute vec4 a_accent;
uniform vec2 u_screen;
varying vec4 v_geometry;
varying vec4 v_params;
varying vec4 v_color;
varying vec4 v_accent;
varying vec2 v_uv;
void main() {
    v_geometry = a_geometry;
    v_params = a_params;
    v_color = a_color;
    v_accent = a_accent;
    v_uv = a_uv;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Round edges from squared distances as in the plain program; the star needs
// its true distance (it is small on screen). Built once per kind (KIND) and
// with or without a radial fill (RADIAL): every branch costs in a software
// rasteriser, so each program holds only its own shape.
constexpr const char* kShapeFragment = R"(
uniform sampler2D u_atlas;
varying vec4 v_geometry;
varying vec4 v_params;
varying vec4 v_color;
varying vec4 v_accent;
varying vec2 v_uv;

// Signed distance to a circle of radius r, from the squared length l2.
float Round(float l2, float r) { return (l2 - r * r) / (2.0 * r); }

// A five-pointed star of outer radius r, one point up.
float Star(vec2 p, float r) {
    const vec2 k1 = vec2(0.809016994, -0.587785252);
    const vec2 k2 = vec2(-0.809016994, -0.587785252);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = 0.45 * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

#if KIND >= 7
// The scene's patterns (gl_scene_pass_gl.cpp), on a point in mesh units:
// 1 bands, 2 segments, 3 dots, 4 stripes.
vec3 Patterned(vec3 base, vec4 accent, vec3 local, float pattern, float scale) {
    vec3 q = local * scale;
    vec3 cell = fract(q + 0.5) - 0.5;
    float m = pattern < 0.5 ? 0.0
            : pattern < 1.5 ? step(0.5, fract(q.y + 0.25))
            : pattern < 2.5 ? step(0.5, fract(atan(local.x, local.z) * 0.1591549 * scale))
            : pattern < 3.5 ? step(dot(cell, cell), 0.1)
                            : step(0.5, fract(q.x + 0.25));
    return mix(base, accent.rgb, m * accent.a);
}
#endif

void main() {
    vec2 p = v_geometry.xy;
    vec2 h = v_geometry.zw;
    float radius = max(min(h.x, h.y), 0.5);
    float l2 = dot(p, p);
    vec4 color = v_color;
#if KIND == 0
    float coverage = texture2D(u_atlas, v_uv).a;
#else
#if KIND == 1
    float r = min(v_params.y, radius);
    vec2 q = max(abs(p) - (h - r), 0.0);
    float d = q.x > 0.0 && q.y > 0.0 ? Round(dot(q, q), max(r, 0.001))
                                     : max(abs(p.x) - h.x, abs(p.y) - h.y);
#elif KIND == 2
    float d = Round(l2, radius);
#elif KIND == 3
    float inner = max(radius * (1.0 - clamp(v_params.y, 0.0, 1.0)), 0.001);
    float d = max(Round(l2, radius), -Round(l2, inner));
#elif KIND == 4
    float d = Star(p, radius);
#elif KIND == 5
    float d = Round(l2, radius);
    float ring = max(Round(l2, 0.81 * radius), -Round(l2, 0.67 * radius));
    color = mix(color, v_accent, clamp(0.5 - ring, 0.0, 1.0));
#elif KIND == 6
    float d = max(Round(l2, radius), -Round(l2, 0.06 * radius));
    color = mix(color, v_accent, clamp(0.5 - Round(l2, max(v_params.y, 0.01) * radius), 0.0, 1.0));
#elif KIND == 7
    // A ball as the run shows one: the point of a unit-diameter sphere under
    // each pixel, facing the viewer at -z, lit from above, patterned as the
    // scene's patterned look (v_params.y the pattern, z its scale).
    float d = Round(l2, radius);
    vec2 u = p / radius;
    vec3 n = vec3(u, -sqrt(max(1.0 - dot(u, u), 0.0)));
    color.rgb = Patterned(color.rgb, v_accent, n * 0.5, v_params.y, v_params.z);
    float lambert = max(dot(n, vec3(-0.32, 0.71, -0.62)), 0.0);
    float shine = pow(max(dot(n, vec3(-0.2, 0.45, -0.87)), 0.0), 24.0);
    color.rgb = color.rgb * (0.55 + 0.6 * lambert) + vec3(0.35 * shine);
#else
    // A square of road from above: the mesh's x across, its z up the
    // picture; the road's pieces are twice as long as the mesh is wide, so a
    // square of road shows half as much of the mesh's z.
    vec2 r = vec2(min(0.18 * min(h.x, h.y), radius));
    vec2 q = max(abs(p) - (h - r), 0.0);
    float d = q.x > 0.0 && q.y > 0.0 ? Round(dot(q, q), max(r.x, 0.001))
                                     : max(abs(p.x) - h.x, abs(p.y) - h.y);
    vec2 m = p / max(h, vec2(0.5)) * 5.0;
    color.rgb = Patterned(color.rgb, v_accent, vec3(m.x, 0.0, m.y * 0.5), v_params.y, v_params.z);
#endif
    float coverage = clamp(0.5 - d, 0.0, 1.0);
#endif
#ifdef RADIAL
    // The share of the turn from the start angle, in the fill's direction.
    float t = fract(sign(v_params.w) * (atan(p.y, p.x) - v_params.z) / 6.28318531);
    coverage *= step(t, abs(v_params.w));
#endif
    gl_FragColor = vec4(color.rgb, color.a * coverage);
}
)";

uint8_t Byte(float v) {
    return uint8_t(std::lround(Clamp01(v) * 255.f));
}

void Pack(Color c, uint8_t out[4]) {
    out[0] = Byte(c.r), out[1] = Byte(c.g), out[2] = Byte(c.b), out[3] = Byte(c.a);
}

// Uploads the atlas as white with coverage as alpha (works in every GL
// flavour: no luminance-alpha or red formats needed), with its mipmap chain
// averaged here from the coverage alone: a software rasteriser's
// glGenerateMipmap takes a fifth of a second over the whole RGBA atlas, this
// a few milliseconds. Each level averages the 2 x 2 texels under it, as
// glGenerateMipmap's box filter does (a side down to one texel pairs it with
// itself).
// One byte a pixel: the shaders read only the coverage (alpha).
void UploadAtlasWithMipmaps(const GlUiAtlas& atlas) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int w = atlas.width(), h = atlas.height();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, w, h, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 atlas.coverage().data());
    int index = 0;
    for (const std::vector<uint8_t>& level : atlas.mipmaps()) {
        w = std::max(w / 2, 1), h = std::max(h / 2, 1);
        glTexImage2D(GL_TEXTURE_2D, ++index, GL_ALPHA, w, h, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                     level.data());
    }
}

// The largest square centred in the box (round shapes and icons).
UiRect CentredSquare(const UiRect& box) {
    const float side = std::min(box.width(), box.height());
    const Vec2 c = box.center();
    return {c - Vec2(side * 0.5f), c + Vec2(side * 0.5f)};
}

}  // namespace

GlUiPass::GlUiPass(GlQuadIndices& quads, const std::string& fontPath)
    : quads_(quads), atlas_(GlUiAtlas::Shared(fontPath)) {
    // Text and plain boxes are on every screen; the shape programs are built
    // when a shape first needs one (a start-up pays only for what the first
    // screen draws) or, once the game has been running a second, one per frame.
    if (!EnsureBuilt(kText) || !EnsureBuilt(kPlain))
        throw Error("GlUiPass: the UI's text and box programs cannot be built (see the log)");

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    UploadAtlasWithMipmaps(*atlas_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenBuffers(1, &buffer_);
}

bool GlUiPass::EnsureBuilt(int index) {
    Program& p = programs_[index];
    if (p.program.built()) return true;
    if (p.failed) return false;
    try {
        if (index == kText) {
            p.program.Build("UI text", "", kTextVertex, kTextFragment,
                            {"a_position", "a_geometry", "a_uv", "a_params", "a_color"});
        } else if (index == kPlain) {
            p.program.Build("UI plain", "", kPlainVertex, kPlainFragment,
                            {"a_position", "a_geometry", "a_uv", "a_params", "a_color"});
        } else {
            const int kind = (index - kFirstShape) / 2;
            const bool radial = (index - kFirstShape) % 2 != 0;
            const std::string defines = "#define KIND " + std::to_string(kind) + "\n" +
                                        (radial ? "#define RADIAL 1\n" : "");
            p.program.Build(
                "UI shape " + std::to_string(kind) + (radial ? " radial" : ""), defines,
                kShapeVertex, kShapeFragment,
                {"a_position", "a_geometry", "a_uv", "a_params", "a_color", "a_accent"});
        }
    } catch (const Error& e) {
        p.failed = true;
        Log::Error(std::string("GlUiPass: ") + e.what() + "; what it draws is left out");
        return false;
    }
    p.screen = p.program.Uniform("u_screen");
    p.atlas = p.program.Uniform("u_atlas");
    p.program.Use();
    glUniform1i(p.atlas, 0);
    return true;
}

GlUiPass::~GlUiPass() {
    if (texture_) glDeleteTextures(1, &texture_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
}

void GlUiPass::AddQuad(const UiDrawItem& item, const Quad& q) {
    if (q.box.empty() || !(q.drawnTo > q.drawnFrom)) return;
    const Vec2 centre = q.box.center();
    const Vec2 half = q.box.size() * 0.5f;
    const float angle = item.rotation * kDeg2Rad;
    const float cosA = std::cos(angle), sinA = std::sin(angle);
    const bool turned = std::abs(item.rotation) > 1e-4f;
    int program = q.kind == kTexture       ? kText
                  : q.kind == kRoundedRect ? kPlain
                                           : ShapeProgram(q.kind, false);
    if (q.radialAmount != 0.f) program = ShapeProgram(q.kind, true);

    if (segments_.empty() || segments_.back().program != program ||
        segments_.back().clipped != item.clipped ||
        (item.clipped && segments_.back().clip != item.clip))
        segments_.push_back({uint32_t(vertices_.size() / 4), 0, program, item.clipped, item.clip});
    ++segments_.back().quadCount;

    // Local x from the left edge (cut by a horizontal fill, which keeps a hard
    // edge) to the right; the other sides get the anti-aliasing margin.
    const float left =
        q.drawnFrom > 0.f ? -half.x + 2.f * half.x * q.drawnFrom : -half.x - q.margin;
    const float right = q.drawnTo < 1.f ? -half.x + 2.f * half.x * q.drawnTo : half.x + q.margin;
    const float bottom = -half.y - q.margin, top = half.y + q.margin;

    Vertex v{};
    Pack(q.color, v.color);
    Pack(q.accent, v.accent);
    v.params[0] = float(q.kind);
    v.params[1] = q.parameter;
    v.params[2] = q.radialStart;
    v.params[3] = q.radialAmount;
    v.geometry[2] = half.x;
    v.geometry[3] = half.y;
    const Vec2 corners[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    for (const Vec2& local : corners) {
        Vec2 screen = centre + local;
        if (turned) {
            const Vec2 d = screen - item.pivot;
            screen = item.pivot + Vec2(d.x * cosA - d.y * sinA, d.x * sinA + d.y * cosA);
        }
        v.position[0] = screen.x, v.position[1] = screen.y;
        v.geometry[0] = local.x, v.geometry[1] = local.y;
        const Vec2 t = (local / glm::max(half, Vec2(1e-6f))) * 0.5f + 0.5f;  // 0..1 over the box
        v.uv[0] = q.uvMin.x + (q.uvMax.x - q.uvMin.x) * t.x;
        v.uv[1] = q.uvMin.y + (q.uvMax.y - q.uvMin.y) * t.y;
        vertices_.push_back(v);
    }
}

void GlUiPass::AddImage(const UiDrawItem& item, const Image& image) {
    const Sprite& sprite = image.sprite;
    Quad q;
    q.color = sprite.color * item.color;
    q.accent = sprite.accentColor * item.color;
    if (q.color.a <= 0.f && q.accent.a <= 0.f) return;
    q.box = item.rect;
    q.margin = 1.f;
    switch (sprite.shape) {
        case ImageShape::Rect:
            q.kind = kRoundedRect;
            break;
        case ImageShape::RoundedRect:
            q.kind = kRoundedRect;
            q.parameter = std::min(std::max(sprite.cornerRadius, 0.f) * item.pixelScale,
                                   0.5f * std::min(item.rect.width(), item.rect.height()));
            break;
        case ImageShape::Circle:
            q.kind = kCircle;
            break;
        case ImageShape::Ring:
            q.kind = kRing, q.parameter = sprite.thickness;
            break;
        case ImageShape::Star:
            q.kind = kStar;
            break;
        case ImageShape::Coin:
            q.kind = kCoin;
            break;
        case ImageShape::Disc:
            q.kind = kDisc, q.parameter = Clamp01(sprite.thickness);
            break;
        case ImageShape::Sphere:
        case ImageShape::Swatch:
            q.kind = sprite.shape == ImageShape::Sphere ? kSphere : kSwatch;
            if (sprite.shape == ImageShape::Sphere) q.box = CentredSquare(item.rect);
            // Pictures take no radial fill: its start angle carries the scale.
            q.parameter = float(int(sprite.pattern));
            q.radialStart = sprite.patternScale;
            break;
        case ImageShape::Icon: {
            q.kind = kTexture;
            q.box = CentredSquare(item.rect);
            q.margin = 0.f;
            const GlAtlasRect r = atlas_->Icon(sprite.iconName);
            q.uvMin = Vec2(r.u0, r.v1);
            q.uvMax = Vec2(r.u1, r.v0);
            break;
        }
    }
    const float amount = image.fillAmount();
    switch (image.fillMethod) {
        case FillMethod::None:
            break;
        case FillMethod::Horizontal:
            if (amount <= 0.f) return;
            if (image.fillOrigin == FillOrigin::Right)
                q.drawnFrom = 1.f - amount;
            else
                q.drawnTo = amount;
            break;
        case FillMethod::Radial360: {
            if (amount <= 0.f) return;
            if (amount >= 1.f) break;
            float start = -kPi * 0.5f;  // bottom
            if (image.fillOrigin == FillOrigin::Right) start = 0.f;
            if (image.fillOrigin == FillOrigin::Top) start = kPi * 0.5f;
            if (image.fillOrigin == FillOrigin::Left) start = kPi;
            q.radialStart = start;
            q.radialAmount = image.fillClockwise ? -amount : amount;
            break;
        }
    }
    AddQuad(item, q);
}

void GlUiPass::AddText(const UiDrawItem& item, const Text& text) {
    if (item.color.a <= 0.f || text.text.empty()) return;
    GlTextParams params;
    params.box = item.rect;
    params.pixelSize = text.fontSize * item.pixelScale;
    params.color = item.color;
    params.bold = text.bold;
    params.align = text.alignment;
    params.verticalAlign = text.verticalAlignment;
    glyphs_.clear();
    layout_.Layout(*atlas_, text.Runs(), params, glyphs_);
    for (const GlGlyphQuad& g : glyphs_) {
        Quad q;
        q.kind = kTexture;
        q.box = {g.min, g.max};
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        q.color = g.color;
        AddQuad(item, q);
    }
}

void GlUiPass::Draw(const std::vector<UiDrawItem>& items, int width, int height,
                    GlFrameStats& stats) {
    vertices_.clear();
    segments_.clear();
    for (const UiDrawItem& item : items) {
        if (item.clipped && item.clip.empty()) continue;
        const std::type_info& type = typeid(*item.graphic);
        if (type == typeid(Image))
            AddImage(item, static_cast<const Image&>(*item.graphic));
        else if (type == typeid(Text))
            AddText(item, static_cast<const Text&>(*item.graphic));
    }
    if (++framesDrawn_ > 60) {
        while (nextWarm_ < kProgramCount &&
               (programs_[nextWarm_].program.built() || programs_[nextWarm_].failed))
            ++nextWarm_;
        if (nextWarm_ < kProgramCount) EnsureBuilt(nextWarm_++);
    }
    for (const Segment& s : segments_) EnsureBuilt(s.program);
    if (vertices_.empty()) return;

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    quads_.Bind();
    for (GLuint a = 0; a < 6; ++a) glEnableVertexAttribArray(a);
    for (const Segment& s : segments_) {
        Program& p = programs_[s.program];
        if (!p.program.built()) continue;
        p.program.Use();
        // A program keeps its uniforms: the screen size is set when it changes.
        if (p.width != width || p.height != height) {
            glUniform2f(p.screen, float(width), float(height));
            p.width = width, p.height = height;
        }
        if (s.clipped) {
            glEnable(GL_SCISSOR_TEST);
            const int x0 = int(std::floor(s.clip.min.x)), y0 = int(std::floor(s.clip.min.y));
            const int x1 = int(std::ceil(s.clip.max.x)), y1 = int(std::ceil(s.clip.max.y));
            glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        for (uint32_t done = 0; done < s.quadCount;) {
            const uint32_t n = std::min<uint32_t>(s.quadCount - done, GlQuadIndices::kMaxQuads);
            const size_t base = size_t(s.firstQuad + done) * 4 * sizeof(Vertex);
            auto at = [base](size_t offset) {
                return reinterpret_cast<const void*>(base + offset);
            };
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  at(offsetof(Vertex, position)));
            glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  at(offsetof(Vertex, geometry)));
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  at(offsetof(Vertex, uv)));
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  at(offsetof(Vertex, params)));
            glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                  at(offsetof(Vertex, color)));
            glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                  at(offsetof(Vertex, accent)));
            glDrawElements(GL_TRIANGLES, GLsizei(n * 6), GL_UNSIGNED_SHORT, nullptr);
            stats.CountDraw(int(n) * 2);
            ++stats.uiDraws;
            done += n;
        }
        stats.uiQuads += int(s.quadCount);
    }
    for (GLuint a = 0; a < 6; ++a) glDisableVertexAttribArray(a);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
