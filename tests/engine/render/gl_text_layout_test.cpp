// Text layout on the CPU atlas (no GL context needed): where lines break,
// where they sit in the label's box, and what bold, colour runs and unknown
// characters turn into.

// Built only with the device library (GLFW + GL ES), which defines this.
#if CHROMA_HAVE_DEVICE

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl_text_layout.h"
#include "engine/render/gl_ui_atlas.h"

namespace engine {
namespace {

// Lays strings out against a baked atlas and checks the glyph quads, line counts and widths that
// result. A test builds its parameters with In, passes them through Lay, and gets the quads back,
// while the line count and width stay in the layout object until the next call, so they must be
// read before laying out again. The atlas belongs to the suite and is only read. The plain TEST
// cases for halving and UTF-8 call functions that need no atlas, so they run even where the font
// is not installed.
class GlTextLayoutTest : public ::testing::Test {
  protected:
    // Baking takes a while: one atlas for the suite.
    static void SetUpTestSuite() {
        if (!GlUiAtlas::FindFont().empty()) atlas_ = GlUiAtlas::Shared();
    }
    static void TearDownTestSuite() { atlas_.reset(); }
    // atlas_ stays null when no font was found, and Lay dereferences it, so the skip here must
    // come before each test body.
    void SetUp() override {
        if (!atlas_) GTEST_SKIP() << GlUiAtlas::kFontFile << " is not installed";
    }

    // The text passes through the rich text parser first, so tags in it are markup, not characters
    // to draw.
    std::vector<GlGlyphQuad> Lay(const std::string& text, GlTextParams params) {
        std::vector<GlGlyphQuad> quads;
        layout.Layout(*atlas_, ParseRichText(text), params, quads);
        return quads;
    }
    // The 40 pixel size is what the tolerances below are fractions of; change both together.
    static GlTextParams In(UiRect box, TextAlign align = TextAlign::Center,
                           TextVerticalAlign vertical = TextVerticalAlign::Middle) {
        GlTextParams p;
        p.box = box;
        p.pixelSize = 40.f;
        p.align = align;
        p.verticalAlign = vertical;
        return p;
    }
    // Starts inside out so that the first quad replaces both corners. With no quads the box stays
    // inside out, which makes the position checks fail instead of passing on nothing.
    static UiRect Bounds(const std::vector<GlGlyphQuad>& quads) {
        UiRect r{Vec2(1e9f), Vec2(-1e9f)};
        for (const auto& q : quads) r = {glm::min(r.min, q.min), glm::max(r.max, q.max)};
        return r;
    }

    static inline std::shared_ptr<const GlUiAtlas> atlas_;
    GlTextLayout layout;
};

struct BreakCase {
    const char* text;
    float boxWidth;
    int lines;
};

TEST_F(GlTextLayoutTest, LinesBreakAtNewlinesAndAtTheLastSpaceThatFits) {
    // Measured, not written down, because the width depends on the font's advances.
    const float twoWords = [&] {
        Lay("ONE TWO", In({{0.f, 0.f}, {1000.f, 100.f}}));
        return layout.lastWidth();
    }();
    // With 4 pixels to spare "ONE TWO" fits and THREE moves down; 10 pixels cannot hold two words
    // together, so each takes a line. The empty line between two newlines counts too.
    const BreakCase cases[] = {
        {"ONE TWO THREE", 1000.f, 1},
        {"ONE TWO THREE", twoWords + 4.f, 2},
        {"ONE TWO THREE", 10.f, 3},
        {"ONETWOTHREE", 10.f, 1},  // one word is never split: it overflows
        {"A\nB", 1000.f, 2},
        {"A\n\nB", 1000.f, 3},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.text);
        Lay(c.text, In({{0.f, 0.f}, {c.boxWidth, 100.f}}));
        EXPECT_EQ(layout.lastLineCount(), c.lines);
    }
    // The expected width is that of the first line although THREE follows it, so "last" means the
    // latest layout, not the final line.
    Lay("ONE TWO THREE", In({{0.f, 0.f}, {twoWords + 4.f, 100.f}}));
    EXPECT_FLOAT_EQ(layout.lastWidth(), twoWords) << "the space at the break takes no room";
}

TEST_F(GlTextLayoutTest, LinesSitWhereTheAlignmentPutsThem) {
    // 400 by 200 pixels, centred at (300, 300), with y growing upwards: the top edge is max.y.
    const UiRect box{{100.f, 200.f}, {500.f, 400.f}};
    // Side bearings keep ink a little inside the pen's edges.
    const float bearing = 0.15f * 40.f;
    const UiRect left = Bounds(Lay("Level 12", In(box, TextAlign::Left)));
    EXPECT_NEAR(left.min.x, box.min.x, bearing);
    const UiRect right = Bounds(Lay("Level 12", In(box, TextAlign::Right)));
    EXPECT_NEAR(right.max.x, box.max.x, bearing);
    const UiRect centre = Bounds(Lay("Level 12", In(box, TextAlign::Center)));
    EXPECT_NEAR(centre.center().x, box.center().x, 2.f);
    // Looser than the horizontal check, 8 pixels against 2, because the ink of a text without
    // descenders need not sit at the middle of its line.
    EXPECT_NEAR(centre.center().y, box.center().y, 0.2f * 40.f);

    const UiRect top = Bounds(Lay("Level 12", In(box, TextAlign::Center, TextVerticalAlign::Top)));
    EXPECT_LE(top.max.y, box.max.y);
    EXPECT_GT(top.max.y, box.max.y - 0.4f * 40.f);
    const UiRect bottom =
        Bounds(Lay("Level 12", In(box, TextAlign::Center, TextVerticalAlign::Bottom)));
    EXPECT_GE(bottom.min.y, box.min.y);
    EXPECT_LT(bottom.min.y, box.min.y + 0.4f * 40.f);
}

TEST_F(GlTextLayoutTest, BoldAndColouredRunsKeepTheLabelsAlpha) {
    const UiRect box{{0.f, 0.f}, {1000.f, 100.f}};
    const auto plain = Lay("AB", In(box));
    const float plainWidth = layout.lastWidth();
    const auto bold = Lay("<b>AB</b>", In(box));
    EXPECT_EQ(bold.size(), 2 * plain.size()) << "bold strikes every glyph twice";
    EXPECT_GT(layout.lastWidth(), plainWidth);

    GlTextParams faded = In(box);
    faded.color = {1.f, 1.f, 1.f, 0.5f};
    // The run's colour replaces the label's red, green and blue, but its alpha multiplies: 0x80 is
    // 128, so 0.5 * 128 / 255 gives about 0.251.
    const auto runs = Lay("A<color=#FF000080>B</color>", faded);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].color, (Color{1.f, 1.f, 1.f, 0.5f}));
    EXPECT_FLOAT_EQ(runs[1].color.r, 1.f);
    EXPECT_FLOAT_EQ(runs[1].color.g, 0.f);
    EXPECT_NEAR(runs[1].color.a, 0.5f * 128.f / 255.f, 1e-4f);
}

TEST_F(GlTextLayoutTest, CharactersOutsideTheAtlasShowAsQuestionMarks) {
    const UiRect box{{0.f, 0.f}, {1000.f, 100.f}};
    const auto unknown = Lay("\xE4\xB8\xAD", In(box, TextAlign::Left));  // a CJK character
    const auto question = Lay("?", In(box, TextAlign::Left));
    ASSERT_EQ(unknown.size(), 1u);
    ASSERT_EQ(question.size(), 1u);
    // Equal texture corners mean both quads show the same atlas glyph. The three bytes form one
    // character, hence one quad and not three.
    EXPECT_EQ(unknown[0].uvMin, question[0].uvMin);
    EXPECT_EQ(Lay("caf\xC3\xA9 \xE2\x98\x85", In(box)).size(), 5u)
        << "Latin-1 and the star are baked";
}

// Input bytes and the exact code points DecodeUtf8 must give for them, in order.
struct Utf8Case {
    const char* bytes;
    std::vector<uint32_t> codepoints;
};

// The mip chain the renderer uploads: each level is the rounded 2 x 2 mean of
// the one above, odd edges repeat themselves, and the chain ends at 1 x 1.
TEST(GlUiAtlasMipmaps, HalvingAveragesBlocksAndRepeatsAnOddEdge) {
    struct Case {
        const char* name;
        int w, h;
        std::vector<uint8_t> level, half;
    };
    // The first block sums to 510, and 127.5 rounds up to 128. In the 3 x 3 case only 0, 4, 4 and
    // 8 enter the mean, giving 4. The column pairs 0 with 100 and 200 with 255 (227.5, so 228),
    // and its final 7 reaches no output.
    const Case cases[] = {
        {"4 x 2", 4, 2, {0, 255, 10, 20, 255, 0, 30, 41}, {128, 25}},
        {"3 x 3, odd edges", 3, 3, {0, 4, 8, 4, 8, 12, 8, 12, 16}, {4}},
        {"1 x 5, a column", 1, 5, {0, 100, 200, 255, 7}, {50, 228}},
        {"2 x 1, a row", 2, 1, {1, 2}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GlUiAtlas::HalfSize(c.level, c.w, c.h), c.half);
    }
}

TEST_F(GlTextLayoutTest, TheAtlasCarriesItsWholeMipChain) {
    const auto& chain = atlas_->mipmaps();
    // The size always describes the level that `above` points to, so it is halved only after the
    // comparison. The chain leaves out the full-size level: its first entry is already half of
    // coverage().
    int w = atlas_->width(), h = atlas_->height();
    const std::vector<uint8_t>* above = &atlas_->coverage();
    ASSERT_FALSE(chain.empty());
    for (const auto& level : chain) {
        EXPECT_EQ(level, GlUiAtlas::HalfSize(*above, w, h));
        w = std::max(w / 2, 1), h = std::max(h / 2, 1);
        above = &level;
    }
    EXPECT_EQ(chain.back().size(), 1u) << "the chain ends at 1 x 1";
}

TEST(DecodeUtf8Test, BadBytesReadAsReplacementAndDecodingGoesOn) {
    // A stray byte costs one replacement and the next character survives, as the '(' shows; a cut
    // sequence gives one per byte. The literal with 0xFF is split because a B right after it would
    // be read as another hex digit.
    const Utf8Case cases[] = {
        {"Az", {'A', 'z'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x8E\xB5", {0x1F3B5}},
        {"A\xFF"
         "B",
         {'A', 0xFFFD, 'B'}},
        {"\xE2\x82", {0xFFFD, 0xFFFD}},  // cut short at the end
        {"\xC3(", {0xFFFD, '('}},        // a lead byte without its continuation
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        std::vector<uint32_t> out;
        DecodeUtf8(c.bytes, out);
        EXPECT_EQ(out, c.codepoints);
    }
}

}  // namespace
}  // namespace engine

#endif  // CHROMA_HAVE_DEVICE
