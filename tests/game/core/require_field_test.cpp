// The field check: an unset designer field is named once per object, with the
// builder that should have set it, however often the component asks.
#include "game/core/require_field.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace {

// Compares whole lines, not parts. The short text without a builder must not match the longer line
// that starts the same way. Each comparison adds 0 or 1.
int CountOf(const engine::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& e : log.Entries()) n += e.level == engine::LogLevel::Error && e.text == text;
    return n;
}

TEST(RequireField, AnUnsetFieldIsNamedOncePerObjectWithItsBuilder) {
    engine::World world;
    engine::SceneObject& first = world.CreateObject("First");
    engine::SceneObject& second = world.CreateObject("Second");
    engine::LogCapture log;
    const engine::Ref<engine::SceneObject> unset;
    const engine::Ref<engine::SceneObject> set(&second);

    // Six asks on unset fields in three rounds, yet only two lines may come out. The answer stays
    // false each time; only the report is held back.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(RequireField(first, unset, "target", "Mover", "RunTemplates::MakeRig"));
        EXPECT_FALSE(RequireField(first, unset, "trail", "Mover", "RunTemplates::MakeRig"));
        EXPECT_TRUE(RequireField(first, set, "player", "Mover", "RunTemplates::MakeRig"));
    }
    // The same field name on another object, so the first object's report must not silence it.
    EXPECT_FALSE(RequireField(second, unset, "target", "Mover", ""));

    const std::string line = "Mover: field 'target' is not set (set by RunTemplates::MakeRig)";
    EXPECT_EQ(CountOf(log, line), 1) << "once, not at every ask";
    EXPECT_EQ(CountOf(log, "Mover: field 'trail' is not set (set by RunTemplates::MakeRig)"), 1)
        << "each field of the object on its own";
    EXPECT_EQ(CountOf(log, "Mover: field 'target' is not set"), 1)
        << "another object says it again; no builder, no parenthesis";
    // Two fields of the first object and one of the second. The set field added nothing.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
}

TEST(RequireField, TakesPointersAndTemplatesAlike) {
    engine::World world;
    engine::SceneObject& owner = world.CreateObject("Owner");
    engine::LogCapture log;
    // An empty shared pointer, the form templates are held in, and a null raw pointer below it.
    const std::shared_ptr<int> none;
    const int* raw = nullptr;
    EXPECT_FALSE(RequireField(owner, none, "recipe", "Spawner", "PlaceSpawn"));
    EXPECT_FALSE(RequireField(owner, raw, "count", "Spawner", "PlaceSpawn"));
    // "recipe" was already reported for this owner, but the answer follows the value passed now,
    // so a field set later is accepted.
    EXPECT_TRUE(RequireField(owner, std::make_shared<int>(1), "recipe", "Spawner", "PlaceSpawn"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

}  // namespace
