// Text: a label. The renderer lays the glyphs out; this is what it needs to
// know: the string, its size and placement, and the styled runs.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

// Labels do not take the pointer unless asked (raycastTarget = true): a score or
// a pop-up text drawn over a button must not eat its taps. A label on a button
// needs no raycast either, the button's own image takes the tap.
class Text final : public Graphic {
  public:
    Text() { raycastTarget = false; }

    std::string text;
    // In the canvas's reference units (pixels at the reference resolution).
    float fontSize = 40.f;
    TextAlign alignment = TextAlign::Center;
    TextVerticalAlign verticalAlignment = TextVerticalAlign::Middle;
    // The whole label in bold; <b> inside adds to it.
    bool bold = false;
    // Off: tags are shown as written.
    bool richText = true;

    // The label as styled runs (one plain run when richText is off). Parsed
    // again only when the text changed.
    const std::vector<TextRun>& Runs() const;

  private:
    mutable std::string parsedText_;
    mutable bool parsedRich_ = true;
    mutable bool parsed_ = false;
    mutable std::vector<TextRun> runs_;
};

}  // namespace engine
