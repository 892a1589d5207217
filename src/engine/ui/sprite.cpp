#include "engine/ui/sprite.h"

#include <cctype>

namespace engine {

namespace {
constexpr ImageShape kShapes[] = {ImageShape::Rect,  ImageShape::RoundedRect, ImageShape::Circle,
                                  ImageShape::Ring,  ImageShape::Star,        ImageShape::Coin,
                                  ImageShape::Disc,  ImageShape::Icon,        ImageShape::Sphere,
                                  ImageShape::Swatch};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

const char* ToString(ImageShape shape) {
    switch (shape) {
        case ImageShape::Rect:
            return "Rect";
        case ImageShape::RoundedRect:
            return "RoundedRect";
        case ImageShape::Circle:
            return "Circle";
        case ImageShape::Ring:
            return "Ring";
        case ImageShape::Star:
            return "Star";
        case ImageShape::Coin:
            return "Coin";
        case ImageShape::Disc:
            return "Disc";
        case ImageShape::Icon:
            return "Icon";
        case ImageShape::Sphere:
            return "Sphere";
        case ImageShape::Swatch:
            return "Swatch";
    }
    return "?";
}

std::optional<ImageShape> ParseImageShape(std::string_view name) {
    for (ImageShape s : kShapes)
        if (EqualsIgnoringCase(name, ToString(s))) return s;
    return std::nullopt;
}

std::optional<SpritePattern> ParseSpritePattern(std::string_view name) {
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
