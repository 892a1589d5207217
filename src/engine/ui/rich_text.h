// Rich text: the small markup our labels use.
//
//   <b>bold</b>
//   <color=#RRGGBB>tinted</color>   <color=#RRGGBBAA>with alpha</color>
//
// Tags nest. Tag names are case-insensitive. Anything else that looks like a
// tag (an unknown name, a bad colour, a missing '>', a closing tag with no
// opening one, an opening tag never closed) is shown as the literal text it
// is: a label shows what was written rather than swallowing it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace engine {

struct TextRun {
    std::string text;
    bool bold = false;
    // nullopt: the label's own colour.
    std::optional<Color> color;

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Runs in reading order; neighbours of the same style are merged and empty
// runs dropped, so plain text is one run and "" is none.
std::vector<TextRun> ParseRichText(std::string_view text);

}  // namespace engine
