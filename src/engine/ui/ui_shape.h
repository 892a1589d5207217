// ImageShape and UiShapeRegistry: the shapes an Image can be, by name.
//
// The engine draws a few generic shapes itself (Rect, RoundedRect, Circle,
// Ring, Star, and Icon: a picture from the UI atlas, see icon_registry.h). A
// game adds its own at start-up by registering a UiShapeStyle: its name (what
// data files write), its signed distance in GLSL, and how a sprite's fields
// become the quad's parameters. The renderer builds one program per style the
// first time one is drawn (gl_ui_pass.h says what the GLSL may read).
//
// An ImageShape is a handle on a style: a pointer to a static object, so a
// game can name its shapes as compile-time constants, comparing two is
// comparing pointers, and drawing one needs no look-up by name. Names matter
// only to data: ParseImageShape resolves every registered name (any case).
//
// The registry is one for the process (the renderer and its programs are),
// safe to read and add to from any thread.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

struct Sprite;

// What a shape's quad carries besides its box and colours.
struct UiShapeParams {
    float parameter = 0.f;  // the shader's v_params.y
    float second = 0.f;     // v_params.z, for shapes that take no radial fill
};

struct UiShapeStyle {
    // As data files write it; matched in any case, kept as written.
    const char* name = "";
    // GLSL ES 1.00 that defines
    //   float ShapeDistance(vec2 p, vec2 h, float radius, float l2, inout vec4 color)
    // (the signed distance in pixels, < 0 inside). Null for the engine's own
    // shapes: the renderer has theirs in its shader files.
    const char* glsl = nullptr;
    // The quad's parameters from the sprite and the image's pixels per unit;
    // null for none.
    UiShapeParams (*params)(const Sprite& sprite, float pixelScale) = nullptr;
    // The quad is the largest square centred in the box rather than the box
    // (round shapes fit that square either way: the shader's radius is the
    // shorter half side).
    bool square = false;
    // The GLSL calls Patterned() (the scene's patterns, SpritePattern).
    bool patterned = false;
    // False: a radial fill is ignored and `second` reaches the shader in its place.
    bool radialFill = true;
};

namespace builtin_shapes {
extern const UiShapeStyle kRect, kRoundedRect, kCircle, kRing, kStar, kIcon;
}  // namespace builtin_shapes

class ImageShape {
  public:
    constexpr ImageShape() = default;
    constexpr explicit ImageShape(const UiShapeStyle& style) : style_(&style) {}

    // The engine's own. A game's come from its own header, as constants made
    // from its styles.
    static const ImageShape Rect, RoundedRect, Circle, Ring, Star, Icon;

    constexpr const UiShapeStyle& style() const { return *style_; }
    constexpr const char* name() const { return style_->name; }

    friend constexpr bool operator==(ImageShape, ImageShape) = default;

  private:
    const UiShapeStyle* style_ = &builtin_shapes::kRect;
};

inline constexpr ImageShape ImageShape::Rect{builtin_shapes::kRect};
inline constexpr ImageShape ImageShape::RoundedRect{builtin_shapes::kRoundedRect};
inline constexpr ImageShape ImageShape::Circle{builtin_shapes::kCircle};
inline constexpr ImageShape ImageShape::Ring{builtin_shapes::kRing};
inline constexpr ImageShape ImageShape::Star{builtin_shapes::kStar};
inline constexpr ImageShape ImageShape::Icon{builtin_shapes::kIcon};

class UiShapeRegistry {
  public:
    UiShapeRegistry() = delete;

    // Makes `style` (a static: it is kept by address) known by its name.
    // Registering the same style again changes nothing; another style under a
    // name already taken (in any case), or a style without a name or GLSL, is
    // a programming error (engine::Error).
    static ImageShape Register(const UiShapeStyle& style);
    // The shape registered as `name` (any case); nullopt for none.
    static std::optional<ImageShape> Find(std::string_view name);
    // Every shape: the engine's first, then the registered ones in order.
    static std::vector<ImageShape> All();
    // How many All() would return (cheap: for callers that keep a copy).
    static size_t Count();
};

// UiShapeRegistry::Find: nullopt for an unknown name, so that a data loader
// can name the file and field in its error.
std::optional<ImageShape> ParseImageShape(std::string_view name);
const char* ToString(ImageShape shape);

}  // namespace engine
