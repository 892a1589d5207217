// ColourNames: the three colours of the game, by name and by number.
//
// A colour travels as text more than as a number: a ball's tag, the player's
// BallColor, the stored "ballcolor", a chart's "color" field, the HUD's "Blue!"
// pop-up. The level objects' enumerations (the colour plane's Colour, the ball
// spawner's MoveBallColour, the coin spawner's BallColourEnum, the chart's
// ChartColour) all number them Red 0, Blue 1, Yellow 2, and that numbering is
// the one table here. The song buttons number them another way (0 Blue, 1 Red,
// 2 Yellow): the designer's song data is written in it, so it keeps a table of
// its own beside the first.
//
// The names are part of saves and charts: "Red", "Blue", "Yellow" exactly.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace colour_names {

inline constexpr char kRed[] = "Red";
inline constexpr char kBlue[] = "Blue";
inline constexpr char kYellow[] = "Yellow";

inline constexpr int kCount = 3;
// By the level objects' numbering.
inline constexpr std::array<const char*, kCount> kByIndex = {kRed, kBlue, kYellow};
// By the song buttons' numbering.
inline constexpr std::array<const char*, kCount> kBySongCode = {kBlue, kRed, kYellow};

// "Red", "Blue" or "Yellow"; null for a number outside 0..2.
constexpr const char* NameOf(int index) {
    return index >= 0 && index < kCount ? kByIndex[size_t(index)] : nullptr;
}
template <class E>
requires std::is_enum_v<E>
constexpr const char* Name(E colour) {
    return NameOf(static_cast<int>(colour));
}

// The number of a colour name, or -1 for any other text.
constexpr int IndexOf(std::string_view name) {
    for (int i = 0; i < kCount; ++i)
        if (name == kByIndex[size_t(i)]) return i;
    return -1;
}
template <class E>
requires std::is_enum_v<E>
constexpr std::optional<E> FromName(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) return std::nullopt;
    return static_cast<E>(index);
}

// A song button's colour code to its name; null outside 0..2.
constexpr const char* SongCodeName(int code) {
    return code >= 0 && code < kCount ? kBySongCode[size_t(code)] : nullptr;
}

// The pop-up a colour plane shows ("Blue!"), and back: the colour a pop-up
// names, or -1 for one that names none ("Faster!").
inline std::string PopText(int index) {
    const char* name = NameOf(index);
    return name ? std::string(name) + "!" : std::string();
}
constexpr int IndexOfPopText(std::string_view text) {
    if (!text.empty() && text.back() == '!') text.remove_suffix(1);
    return IndexOf(text);
}

}  // namespace colour_names
