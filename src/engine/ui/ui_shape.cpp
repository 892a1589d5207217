// The engine's own styles carry no GLSL of their own here: the renderer has
// the distance functions of Circle, Ring and Star in its shader files and
// draws rects and icons with programs of their own (gl_ui_pass.h). The
// registry is a short list behind a mutex: it is read when data is parsed
// and when the renderer meets a shape it has no program for yet, never per item.
#include "engine/ui/ui_shape.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/sprite.h"

namespace engine {

namespace builtin_shapes {
namespace {
UiShapeParams CornerRadius(const Sprite& sprite, float pixelScale) {
    return {std::max(sprite.cornerRadius, 0.f) * pixelScale, 0.f};
}
UiShapeParams Thickness(const Sprite& sprite, float) {
    return {sprite.thickness, 0.f};
}
}  // namespace

const UiShapeStyle kRect{.name = "Rect"};
const UiShapeStyle kRoundedRect{.name = "RoundedRect", .params = CornerRadius};
const UiShapeStyle kCircle{.name = "Circle"};
const UiShapeStyle kRing{.name = "Ring", .params = Thickness};
const UiShapeStyle kStar{.name = "Star"};
const UiShapeStyle kIcon{.name = "Icon", .square = true};
}  // namespace builtin_shapes

namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

struct Registry {
    std::mutex mutex;
    std::vector<ImageShape> shapes{ImageShape::Rect, ImageShape::RoundedRect, ImageShape::Circle,
                                   ImageShape::Ring, ImageShape::Star,        ImageShape::Icon};
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

ImageShape UiShapeRegistry::Register(const UiShapeStyle& style) {
    const std::string_view name = style.name ? style.name : "";
    if (name.empty() || !style.glsl || !*style.glsl)
        throw Error(
            "UiShapeRegistry::Register: a shape needs a name and its ShapeDistance in GLSL");
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    for (ImageShape s : r.shapes) {
        if (&s.style() == &style) return s;
        if (EqualsIgnoringCase(s.name(), name))
            throw Error("UiShapeRegistry::Register: the name '" + std::string(name) +
                        "' is taken by the shape '" + s.name() + "'; give the new one its own");
    }
    r.shapes.emplace_back(style);
    return r.shapes.back();
}

std::optional<ImageShape> UiShapeRegistry::Find(std::string_view name) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    for (ImageShape s : r.shapes)
        if (EqualsIgnoringCase(s.name(), name)) return s;
    return std::nullopt;
}

std::vector<ImageShape> UiShapeRegistry::All() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.shapes;
}

size_t UiShapeRegistry::Count() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.shapes.size();
}

std::optional<ImageShape> ParseImageShape(std::string_view name) {
    return UiShapeRegistry::Find(name);
}

const char* ToString(ImageShape shape) {
    return shape.name();
}

}  // namespace engine
