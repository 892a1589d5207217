// The shape and icon registries: what a game may register, what it may not
// (a name taken by another drawing, a shape without its GLSL), and how data
// names find them (any case for shapes, exact for icons).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/icon_registry.h"
#include "engine/ui/icon_sdf.h"
#include "engine/ui/ui_shape.h"

namespace engine {
namespace {

// Registers a few shapes and icons through static calls and checks how they are found, ordered and
// refused. What is registered stays for the whole process, so the tests must pass in any order and
// when repeated: they compare counts before and after, and register what they depend on
// themselves. Registering the same thing again is harmless, while a taken name with something else
// throws Error. This distance function returns a constant, as the tests look only at the
// registration.
constexpr const char* kDistance =
    "float ShapeDistance(vec2 p, vec2 h, float radius, float l2,\n"
    "                    inout vec4 color) { return 0.0; }\n";
const UiShapeStyle kBadge{.name = "TestBadge", .glsl = kDistance};
// Same GLSL as kBadge and a name that differs only in case, so the clash comes from the name
// alone.
const UiShapeStyle kOtherBadge{.name = "testbadge", .glsl = kDistance};
const UiShapeStyle kNoGlsl{.name = "TestBare"};
const UiShapeStyle kNoName{.glsl = kDistance};

TEST(UiShapeRegistry, TheEnginesShapesAreThereAndARegisteredOneJoinsThem) {
    for (const char* name : {"Rect", "roundedrect", "CIRCLE", "Ring", "Star", "icon"})
        EXPECT_TRUE(ParseImageShape(name)) << name;
    EXPECT_FALSE(ParseImageShape("Coin")) << "no game shape in the engine";
    EXPECT_FALSE(ParseImageShape(""));

    const ImageShape badge = UiShapeRegistry::Register(kBadge);
    // Counted after the first registration, since another test may already have added the badge.
    const size_t count = UiShapeRegistry::Count();
    EXPECT_EQ(UiShapeRegistry::Register(kBadge), badge) << "again: the same shape";
    EXPECT_EQ(UiShapeRegistry::Count(), count);
    EXPECT_EQ(ParseImageShape("TESTBADGE"), badge);
    EXPECT_STREQ(ToString(badge), "TestBadge");
    const std::vector<ImageShape> all = UiShapeRegistry::All();
    EXPECT_EQ(std::count(all.begin(), all.end(), badge), 1);
    EXPECT_NE(badge, ImageShape::Rect);
    EXPECT_EQ(ImageShape(), ImageShape::Rect) << "a sprite starts as a rect";
}

TEST(UiShapeRegistry, RefusesAClashOrAShapeItCannotDraw) {
    UiShapeRegistry::Register(kBadge);
    const size_t before = UiShapeRegistry::Count();
    EXPECT_THROW(UiShapeRegistry::Register(kOtherBadge), Error) << "a name differing in case";
    EXPECT_THROW(UiShapeRegistry::Register(kNoGlsl), Error);
    EXPECT_THROW(UiShapeRegistry::Register(kNoName), Error);
    // A refused shape leaves no trace: the count stays, and its name is not found afterwards.
    EXPECT_EQ(UiShapeRegistry::Count(), before);
    EXPECT_FALSE(ParseImageShape("TestBare"));
}

// Dot and Bar are told apart by their addresses: Find returns the registered function pointer,
// which the tests compare with &Dot.
float Dot(Vec2 p) {
    return IconSdf::Circle(p, {0.f, 0.f}, 0.3f);
}
float Bar(Vec2 p) {
    return IconSdf::Box(p, {0.f, 0.f}, {0.8f, 0.2f});
}

TEST(IconRegistry, RegisteredIconsComeInOrderBeforeTheEnginesOwn) {
    ASSERT_NE(IconRegistry::Find("close"), nullptr) << "the engine's own, unregistered";
    const bool fresh = !IconRegistry::Find("testFirst");  // (a repeated run registered them)
    const uint64_t generation = IconRegistry::Generation();
    IconRegistry::Register("testFirst", Dot);
    IconRegistry::Register("testSecond", Bar);
    IconRegistry::Register("testFirst", Dot);
    // On a first run the three calls add two icons, so the generation rises by 2. On a repeated
    // run both are there already and it must not move.
    EXPECT_EQ(IconRegistry::Generation(), generation + (fresh ? 2 : 0))
        << "a repeat is no new icon";
    EXPECT_EQ(IconRegistry::Find("testFirst"), &Dot);
    EXPECT_EQ(IconRegistry::Find("testfirst"), nullptr) << "icon names are exact";

    std::vector<std::string> names;
    for (const IconRegistry::Entry& e : IconRegistry::All()) names.push_back(e.name);
    const auto first = std::find(names.begin(), names.end(), "testFirst");
    ASSERT_NE(first, names.end());
    // Makes sure that at least three entries follow from testFirst on, so reading the next one is
    // valid and the last one is neither of the two test icons.
    ASSERT_GE(std::distance(first, names.end()), 3);
    EXPECT_EQ(*(first + 1), "testSecond");
    EXPECT_EQ(names.back(), "close") << "the engine's own, after what was registered";
}

TEST(IconRegistry, RefusesAnotherDrawingUnderATakenName) {
    // Dot may also be registered as testFirst: one drawing can have several names, but one name
    // cannot have two drawings.
    IconRegistry::Register("testDot", Dot);
    EXPECT_THROW(IconRegistry::Register("testDot", Bar), Error);
    EXPECT_THROW(IconRegistry::Register("close", Bar), Error) << "the engine's own";
    EXPECT_THROW(IconRegistry::Register("", Bar), Error);
    EXPECT_THROW(IconRegistry::Register("testNothing", nullptr), Error);
    // The refused calls must not have replaced the drawings already there.
    EXPECT_EQ(IconRegistry::Find("testDot"), &Dot);
    EXPECT_EQ(IconRegistry::Find("close"), &IconRegistry::Close);
}

}  // namespace
}  // namespace engine
