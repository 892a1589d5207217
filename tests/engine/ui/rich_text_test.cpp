// The label markup: what it styles, and what it leaves as written.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// Pins down how ParseRichText splits label markup into runs of text, each with a bold flag and an
// optional colour. The helpers build the expected runs, and one table pairs sources with them,
// covering both styled tags and markup that must survive as literal text. The remaining tests feed
// the parser a long string of unmatched brackets and check that a Text component's Runs() agrees
// with its current text and rich flag.
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};
// The hex alpha 80 is 128, so #ff000080 expects 128 / 255, about 0.502.
const Color kHalfRed{1, 0, 0, 128.f / 255.f};

// No colour is nullopt, which keeps untinted text distinct from text given an explicit colour.
TextRun Plain(std::string t) {
    return {std::move(t), false, std::nullopt};
}
TextRun Bold(std::string t) {
    return {std::move(t), true, std::nullopt};
}
// Pass bold as true for text inside both kinds of tag, such as the b in the nested row.
TextRun Tinted(std::string t, Color c, bool bold = false) {
    return {std::move(t), bold, c};
}

struct Case {
    const char* source;
    std::vector<TextRun> runs;
};

TEST(UiRichText, ParseTable) {
    // In the crossed row, </b> ends bold while the colour stays open, so x is bold, y is bold and
    // red, and z is only red.
    const Case cases[] = {
        {"", {}},
        {"Chroma Roll", {Plain("Chroma Roll")}},
        {"<b>Hi</b> there", {Bold("Hi"), Plain(" there")}},
        {"<B>case</B>", {Bold("case")}},
        {"<color=#FF0000>red</color>", {Tinted("red", kRed)}},
        {"<color=#ff000080>faint</color>", {Tinted("faint", kHalfRed)}},
        {"<b>a<color=#00FF00>b</color>c</b>", {Bold("a"), Tinted("b", kGreen, true), Bold("c")}},
        {"<color=#FF0000>r<color=#0000FF>b</color>r</color>",
         {Tinted("r", kRed), Tinted("b", kBlue), Tinted("r", kRed)}},
        // Crossed tags pair by kind.
        {"<b>x<color=#FF0000>y</b>z</color>",
         {Bold("x"), Tinted("y", kRed, true), Tinted("z", kRed)}},
        // Neighbours of one style merge; empty pairs vanish.
        {"<b>a</b><b>b</b><b></b>", {Bold("ab")}},
        // Malformed or unknown: shown as written.
        {"<i>x</i>", {Plain("<i>x</i>")}},
        {"<color=#GG0000>x</color>", {Plain("<color=#GG0000>x</color>")}},
        {"<color=#F00>short</color>", {Plain("<color=#F00>short</color>")}},
        {"<color=red>named</color>", {Plain("<color=red>named</color>")}},
        {"<color=#FF0000 >space</color>", {Plain("<color=#FF0000 >space</color>")}},
        {"<b>never closed", {Plain("<b>never closed")}},
        {"stray</b> close", {Plain("stray</b> close")}},
        {"<b>one</b></b>", {Bold("one"), Plain("</b>")}},
        {"<color=#FF0000", {Plain("<color=#FF0000")}},
        {"1 < 2 > 0", {Plain("1 < 2 > 0")}},
        {"<<b>>", {Plain("<<b>>")}},
        {"<b>5 < 6</b>", {Bold("5 < 6")}},
        {"<", {Plain("<")}},
        {"<>", {Plain("<>")}},
    };
    for (const Case& c : cases) {
        // All rows share one expectation, so the trace names the source that failed.
        SCOPED_TRACE(c.source);
        EXPECT_EQ(ParseRichText(c.source), c.runs);
    }
}

TEST(UiRichText, ManyOpenBracketsStayLiteral) {
    std::string text(5000, '<');
    auto runs = ParseRichText(text);
    // Stops here on a wrong count, since runs[0] must exist for the next check.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, text);
}

TEST(UiRichText, TextRunsFollowTheTextAndTheRichFlag) {
    World world;
    Text& label = world.CreateObject("label").AddComponent<Text>();
    label.text = "<b>Rate us!</b>";
    EXPECT_EQ(label.Runs(), (std::vector<TextRun>{Bold("Rate us!")}));
    // Reuses the label after Runs() has been read, so runs kept from the earlier text would fail.
    label.text = "Notice";
    EXPECT_EQ(label.Runs(), (std::vector<TextRun>{Plain("Notice")}));
    label.richText = false;
    label.text = "<b>as written</b>";
    EXPECT_EQ(label.Runs(), (std::vector<TextRun>{Plain("<b>as written</b>")}));
}

}  // namespace
}  // namespace engine
