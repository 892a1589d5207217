// Palette: every colour the game's screens are drawn in, in one place.
//
// The menus are a night-blue set: a near-black navy behind everything, a
// lighter navy for windows and bars, and two card shades for what sits on
// them. The answers are coloured by what they do: green goes on (play,
// claim, resume, continue, a won run), blue explains or leads away (how to
// play, home), gold is money and reward (coins, stars, the bars that fill),
// pink asks for a video or marks news (the achievements badge). The popups
// are the one light set: white windows with navy text.
//
// Colours are the designer's hex codes; the run's own few were picked as
// fractions and stay so. A translucent variant of a colour is that colour
// with engine::WithAlpha, so a shade never drifts from its base.
#pragma once

#include "engine/math/color.h"

namespace Palette {

constexpr engine::Color Rgb(int hex, float alpha = 1.f) {
    return {float((hex >> 16) & 0xff) / 255.f, float((hex >> 8) & 0xff) / 255.f,
            float(hex & 0xff) / 255.f, alpha};
}

// The menus.
constexpr engine::Color kNight = Rgb(0x141830);        // behind every screen
constexpr engine::Color kPanel = Rgb(0x1E2342);        // windows, the home bar
constexpr engine::Color kCard = Rgb(0x2A3058);         // song cards, rows, tracks, pills
constexpr engine::Color kCardLight = Rgb(0x3B4375);    // shop items, days still to come
constexpr engine::Color kShade = Rgb(0x05060C, 0.8f);  // behind a home panel
constexpr engine::Color kWhite = Rgb(0xFFFFFF);
constexpr engine::Color kGrey = Rgb(0x8A90AA);  // stars not won, a toggle's off side

// What the answers and the rewards are coloured by.
constexpr engine::Color kGold = Rgb(0xFFBE0B);
constexpr engine::Color kGreen = Rgb(0x2BD47E);
constexpr engine::Color kBlue = Rgb(0x3A86FF);
constexpr engine::Color kPink = Rgb(0xFF3A6E);
constexpr engine::Color kRed{1.f, 0.23f, 0.36f, 1.f};    // the lost run's band
constexpr engine::Color kViolet{0.62f, 0.4f, 1.f, 1.f};  // restart, beside resume and home

// The daily calendar's days.
constexpr engine::Color kDayClaimed = Rgb(0x1E8C5A);
constexpr engine::Color kDayToday = Rgb(0xE0791B);

// The run's screens, over the road: a bluer shade that lets the road show.
constexpr engine::Color kRunShade{0.05f, 0.06f, 0.12f, 0.72f};
constexpr engine::Color kRunCard{0.1f, 0.11f, 0.2f, 0.96f};   // end and pause cards
constexpr engine::Color kCoinRim{0.86f, 0.56f, 0.08f, 1.f};   // a coin's rim and stamped ring
constexpr engine::Color kStarOff{0.55f, 0.58f, 0.68f, 0.8f};  // a star the run has not lit
constexpr engine::Color kFrost{0.8f, 0.85f, 1.f, 0.7f};       // the lost run's sparkle

// The popups: white windows with navy text.
constexpr engine::Color kPopupBackdrop = Rgb(0x0B0E1A);  // its alpha comes from the pop-in
constexpr engine::Color kPopupShadow = Rgb(0x000000, 0.28f);
constexpr engine::Color kPopupTitle = Rgb(0x23263A);
constexpr engine::Color kPopupMessage = Rgb(0x5A607A);
constexpr engine::Color kPopupQuiet = Rgb(0xE6E9F2);       // the "No" pill, the close disc
constexpr engine::Color kPopupQuietLabel = Rgb(0x4A5068);  // its label
constexpr engine::Color kPopupCloseIcon = Rgb(0x6B7189);   // the close cross, "Later"
constexpr engine::Color kGoldDeep = Rgb(0x3A2A00);         // a label on gold

}  // namespace Palette
