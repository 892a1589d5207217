/*
 * Caches a label's styled runs, rebuilding them on request when the text or richText differs from
 * the copies kept at the last parse.
 */
#include "engine/ui/text.h"

namespace engine {

const std::vector<TextRun>& Text::Runs() const {
    if (!parsed_ || parsedRich_ != richText || parsedText_ != text) {
        parsedText_ = text;
        parsedRich_ = richText;
        parsed_ = true;
        if (richText) {
            runs_ = ParseRichText(text);
        } else {
            runs_.clear();
            if (!text.empty()) runs_.push_back({text, false, std::nullopt});
        }
    }
    return runs_;
}

}  // namespace engine
