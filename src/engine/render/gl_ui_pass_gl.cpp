// Needs: the draw list of the frame, the atlas texture, the shape styles
// (ui_shape.h). One pass over the items fills the stream and cuts a segment
// wherever the program or the clip changes; one upload; one draw per segment.
// A shape's program is found by its style's address among the slots met so
// far (a handful), so no name is looked up per item.
#include "engine/render/gl_ui_pass.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/shaders/ui_circle.glsl.h"
#include "engine/render/shaders/ui_pattern.glsl.h"
#include "engine/render/shaders/ui_plain.frag.h"
#include "engine/render/shaders/ui_plain.vert.h"
#include "engine/render/shaders/ui_ring.glsl.h"
#include "engine/render/shaders/ui_rounded_rect.glsl.h"
#include "engine/render/shaders/ui_shape.frag.h"
#include "engine/render/shaders/ui_shape.vert.h"
#include "engine/render/shaders/ui_shape_head.frag.h"
#include "engine/render/shaders/ui_star.glsl.h"
#include "engine/render/shaders/ui_text.frag.h"
#include "engine/render/shaders/ui_text.vert.h"
#include "engine/ui/icon_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

using namespace builtin_shapes;

// The engine's own distance functions; a registered style brings its own.
const char* EngineGlsl(const UiShapeStyle* style) {
    if (style == &kRect || style == &kRoundedRect) return shaders::kUiRoundedRectGlsl;
    if (style == &kCircle) return shaders::kUiCircleGlsl;
    if (style == &kRing) return shaders::kUiRingGlsl;
    if (style == &kStar) return shaders::kUiStarGlsl;
    return nullptr;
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
    : quads_(quads), fontPath_(fontPath), programs_(kFirstShape) {
    // Text and plain boxes are on every screen; the shape programs are built
    // when a shape first needs one (a start-up pays only for what the first
    // screen draws) or, once the game has been running a second, one per frame.
    if (!EnsureBuilt(kText) || !EnsureBuilt(kPlain))
        throw Error("GlUiPass: the UI's text and box programs cannot be built (see the log)");

    glGenTextures(1, &texture_);
    glGenBuffers(1, &buffer_);
}

const GlUiAtlas& GlUiPass::atlas() {
    // Taken when first needed rather than when the pass is made: a game
    // registers its icons after the window (and this pass) exists but before
    // its first frame, and the shared atlas is then baked once, with them.
    if (!atlas_) atlas_ = GlUiAtlas::Shared(fontPath_);
    return *atlas_;
}

void GlUiPass::UploadAtlas() {
    glBindTexture(GL_TEXTURE_2D, texture_);
    UploadAtlasWithMipmaps(*atlas_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

int GlUiPass::ShapeSlot(const UiShapeStyle& style) {
    for (size_t i = 0; i < shapeStyles_.size(); ++i)
        if (shapeStyles_[i] == &style) return int(i);
    shapeStyles_.push_back(&style);
    programs_.resize(programs_.size() + 2);
    return int(shapeStyles_.size() - 1);
}

int GlUiPass::ProgramFor(const UiShapeStyle* style, bool radial) {
    if (!style || (style == &kIcon && !radial)) return kText;
    if (style == &kRect || style == &kRoundedRect) {
        if (!radial) return kPlain;
        style = &kRoundedRect;
    }
    return kFirstShape + 2 * ShapeSlot(*style) + (radial ? 1 : 0);
}

bool GlUiPass::EnsureBuilt(int index) {
    Program& p = programs_[size_t(index)];
    if (p.program.built()) return true;
    if (p.failed) return false;
    try {
        if (index == kText) {
            p.program.Build("UI text", "", shaders::kUiTextVert, shaders::kUiTextFrag,
                            {"a_position", "a_geometry", "a_uv", "a_params", "a_color"});
        } else if (index == kPlain) {
            p.program.Build("UI plain", "", shaders::kUiPlainVert, shaders::kUiPlainFrag,
                            {"a_position", "a_geometry", "a_uv", "a_params", "a_color"});
        } else {
            const UiShapeStyle& style = *shapeStyles_[size_t(index - kFirstShape) / 2];
            const bool radial = (index - kFirstShape) % 2 != 0;
            const bool atlas = &style == &kIcon;
            const char* glsl = EngineGlsl(&style);
            if (!glsl) glsl = style.glsl ? style.glsl : "";
            if (!atlas && !*glsl)
                throw Error(std::string("the shape '") + style.name +
                            "' has no ShapeDistance (give its style GLSL)");
            const std::string defines = std::string(atlas ? "#define ATLAS 1\n" : "") +
                                        (radial ? "#define RADIAL 1\n" : "");
            const std::string fragment = std::string(shaders::kUiShapeHeadFrag) +
                                         (style.patterned ? shaders::kUiPatternGlsl : "") +
                                         (atlas ? "" : glsl) + shaders::kUiShapeFrag;
            p.program.Build(
                std::string("UI shape ") + style.name + (radial ? " radial" : ""), defines,
                shaders::kUiShapeVert, fragment,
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
    const int program = ProgramFor(q.style, q.radialAmount != 0.f);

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
    v.color = ToColor32(q.color);
    v.accent = ToColor32(q.accent);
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
    const UiShapeStyle& style = sprite.shape.style();
    Quad q;
    q.color = sprite.color * item.color;
    q.accent = sprite.accentColor * item.color;
    if (q.color.a <= 0.f && q.accent.a <= 0.f) return;
    q.style = &style;
    q.box = style.square ? CentredSquare(item.rect) : item.rect;
    q.margin = 1.f;
    if (style.params) {
        const UiShapeParams params = style.params(sprite, item.pixelScale);
        q.parameter = params.parameter;
        q.radialStart = params.second;
    }
    if (&style == &kRoundedRect)
        q.parameter = std::min(q.parameter, 0.5f * std::min(item.rect.width(), item.rect.height()));
    if (&style == &kIcon) {
        q.margin = 0.f;
        const GlAtlasRect r = atlas_->Icon(sprite.iconName);
        q.uvMin = Vec2(r.u0, r.v1);
        q.uvMax = Vec2(r.u1, r.v0);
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
            // A shape that carries a second parameter where the fill's angle
            // would go is drawn whole.
            if (!style.radialFill) break;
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
        q.box = {g.min, g.max};
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        q.color = g.color;
        AddQuad(item, q);
    }
}

void GlUiPass::Draw(const std::vector<UiDrawItem>& items, int width, int height,
                    GlFrameStats& stats) {
    // The first frame, or an icon registered since the atlas was baked: the
    // atlas of the registry as it stands now (shared: baked once for every
    // renderer, and usually already, on a worker while the window opened).
    if (!uploaded_ || atlas_->iconGeneration() != IconRegistry::Generation()) {
        if (uploaded_)
            Log::Info(
                "GlUiPass: icons were registered after the UI atlas was baked; baking it "
                "again");
        atlas_ = GlUiAtlas::Shared(fontPath_);
        UploadAtlas();
        uploaded_ = true;
    }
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
        // Every registered shape gets its slots (a shape registered later
        // joins the queue), then the first program not built is built. The
        // plain variants of rects and icons are the fixed programs.
        if (const size_t count = UiShapeRegistry::Count(); count != registeredSeen_) {
            for (ImageShape shape : UiShapeRegistry::All()) {
                ProgramFor(&shape.style(), false);
                ProgramFor(&shape.style(), true);
            }
            registeredSeen_ = count;
        }
        auto wanted = [this](size_t i) {
            if (i < kFirstShape || (i - kFirstShape) % 2 != 0) return true;
            const UiShapeStyle* style = shapeStyles_[(i - kFirstShape) / 2];
            return style != &kRoundedRect && style != &kIcon;
        };
        while (nextWarm_ < programs_.size() && (programs_[nextWarm_].program.built() ||
                                                programs_[nextWarm_].failed || !wanted(nextWarm_)))
            ++nextWarm_;
        if (nextWarm_ < programs_.size()) EnsureBuilt(int(nextWarm_++));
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
        Program& p = programs_[size_t(s.program)];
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
