// Colour arithmetic, blends and hex text. Bytes round to nearest and clamp
// (NaN reads as 0); hex reads 6 or 8 digits with or without '#', and refuses
// anything else rather than guess.
#include "engine/math/color.h"

#include "engine/math/vec.h"

#include <cmath>

namespace engine {
namespace {

std::uint8_t ToByte(float channel) {
    if (!(channel > 0.f)) return 0;  // also NaN
    if (channel >= 1.f) return 255;
    return static_cast<std::uint8_t>(std::lround(channel * 255.f));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Color LerpUnclamped(Color a, Color b, float t) {
    return a + (b - a) * t;
}

Color Lerp(Color a, Color b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

float Grayscale(Color c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

bool NearlyEqual(Color x, Color y, float eps) {
    return std::abs(x.r - y.r) <= eps && std::abs(x.g - y.g) <= eps && std::abs(x.b - y.b) <= eps &&
           std::abs(x.a - y.a) <= eps;
}

std::optional<Color> FromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return ToColor(Color32{bytes[0], bytes[1], bytes[2], bytes[3]});
}

std::string ToHex(Color c, bool withAlpha) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const Color32 c32 = ToColor32(c);
    const std::uint8_t bytes[4] = {c32.r, c32.g, c32.b, c32.a};
    std::string text = "#";
    for (int i = 0; i < (withAlpha ? 4 : 3); ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0xF];
    }
    return text;
}

Color32 ToColor32(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Color ToColor(Color32 c) {
    // Division rather than a multiply by 1/255, which would miss 1.0 by an ulp.
    return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f};
}

}  // namespace engine
