// Colours: float RGBA for painting and blending, and an 8-bit RGBA form for hex text
// and pixels.
//
// Channels are nominally 0..1 but not clamped by the arithmetic, so that sums and
// tints may overshoot before the renderer clamps; only the conversions to bytes and
// to hex text clamp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Color {
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
    float a = 0.f;

    static constexpr Color White() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color Black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color Clear() { return {0.f, 0.f, 0.f, 0.f}; }
    static constexpr Color Red() { return {1.f, 0.f, 0.f, 1.f}; }
    static constexpr Color Green() { return {0.f, 1.f, 0.f, 1.f}; }
    static constexpr Color Blue() { return {0.f, 0.f, 1.f, 1.f}; }
    static constexpr Color Yellow() { return {1.f, 1.f, 0.f, 1.f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.f}; }

    // Exact comparison; tests and blends want NearlyEqual instead.
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

// Every channel, alpha included.
constexpr Color operator+(Color x, Color y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
constexpr Color operator-(Color x, Color y) {
    return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
constexpr Color operator*(Color x, Color y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
constexpr Color operator*(Color c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, Color c) {
    return c * s;
}
constexpr Color operator/(Color c, float s) {
    return {c.r / s, c.g / s, c.b / s, c.a / s};
}

// All four channels; Lerp clamps t to [0, 1].
Color LerpUnclamped(Color a, Color b, float t);
Color Lerp(Color a, Color b, float t);

constexpr Color WithAlpha(Color c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

// Perceived brightness (Rec. 601 luma weights) of the colour's RGB; alpha is ignored.
float Grayscale(Color c);

// True when every channel differs by at most eps.
bool NearlyEqual(Color x, Color y, float eps = 1e-4f);

// Reads "#RRGGBB" or "#RRGGBBAA", the '#' optional, hex digits in either case; six
// digits mean opaque. Anything else (short forms, stray spaces or characters, other
// lengths) is nullopt: the caller knows the file and field to name in its error.
std::optional<Color> FromHex(std::string_view text);

// "#RRGGBBAA" in upper case ("#RRGGBB" without alpha), each channel clamped to 0..1 and
// rounded to the nearest byte, so FromHex(ToHex(c)) is c to within 1/510.
std::string ToHex(Color c, bool withAlpha = true);

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

// Clamped to 0..1 and rounded to the nearest of 0..255 (NaN reads as 0).
Color32 ToColor32(Color c);
// Byte / 255, exact at 0 and 1.
Color ToColor(Color32 c);

}  // namespace engine
