// GlUiPass: the UI draw list (draw_list.h) over the scene, in screen pixels
// with the origin at the bottom-left.
//
// Every item becomes quads in one vertex stream; a draw call covers each run
// of quads that share a program and a clip rectangle, so the UI costs a few
// draw calls rather than one per widget. Three programs, because a software
// rasteriser (llvmpipe) runs both sides of every branch and pays for every
// interpolated value, so each kind of pixel gets only the work it needs:
//   text   glyphs and icons: coverage from the atlas;
//   plain  rects and rounded rects (the bulk, and the big panels): the colour
//          and the distances to the four edges, corners rounded from squared
//          distances;
//   shape  circle, ring, star, coin, disc and radial fills: the full signed
//          distance of the sprite's shape, one program per kind.
// Edges are anti-aliased over one pixel. A horizontal fill cuts the quad
// itself (the shape is worked out for the whole box, drawn for the filled
// part). Round shapes and icons fit the largest centred square of their box,
// so a non-square box never stretches them. Items turn about their pivot by
// their rotation; clipped items (scroll views, masks) use the scissor.
//
// Colours: an image's sprite colours times the item's colour (whose alpha
// carries the CanvasGroups'); a coin rings and a disc labels in the sprite's
// accent colour.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl_frame_stats.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_quad_indices.h"
#include "engine/render/gl_text_layout.h"
#include "engine/render/gl_ui_atlas.h"
#include "engine/ui/draw_list.h"

namespace engine {

class Image;
class Text;

class GlUiPass {
  public:
    GlUiPass(GlQuadIndices& quads, const std::string& fontPath);
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    void Draw(const std::vector<UiDrawItem>& items, int width, int height, GlFrameStats& stats);

    const GlUiAtlas& atlas() const { return *atlas_; }

  private:
    enum Kind {
        kTexture = 0,
        kRoundedRect,
        kCircle,
        kRing,
        kStar,
        kCoin,
        kDisc,
        kSphere,
        kSwatch,
        kKindCount
    };
    // Text, plain, then a shape program per kind, without and with a radial fill.
    enum { kText, kPlain, kFirstShape, kProgramCount = kFirstShape + 2 * kKindCount };
    static int ShapeProgram(int kind, bool radial) {
        return kFirstShape + 2 * kind + (radial ? 1 : 0);
    }
    struct Vertex {
        float position[2];
        float geometry[4];  // local x, y (pixels from the box centre), half width, half height
        float uv[2];
        float
            params[4];  // kind, parameter, radial fill start angle, signed radial amount (0: none)
        uint8_t color[4];
        uint8_t accent[4];
    };
    struct Quad {
        UiRect box;
        int kind = kRoundedRect;
        float parameter = 0.f;
        Vec2 uvMin{0.f}, uvMax{0.f};
        Color color, accent;
        float radialStart = 0.f;
        float radialAmount = 0.f;  // signed by direction; 0 draws it all
        // Horizontal fill: the part of the box drawn, 0..1 from its left edge.
        float drawnFrom = 0.f, drawnTo = 1.f;
        float margin = 0.f;  // pixels of anti-aliasing room around the box
    };
    struct Segment {
        uint32_t firstQuad = 0;
        uint32_t quadCount = 0;
        int program = kPlain;
        bool clipped = false;
        UiRect clip;
    };
    struct Program {
        GlProgram program;
        GLint screen = -1, atlas = -1;
        int width = 0, height = 0;  // the screen size its u_screen holds
        bool failed = false;        // its build threw; logged once, its quads are skipped
    };
    // Builds program `index` unless it is built (or failed). False if unusable.
    bool EnsureBuilt(int index);

    void AddImage(const UiDrawItem& item, const Image& image);
    void AddText(const UiDrawItem& item, const Text& text);
    void AddQuad(const UiDrawItem& item, const Quad& quad);

    GlQuadIndices& quads_;
    std::shared_ptr<const GlUiAtlas> atlas_;
    GlTextLayout layout_;
    Program programs_[kProgramCount];
    // Frames drawn; after a second of them, one shape program not yet needed
    // is built per frame, so that a shape first seen mid-run costs no build.
    int64_t framesDrawn_ = 0;
    int nextWarm_ = 0;
    GLuint texture_ = 0;
    GLuint buffer_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Segment> segments_;
    std::vector<GlGlyphQuad> glyphs_;
};

}  // namespace engine
