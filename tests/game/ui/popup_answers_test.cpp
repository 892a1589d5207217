// The popups' answers: the notice, the question and the rate-us request, and
// the store page the rate request opens.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "popup_fixture.h"

namespace {

using namespace popup_test;
using PopupNotice = PopupFixture;
using PopupConfirm = PopupFixture;
using PopupRate = PopupFixture;

// --- the notice ------------------------------------------------------------------

TEST_F(PopupNotice, WithNoCallbackShowsItsTextsAndItsButtonOnlyCloses) {
    // Holding the panel in a Ref lets the test ask afterwards whether it still exists, since a Ref
    // turns false once its object is destroyed.
    engine::Ref<PanelConfirm> notice(
        FrameShow::ShowNotice("Notice", "Something is error. Please check it later.", {}));
    ASSERT_TRUE(notice);
    world.Step();

    EXPECT_TRUE(Up(notice));
    EXPECT_EQ(notice->txtTitle->text, "Notice");
    EXPECT_EQ(notice->txtContent->text, "Something is error. Please check it later.");
    EXPECT_FALSE(notice->btnNo) << "a notice has one answer";
    EXPECT_FALSE(notice->btnClose);

    Tap(notice->btnYes);
    world.Step();
    EXPECT_FALSE(Up(notice));
    // OpenCount looks at the active flag of the canvas's children, so a closed panel kept there
    // inactive would not be counted as open.
    EXPECT_EQ(OpenCount(), 0);
    EXPECT_TRUE(device().openedUrls().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// The answer is pressed three times in three ways (a tap, a click on the button, a direct call of
// the handler), yet the counter must stop at 1.
TEST_F(PopupNotice, RunsItsActionOnceWhileStillShownThenCloses) {
    int ran = 0;
    bool shownWhenRun = false;
    // Declared before it is filled because the callback captures it by reference: the lambda is
    // built before ShowNotice returns, but reads the Ref only when the button is pressed.
    engine::Ref<PanelConfirm> notice;
    notice = FrameShow::ShowNotice("Notice", "Done", [&] {
        ++ran;
        shownWhenRun = Up(notice);
    });

    Tap(notice->btnYes);
    // A second press of the same popup (a double tap, or a scripted click)
    // must not answer it again.
    notice->btnYes->Click();
    // Calling the handler directly skips the button and the event system, so the panel itself has
    // to remember that it was already answered.
    notice->OnButtonYes();
    world.Step();

    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(shownWhenRun);
    EXPECT_FALSE(Up(notice));
}

// --- the question ----------------------------------------------------------------

struct AnswerCase {
    const char* name;
    // A pointer to the PanelConfirm member that holds the button, so that one test body can press
    // any of the three.
    engine::Ref<engine::Button> PanelConfirm::*button;
    // The journal lines the press must leave, in order; empty for the close button, which runs
    // neither callback.
    std::vector<std::string> expected;
};

class PopupConfirmAnswers : public PopupFixture,
                            public ::testing::WithParamInterface<AnswerCase> {};

// The journal records both which answer ran and whether the panel was still visible then, so an
// answer that runs twice, late or not at all gives a different list.
TEST_P(PopupConfirmAnswers, RunTheAnswerPressedBeforeThePanelGoes) {
    std::vector<std::string> journal;
    engine::Ref<PanelConfirm> panel;
    // Builds one callback per answer. The label is captured by value because the parameter is gone
    // once this lambda returns; the journal and the panel go by reference because they change
    // later. Pressing the callback made by note("yes") on a visible panel adds "yes while shown".
    auto note = [&](const char* what) {
        return [&journal, &panel, what] {
            journal.push_back(std::string(what) + (Up(panel) ? " while shown" : " after hiding"));
        };
    };
    panel =
        FrameShow::ShowConfirm("Buy?", "Buy the blue ball for 200 coins?", note("yes"), note("no"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->txtTitle->text, "Buy?");
    EXPECT_EQ(panel->txtContent->text, "Buy the blue ball for 200 coins?");

    // The member pointer needs a plain pointer on its left, hence Get() before it is applied.
    Tap(panel.Get()->*GetParam().button);
    world.Step();

    EXPECT_EQ(journal, GetParam().expected);
    EXPECT_FALSE(Up(panel));
    EXPECT_EQ(OpenCount(), 0);
}

// Each case's name becomes the end of its test's name, so it has to be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Popup, PopupConfirmAnswers,
    ::testing::Values(AnswerCase{"Yes", &PanelConfirm::btnYes, {"yes while shown"}},
                      AnswerCase{"No", &PanelConfirm::btnNo, {"no while shown"}},
                      AnswerCase{"Close", &PanelConfirm::btnClose, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupConfirm, AnswersATapOnTheFrameItAppears) {
    // The rate sequences open popups from inside a frame; the very next input
    // must already reach the buttons.
    bool yes = false;
    engine::Ref<PanelConfirm> panel(FrameShow::ShowConfirm("Q", "?", [&] { yes = true; }, {}));
    // There is deliberately no world.Step() between showing and tapping: the layout and the hit
    // test must already work in the same frame.
    Tap(panel->btnYes);
    EXPECT_TRUE(yes);
    EXPECT_FALSE(Up(panel));
}

// The answer hides the panel itself, and the press would close it anyway, so the return to the
// pool is asked for more than once and must count once.
TEST_F(PopupConfirm, ClosingItselfFromItsAnswerIsTakenAwayOnce) {
    engine::Ref<PanelConfirm> panel;
    panel = FrameShow::ShowConfirm("Q", "?", [&] { panel->Hide(); }, {});
    // A Ref to the scene object, apart from the one to the component, shows whether the copy was
    // destroyed or merely put away.
    const engine::Ref<engine::SceneObject> copy(&panel->gameObject());

    Tap(panel->btnYes);
    panel->Hide();
    world.Step();

    ASSERT_TRUE(copy) << "a second Hide must not destroy the pooled copy";
    // One pooled and none spawned means the copy went back exactly once; a repeated return would
    // upset one of these counts.
    EXPECT_EQ(PoolManager::CountPooled(FrameShow::panelConfirm()), 1);
    EXPECT_EQ(PoolManager::CountSpawned(FrameShow::panelConfirm()), 0);
}

// While the first answer is still running, it refills the same panel with new texts and callbacks.
// The closing that normally follows an answer must notice this and leave the panel up.
TEST_F(PopupConfirm, AnswerThatAsksAFollowUpKeepsItUp) {
    int sure = 0;
    engine::Ref<PanelConfirm> panel;
    panel = FrameShow::ShowConfirm(
        "Sure?", "", [&] { panel->ShowConfirm("Really sure?", "", [&] { ++sure; }, {}); }, {});

    Tap(panel->btnYes);
    world.Step();
    ASSERT_TRUE(Up(panel)) << "the follow-up on the same panel stays up";
    EXPECT_EQ(panel->txtTitle->text, "Really sure?");

    // The second tap meets the replaced callback: the counter goes from 0 to 1, and as nothing is
    // asked this time the panel closes.
    Tap(panel->btnYes);
    EXPECT_EQ(sure, 1);
    EXPECT_FALSE(Up(panel));
}

// Refilling replaces both callbacks, not only the one the new content uses. The panel came from
// the question's template, so it still has a No button, which now just closes it.
TEST_F(PopupConfirm, RefilledAsANoticeForgetsItsEarlierDecline) {
    bool oldNo = false;
    engine::Ref<PanelConfirm> panel(FrameShow::ShowConfirm("Q", "?", {}, [&] { oldNo = true; }));
    panel->ShowNotice("Notice", "Changed", {});

    Tap(panel->btnNo);
    EXPECT_FALSE(oldNo);
    EXPECT_FALSE(Up(panel));
}

// --- the rate request ---------------------------------------------------------------

std::string StoreAddressSetting() {
    // Reads the address from the same settings file and key as the store page, so the expected
    // link follows the shipped setting instead of repeating it here.
    std::string error;
    auto settings = engine::Resources::ReadJson(StorePage::kSettingsFile, error);
    EXPECT_TRUE(settings) << error;
    return settings ? settings->value(StorePage::kAddressSetting, "") : "";
}

TEST_F(PopupRate, ConfirmOpensTheStorePageThenRunsTheRateAction) {
    device().SetApplicationIdentifier("com.chromaroll.game.beta");
    std::vector<std::string> journal;
    engine::Ref<PanelConfirm> rate(FrameShow::ShowRatePopup(
        [&] {
            // The number of pages opened so far is written at the moment the action runs: "rate
            // after 1 page" proves the page was opened first, while the reverse order would give
            // 0.
            journal.push_back("rate after " + std::to_string(device().openedUrls().size()) +
                              " page");
        },
        [&] { journal.push_back("later"); }));
    ASSERT_TRUE(rate);
    EXPECT_EQ(rate->txtTitle->text, "Rate us!");
    EXPECT_EQ(rate->txtContent->text, "Your rating helps us provide updates to the game!");

    Tap(rate->btnYes);
    world.Step();

    ASSERT_FALSE(StoreAddressSetting().empty());
    // Appending "?id=" by hand holds only while the configured address has no query or fragment of
    // its own; those forms are covered by the address cases further down.
    EXPECT_EQ(device().openedUrls(),
              std::vector<std::string>{StoreAddressSetting() + "?id=com.chromaroll.game.beta"});
    EXPECT_EQ(journal, std::vector<std::string>{"rate after 1 page"});
    EXPECT_FALSE(Up(rate));
}

TEST_F(PopupRate, DeclineRunsOnlyTheLaterActionAndCloseRunsNeither) {
    // Both popups share these counters: the first is declined and adds one to later, the second is
    // closed and must add nothing.
    int rated = 0, later = 0;
    engine::Ref<PanelConfirm> rate(FrameShow::ShowRatePopup([&] { ++rated; }, [&] { ++later; }));
    Tap(rate->btnNo);
    engine::Ref<PanelConfirm> again(FrameShow::ShowRatePopup([&] { ++rated; }, [&] { ++later; }));
    Tap(again->btnClose);
    world.Step();

    EXPECT_EQ(later, 1);
    EXPECT_EQ(rated, 0);
    EXPECT_TRUE(device().openedUrls().empty());
    EXPECT_EQ(OpenCount(), 0);
}

TEST_F(PopupRate, WithNoCallbacksStillOpensThePage) {
    engine::Ref<PanelConfirm> rate(FrameShow::ShowRatePopup({}, {}));
    Tap(rate->btnYes);
    // Opening the page does not depend on the callbacks, so empty ones must neither stop it nor
    // fail when the button is pressed.
    EXPECT_EQ(device().openedUrls().size(), 1u);
    EXPECT_FALSE(Up(rate));
}

struct AddressCase {
    const char* name;
    const char* appDetails;
    const char* identifier;
    const char* expected;
};

// Needs no world or popup, because WithAppId only turns two strings into a third.
class PopupStoreAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(PopupStoreAddress, CarriesTheIdentifierAsItsIdParameter) {
    EXPECT_EQ(StorePage::WithAppId(GetParam().appDetails, GetParam().identifier),
              GetParam().expected);
}

// The id is joined by "?" when there is no query, by "&" after an existing one, and by nothing
// after a bare "?". It goes before a "#" fragment, as anything behind that would belong to the
// fragment. Characters with a meaning in a query are escaped: "com.a b&c=d" becomes
// "com.a%20b%26c%3Dd".
INSTANTIATE_TEST_SUITE_P(
    Popup, PopupStoreAddress,
    ::testing::Values(AddressCase{"Plain", "https://s.example/apps/details", "com.a.b",
                                  "https://s.example/apps/details?id=com.a.b"},
                      AddressCase{"WithQuery", "https://s.example/details?hl=en", "com.a",
                                  "https://s.example/details?hl=en&id=com.a"},
                      AddressCase{"OpenQuery", "https://s.example/details?", "com.a",
                                  "https://s.example/details?id=com.a"},
                      AddressCase{"Fragment", "https://s.example/details#top", "com.a",
                                  "https://s.example/details?id=com.a#top"},
                      AddressCase{"EncodedId", "https://s.example/d", "com.a b&c=d",
                                  "https://s.example/d?id=com.a%20b%26c%3Dd"}),
    [](const auto& info) { return std::string(info.param.name); });

// Settings files the page cannot be opened from. The player has answered all
// the same, so the rate action still runs.
struct BadSettingCase {
    // Names the test and is also part of its temporary directory's name.
    const char* name;
    const char* file;  // nullptr: no settings file at all
    engine::LogLevel level;
    // A piece of the message that must be logged at exactly the level above.
    const char* logged;
};

class PopupRateBadSetting : public PopupFixture,
                            public ::testing::WithParamInterface<BadSettingCase> {
  protected:
    void SetUp() override {
        // The case name and the process id keep tests that run side by side out of each other's
        // directories.
        dir = std::filesystem::temp_directory_path() /
              ("chroma_popup_" + std::string(GetParam().name) + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "settings");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything reads it.
        if (GetParam().file) std::ofstream(dir / "settings" / "app.json") << GetParam().file;
        engine::Resources::SetDataDirectory(dir);
    }
    void TearDown() override {
        // The data directory is a setting outside this fixture, so it is put back before the
        // folder is deleted; later tests would otherwise look for their files in a missing place.
        engine::Resources::SetDataDirectory({});
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

TEST_P(PopupRateBadSetting, OpensNothingSaysWhyAndStillRunsTheRateAction) {
    bool rated = false;
    engine::Ref<PanelConfirm> rate(FrameShow::ShowRatePopup([&] { rated = true; }, {}));
    ASSERT_TRUE(rate);
    Tap(rate->btnYes);

    EXPECT_TRUE(device().openedUrls().empty());
    EXPECT_TRUE(log.Contains(GetParam().logged, GetParam().level));
    EXPECT_TRUE(rated);
    EXPECT_FALSE(Up(rate));
}

// Each case stops at a later step: no file, text that does not parse, a missing key, a value that
// is no string, and finally a readable address refused for not being https. Only that last one is
// a warning.
INSTANTIATE_TEST_SUITE_P(
    Popup, PopupRateBadSetting,
    ::testing::Values(
        BadSettingCase{"NoFile", nullptr, engine::LogLevel::Error, "cannot open"},
        BadSettingCase{"Broken", "{\"storeAppDetailsUrl\": ", engine::LogLevel::Error, "app.json"},
        BadSettingCase{"Missing", "{\"identifier\": \"com.a\"}", engine::LogLevel::Error,
                       "\"storeAppDetailsUrl\""},
        BadSettingCase{"NotText", "{\"storeAppDetailsUrl\": 7}", engine::LogLevel::Error,
                       "\"storeAppDetailsUrl\""},
        BadSettingCase{"NotHttps", "{\"storeAppDetailsUrl\": \"http://s.example/details\"}",
                       engine::LogLevel::Warning, "Refused to open"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
