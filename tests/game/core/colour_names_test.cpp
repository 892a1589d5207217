// The colour names: one numbering for every enumeration of the level objects,
// the song buttons' own coding beside it, and the "Blue!" pop-ups that name a
// colour. A colour that drifts between them paints a ball one colour and tags
// it another, which the player sees as a hit that fails.
#include "game/core/colour_names.h"

#include <gtest/gtest.h>

#include <string_view>

#include "game/run/change_color_plane.h"
#include "game/run/spawn_ball.h"
#include "game/run/spawn_coin.h"
#include "game/scenes/chart.h"

namespace {

// Every enumeration reads by the one table, checked where it would break.
template <class E>
constexpr bool ReadsByTheTable() {
    return colour_names::Name(E::Red) == std::string_view("Red") &&
           colour_names::Name(E::Blue) == std::string_view("Blue") &&
           colour_names::Name(E::Yellow) == std::string_view("Yellow");
}
static_assert(ReadsByTheTable<ChangeColorPlane::Colour>());
static_assert(ReadsByTheTable<SpawnBall::MoveBallColour>());
static_assert(ReadsByTheTable<SpawnCoin::BallColourEnum>());
static_assert(ReadsByTheTable<ChartColour>());

TEST(ColourNames, NamesAndNumbersGoBothWays) {
    struct Case {
        int index;
        const char* name;
    };
    for (const Case c : {Case{0, "Red"}, Case{1, "Blue"}, Case{2, "Yellow"}}) {
        EXPECT_STREQ(colour_names::NameOf(c.index), c.name);
        EXPECT_EQ(colour_names::IndexOf(c.name), c.index);
        EXPECT_EQ(colour_names::FromName<ChangeColorPlane::Colour>(c.name),
                  ChangeColorPlane::Colour(c.index));
    }
    // Names are the tags balls carry: exact text only.
    for (const char* other : {"red", "BLUE", "Yellow ", "", "Green"}) {
        EXPECT_EQ(colour_names::IndexOf(other), -1) << other;
        EXPECT_FALSE(colour_names::FromName<ChartColour>(other)) << other;
    }
    for (int outside : {-1, 3, 7}) {
        EXPECT_EQ(colour_names::NameOf(outside), nullptr) << outside;
        EXPECT_EQ(colour_names::Name(static_cast<ChangeColorPlane::Colour>(outside)), nullptr);
    }
}

TEST(ColourNames, TheSongButtonsKeepTheirOwnCoding) {
    EXPECT_STREQ(colour_names::SongCodeName(0), "Blue");
    EXPECT_STREQ(colour_names::SongCodeName(1), "Red");
    EXPECT_STREQ(colour_names::SongCodeName(2), "Yellow");
    EXPECT_EQ(colour_names::SongCodeName(3), nullptr);
    EXPECT_EQ(colour_names::SongCodeName(-1), nullptr);
}

TEST(ColourNames, APopUpNamesAColourOnlyWithItsExactName) {
    struct Case {
        std::string_view text;
        int colour;
    };
    const Case cases[] = {
        {"Red!", 0},   {"Blue!", 1}, {"Yellow!", 2}, {"Blue", 1},    {"Faster!", -1},
        {"Cool!", -1}, {"!", -1},    {"", -1},       {"Blue!!", -1}, {"blue!", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(colour_names::IndexOfPopText(c.text), c.colour) << c.text;
    for (int i = 0; i < colour_names::kCount; ++i)
        EXPECT_EQ(colour_names::IndexOfPopText(colour_names::PopText(i)), i);
    EXPECT_EQ(colour_names::PopText(5), "");
}

}  // namespace
