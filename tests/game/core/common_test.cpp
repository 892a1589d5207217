// The bus namespace's log and assertion helpers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/core/common.h"

namespace {

using engine::LogLevel;
using Observer::Common;

// Calls the static log, warning and assertion helpers and reads the outcome from a log capture or
// from the raised error. A text without arguments is taken literally, while one with arguments has
// its numbered placeholders filled in. The condition helpers act only when the condition is false:
// a warning is logged, an assertion is raised. Each test has its own capture, so entries can be
// counted from zero.
class EventBusCommon : public ::testing::Test {
  protected:
    engine::World world;
    engine::LogCapture log;
};

TEST_F(EventBusCommon, LogWritesInfoAndComposesNumberedPlaceholders) {
    Common::Log("{0} is literal without arguments");
    // Placeholders go by number and not by position: {1} takes the second argument, 3, and {0} the
    // first, 10.
    Common::Log("coins {1} of {0}", 10, 3);

    auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, LogLevel::Info);
    EXPECT_EQ(entries[0].text, "{0} is literal without arguments");
    EXPECT_EQ(entries[1].level, LogLevel::Info);
    EXPECT_EQ(entries[1].text, "coins 3 of 10");
}

TEST_F(EventBusCommon, WarningsCarryTheirContextObject) {
    engine::SceneObject& player = world.CreateObject("Player");
    Common::LogWarning("plain", &player);
    // The context object stands last after a plain text but first before a format, which keeps it
    // apart from the values that fill the placeholders.
    Common::LogWarning(&player, "speed {0}", 70);

    auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].level, LogLevel::Warning);
    EXPECT_EQ(entries[0].text, "plain");
    EXPECT_EQ(entries[0].contextName, "Player");
    EXPECT_EQ(entries[1].text, "speed 70");
    EXPECT_EQ(entries[1].contextName, "Player");
}

TEST_F(EventBusCommon, WarningSpeaksOnlyWhenTheConditionIsFalse) {
    engine::SceneObject& hud = world.CreateObject("Hud");
    Common::Warning(true, "quiet");
    Common::Warning(true, "quiet", &hud);
    Common::Warning(true, &hud, "quiet {0}", 1);
    EXPECT_TRUE(log.Entries().empty());

    Common::Warning(false, "no context");
    Common::Warning(false, "with context", &hud);
    Common::Warning(false, &hud, "formatted {0}", 2);
    auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].text, "no context");
    EXPECT_EQ(entries[0].contextName, "");
    EXPECT_EQ(entries[1].text, "with context");
    EXPECT_EQ(entries[1].contextName, "Hud");
    EXPECT_EQ(entries[2].text, "formatted 2");
    EXPECT_EQ(entries[2].contextName, "Hud");
    for (auto& e : entries) EXPECT_EQ(e.level, LogLevel::Warning);
}

std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const engine::Error& e) {
        return e.what();
    }
    ADD_FAILURE() << "no engine::Error was raised";
    return "<none>";
}

TEST_F(EventBusCommon, AssertRaisesTheEngineErrorWithTheMessage) {
    EXPECT_NO_THROW(Common::Assert(true));
    EXPECT_NO_THROW(Common::Assert(true, "fine"));
    EXPECT_NO_THROW(Common::Assert(true, "fine {0}", 1));

    EXPECT_EQ(MessageOf([] { Common::Assert(false); }), "");
    // Without arguments {0} stays in the message as written; the next call has two and becomes
    // "level 4 of 9".
    EXPECT_EQ(MessageOf([] { Common::Assert(false, "level {0} missing"); }), "level {0} missing");
    EXPECT_EQ(MessageOf([] { Common::Assert(false, "level {0} of {1}", 4, 9); }), "level 4 of 9");
    EXPECT_TRUE(log.Entries().empty()) << "an assertion raises, it does not log";
}

TEST_F(EventBusCommon, AFormatThatDoesNotFitItsArgumentsIsAClearError) {
    // {1} asks for a second argument, but only one is given.
    const std::string message = MessageOf([] { Common::Log("needs {1}", 1); });
    // Looks for the format inside the message, so the error must name the text at fault while its
    // other wording is free.
    EXPECT_NE(message.find("needs {1}"), std::string::npos) << message;
    // The error comes before anything is written, so no half-composed line reaches the log.
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
