// GlUiPass: the UI draw list (draw_list.h) over the scene, in screen pixels
// with the origin at the bottom-left.
//
// Every item becomes quads in one vertex stream; a draw call covers each run
// of quads that share a program and a clip rectangle, so the UI costs a few
// draw calls rather than one per widget. The programs differ because a
// software rasteriser (llvmpipe) runs both sides of every branch and pays for
// every interpolated value, so each kind of pixel gets only the work it needs:
//   text   glyphs and icons: coverage from the atlas (shaders/ui_text.*);
//   plain  rects and rounded rects (the bulk, and the big panels): the colour
//          and the distances to the four edges, corners rounded from squared
//          distances (shaders/ui_plain.*);
//   shape  every other shape (ui_shape.h), and rects and icons under a radial
//          fill: one program per shape and fill, put together from
//          shaders/ui_shape_head.frag, the scene's patterns
//          (shaders/ui_pattern.glsl) for a patterned shape, the shape's own
//          ShapeDistance (the engine's in shaders/ui_<shape>.glsl, a game's
//          registered with its style) and shaders/ui_shape.frag.
// Edges are anti-aliased over one pixel. A horizontal fill cuts the quad
// itself (the shape is worked out for the whole box, drawn for the filled
// part). Shapes whose style says `square`, and icons, fit the largest centred
// square of their box, and round shapes take the shorter half side as their
// radius, so a non-square box never stretches them. Items turn about their
// pivot by their rotation; clipped items (scroll views, masks) use the scissor.
//
// Colours: an image's sprite colours times the item's colour (whose alpha
// carries the CanvasGroups'); a shape may mix in the sprite's accent colour.
//
// Icons come from the shared atlas (gl_ui_atlas.h); when an icon is
// registered after that atlas was baked, the next Draw takes a new one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/gl_frame_stats.h"
#include "engine/render/gl_program.h"
#include "engine/render/gl_quad_indices.h"
#include "engine/render/gl_text_layout.h"
#include "engine/render/gl_ui_atlas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/ui_shape.h"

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

    // The shared atlas, taken (and baked, if no one has) on first use.
    const GlUiAtlas& atlas();

  private:
    // Fixed programs first, then two per shape style (without and with a
    // radial fill), in the order styles were first met.
    enum { kText, kPlain, kFirstShape };
    struct Vertex {
        float position[2];
        float geometry[4];  // local x, y (pixels from the box centre), half width, half height
        float uv[2];
        float params[4];  // unused, parameter, second parameter or radial start, radial amount
        Color32 color;
        Color32 accent;
    };
    struct Quad {
        UiRect box;
        const UiShapeStyle* style = nullptr;  // null: a glyph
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
    // The program that draws a quad of `style` (null: a glyph).
    int ProgramFor(const UiShapeStyle* style, bool radial);
    // The slot of a shaded style's programs, added when first met.
    int ShapeSlot(const UiShapeStyle& style);
    // Builds program `index` unless it is built (or failed). False if unusable.
    bool EnsureBuilt(int index);

    void AddImage(const UiDrawItem& item, const Image& image);
    void AddText(const UiDrawItem& item, const Text& text);
    void AddQuad(const UiDrawItem& item, const Quad& quad);
    void UploadAtlas();

    GlQuadIndices& quads_;
    std::string fontPath_;
    std::shared_ptr<const GlUiAtlas> atlas_;
    GlTextLayout layout_;
    std::vector<Program> programs_;
    // The style of each shape slot (programs kFirstShape + 2 * slot, + 1 radial).
    std::vector<const UiShapeStyle*> shapeStyles_;
    // Frames drawn; after a second of them, one shape program not yet needed
    // is built per frame, so that a shape first seen mid-run costs no build.
    int64_t framesDrawn_ = 0;
    size_t nextWarm_ = 0;
    size_t registeredSeen_ = 0;  // UiShapeRegistry::Count() when last looked at
    GLuint texture_ = 0;
    bool uploaded_ = false;  // texture_ holds atlas_
    GLuint buffer_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Segment> segments_;
    std::vector<GlGlyphQuad> glyphs_;
};

}  // namespace engine
