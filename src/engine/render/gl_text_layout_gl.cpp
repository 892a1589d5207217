// Greedy line filling over the flattened characters of every run, then one
// pass per line that places glyphs from the pen position. Kerning joins runs
// (a colour change mid-word keeps the word's spacing).
#include "engine/render/gl_text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/gl_ui_atlas.h"

namespace engine {
namespace {

// Layout refills two member vectors on each call: chars_ holds the decoded characters of the runs
// with their advances, and lines_ holds index ranges into chars_. Advances must be final, bold and
// kerning included, before lines are measured, because the wrap test, the alignment widths and the
// drawing pen all sum the same numbers. Both vectors stay filled after the call for lastLineCount,
// so one layout object must not be used by two threads at once.
constexpr uint32_t kReplacement = 0xFFFD;

// The 0.6 pixel floor takes over below 15 pixels: a 40 pixel label shifts by 1.6, a 10 pixel one
// by 0.6 rather than 0.4.
float BoldOffset(float pixelSize) {
    return std::max(0.6f, pixelSize * 0.04f);
}

}  // namespace

void DecodeUtf8(std::string_view text, std::vector<uint32_t>& out) {
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        // Zero extra bytes marks a byte that cannot start a sequence, such as a stray continuation
        // byte.
        size_t extra = 0;
        uint32_t cp = 0;
        if ((b & 0xE0) == 0xC0) {
            extra = 1, cp = b & 0x1Fu;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, cp = b & 0x0Fu;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, cp = b & 0x07u;
        }
        // i + extra is the index of the last byte needed, so a sequence cut off by the end of the
        // text fails before it is read.
        bool ok = extra > 0 && i + extra < text.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            ok = (c & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (c & 0x3Fu);
        }
        out.push_back(ok ? cp : kReplacement);
        // A failure skips one byte only, so C3 followed by 'A' gives U+FFFD and then 'A'.
        i += ok ? extra + 1 : 1;
    }
}

int GlTextLayout::Layout(const GlUiAtlas& atlas, const std::vector<TextRun>& runs,
                         const GlTextParams& params, std::vector<GlGlyphQuad>& out) {
    chars_.clear();
    lines_.clear();
    lastWidth_ = 0.f;
    // The negated comparison also turns away a NaN size.
    if (!atlas.hasFont() || runs.empty() || !(params.pixelSize > 0.5f)) return 0;

    const float px = params.pixelSize;
    const int size = atlas.PickSize(px);
    const float scale = px / float(GlUiAtlas::kBakeSizes[size]);
    const float boldOffset = BoldOffset(px);

    std::vector<uint32_t> decoded;
    for (size_t r = 0; r < runs.size(); ++r) {
        decoded.clear();
        DecodeUtf8(runs[r].text, decoded);
        const bool bold = params.bold || runs[r].bold;
        for (uint32_t cp : decoded) {
            if (cp == '\r') continue;
            if (cp == '\t') cp = ' ';
            // '\n' has no glyph but must survive for the line pass; U+FFFD is not baked, so bad
            // bytes end up here as '?'.
            if (cp != '\n' && !atlas.Glyph(size, cp)) cp = '?';
            const GlGlyph* g = atlas.Glyph(size, cp);
            float advance = cp == '\n' || !g ? 0.f : g->advance * scale + (bold ? boldOffset : 0.f);
            chars_.push_back({cp, uint16_t(r), advance});
        }
    }
    // A separate pass, since a pair may span two runs. Kerning is a fraction of the em, hence px
    // and not scale.
    for (size_t i = 0; i + 1 < chars_.size(); ++i)
        if (chars_[i].codepoint != '\n' && chars_[i + 1].codepoint != '\n')
            chars_[i].advance += atlas.Kerning(chars_[i].codepoint, chars_[i + 1].codepoint) * px;

    // Lines: break at '\n'; past the box width, at the last space of the line.
    const float limit = params.box.width();
    auto widthOf = [this](size_t first, size_t end) {
        while (end > first && chars_[end - 1].codepoint == ' ')
            --end;  // trailing spaces take no room
        float w = 0.f;
        for (size_t i = first; i < end; ++i) w += chars_[i].advance;
        return w;
    };
    size_t first = 0;
    size_t lastSpace = SIZE_MAX;
    float pen = 0.f;
    for (size_t i = 0; i < chars_.size(); ++i) {
        const uint32_t cp = chars_[i].codepoint;
        if (cp == '\n') {
            lines_.push_back({first, i, widthOf(first, i)});
            first = i + 1;
            lastSpace = SIZE_MAX;
            pen = 0.f;
            continue;
        }
        pen += chars_[i].advance;
        if (cp == ' ') {
            lastSpace = i;
            continue;
        }
        // A box without width never wraps, and a lone leading space does not produce an empty
        // line.
        if (pen > limit + 0.5f && limit > 0.f && lastSpace != SIZE_MAX && lastSpace > first) {
            lines_.push_back({first, lastSpace, widthOf(first, lastSpace)});
            first = lastSpace + 1;
            lastSpace = SIZE_MAX;
            pen = 0.f;
            // The word carried over was already scanned, so its advances are summed again. With a
            // limit of 50 and advances of 10, "aaa bbb" breaks at the second b and the pen
            // restarts at 20.
            for (size_t k = first; k <= i; ++k) pen += chars_[k].advance;
        }
    }
    // Runs even with no characters, so lines_ is never empty and size() - 1 below cannot wrap
    // around.
    lines_.push_back({first, chars_.size(), widthOf(first, chars_.size())});

    const float ascent = atlas.ascent() * px;
    const float descent = atlas.descent() * px;
    const float lineHeight = (atlas.ascent() - atlas.descent() + atlas.lineGap()) * px;
    // The last line adds no line gap. Since y points up and descent is negative, subtracting it
    // adds height.
    const float block = lineHeight * float(lines_.size() - 1) + (ascent - descent);
    const UiRect& box = params.box;
    float top = box.max.y;
    if (params.verticalAlign == TextVerticalAlign::Middle) top = box.center().y + block * 0.5f;
    if (params.verticalAlign == TextVerticalAlign::Bottom) top = box.min.y + block;

    const size_t before = out.size();
    for (size_t l = 0; l < lines_.size(); ++l) {
        const Line& line = lines_[l];
        lastWidth_ = std::max(lastWidth_, line.width);
        const float baseline = std::round(top - ascent - lineHeight * float(l));
        float x = box.min.x;
        if (params.align == TextAlign::Center) x = box.center().x - line.width * 0.5f;
        if (params.align == TextAlign::Right) x = box.max.x - line.width;
        x = std::round(x);
        for (size_t i = line.first; i < line.end; ++i) {
            const Char& c = chars_[i];
            const GlGlyph* g = atlas.Glyph(size, c.codepoint);
            if (g && g->x1 > g->x0) {
                const TextRun& run = runs[c.run];
                Color color = params.color;
                if (run.color) color = WithAlpha(*run.color, run.color->a * params.color.a);
                GlGlyphQuad q;
                q.min = Vec2(x + g->x0 * scale, baseline + g->y0 * scale);
                q.max = Vec2(x + g->x1 * scale, baseline + g->y1 * scale);
                // The quad's min is its bottom, while v0 is the glyph's top, so v1 goes with min.
                q.uvMin = Vec2(g->u0, g->v1);
                q.uvMax = Vec2(g->u1, g->v0);
                q.color = color;
                out.push_back(q);
                if (params.bold || run.bold) {
                    q.min.x += boldOffset;
                    q.max.x += boldOffset;
                    out.push_back(q);
                }
            }
            x += c.advance;
        }
    }
    return int(out.size() - before);
}

}  // namespace engine
