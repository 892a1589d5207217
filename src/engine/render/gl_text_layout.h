// GlTextLayout: a label's styled runs as glyph quads in screen pixels.
//
// Lines break at '\n' and, when a line would run past the box, at its last
// space (a single word longer than the box is not split: it overflows, as a
// score does). Lines are aligned left, centred or right in the box; the block
// of lines sits at the top, middle or bottom of it and may overflow it
// vertically. Line starts and baselines snap to whole pixels, so small labels
// stay crisp.
//
// Bold (the label's or a <b> run's) is drawn twice, the second copy a little
// to the right, and advances by that much more: the one face serves both.
// A run's own colour keeps the label's alpha (fades reach coloured words).
// Characters the atlas lacks show as '?'.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class GlUiAtlas;

struct GlGlyphQuad {
    Vec2 min{0.f};
    Vec2 max{0.f};
    Vec2 uvMin{0.f};  // at min (bottom-left)
    Vec2 uvMax{0.f};  // at max (top-right)
    Color color;
};

struct GlTextParams {
    UiRect box;
    // The em size on screen (fontSize x the canvas's pixel scale).
    float pixelSize = 40.f;
    Color color = Color::White();
    bool bold = false;
    TextAlign align = TextAlign::Center;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
};

class GlTextLayout {
  public:
    // Appends the label's quads to `out`; returns how many it appended.
    int Layout(const GlUiAtlas& atlas, const std::vector<TextRun>& runs, const GlTextParams& params,
               std::vector<GlGlyphQuad>& out);

    // The widest line of the last Layout, in pixels (tests, auto-sizing).
    float lastWidth() const { return lastWidth_; }
    int lastLineCount() const { return int(lines_.size()); }

  private:
    struct Char {
        uint32_t codepoint;
        uint16_t run;
        float advance;  // including kerning toward the next character
    };
    struct Line {
        size_t first;
        size_t end;
        float width;
    };

    std::vector<Char> chars_;
    std::vector<Line> lines_;
    float lastWidth_ = 0.f;
};

// Decodes UTF-8 (a bad byte reads as U+FFFD and decoding goes on).
void DecodeUtf8(std::string_view text, std::vector<uint32_t>& out);

}  // namespace engine
