// The pattern names data files write (any case).
#include "engine/ui/sprite.h"

#include <cctype>

namespace engine {

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Equal lengths are required first, which also keeps b[i] in range below.
    if (a.size() != b.size()) return false;
    // The casts matter because std::tolower is undefined for negative char values other than EOF.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

std::optional<SpritePattern> ParseSpritePattern(std::string_view name) {
    // A pattern can be parsed from data only if it has a row here. The whole name must match:
    // "DOTS" gives Dots, while "Dot" gives nullopt.
    constexpr struct {
        const char* name;
        SpritePattern pattern;
    } kPatterns[] = {{"None", SpritePattern::None},
                     {"Bands", SpritePattern::Bands},
                     {"Segments", SpritePattern::Segments},
                     {"Dots", SpritePattern::Dots},
                     {"Stripes", SpritePattern::Stripes}};
    for (const auto& p : kPatterns)
        if (EqualsIgnoringCase(name, p.name)) return p.pattern;
    return std::nullopt;
}

}  // namespace engine
