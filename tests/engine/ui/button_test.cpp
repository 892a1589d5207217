// Button listeners: what a click runs, and changes made while it runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_test_fixture.h"

namespace engine {
namespace {

using ui_test::UiFixture;

class UiButton : public UiFixture {
  protected:
    void SetUp() override {
        button = &MakeButton(MakeCanvas().gameObject(), "b", {0, 0}, {200, 100});
    }
    Button* button = nullptr;
    std::vector<std::string> calls;
};

TEST_F(UiButton, ListenerAddedDuringAClickRunsFromTheNextClick) {
    button->onClick.AddListener([this] {
        calls.push_back("first");
        if (calls.size() == 1) button->onClick.AddListener([this] { calls.push_back("added"); });
    });
    events().TapCenterOf(*button->gameObject().GetComponent<RectTransform>());
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    events().TapCenterOf(*button->gameObject().GetComponent<RectTransform>());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "added"}));
}

TEST_F(UiButton, ListenersRemovedDuringAClickStillRunInThatClick) {
    // The rebinding a popup does: clear the listeners and add the new handler.
    button->onClick.AddListener([this] {
        calls.push_back("old");
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { calls.push_back("new"); });
    });
    button->onClick.AddListener([this] { calls.push_back("old second"); });
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"old", "old second"}));
    calls.clear();
    button->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"new"}));
}

TEST_F(UiButton, RemoveListenerByIdAndEmptyListenersAreSkipped) {
    auto a = button->onClick.AddListener([this] { calls.push_back("a"); });
    button->onClick.AddListener([this] { calls.push_back("b"); });
    EXPECT_EQ(button->onClick.AddListener({}), 0u);
    button->onClick.RemoveListener(a);
    button->Click();
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
    EXPECT_EQ(button->onClick.listenerCount(), 1u);
}

TEST_F(UiButton, ClickDoesWhatATapWouldAndNothingWhenNotInteractable) {
    button->onClick.AddListener([this] { calls.push_back("click"); });
    button->interactable = false;
    EXPECT_FALSE(button->Click());
    button->interactable = true;
    button->gameObject().SetActive(false);
    EXPECT_FALSE(button->Click());
    EXPECT_TRUE(calls.empty());
    button->gameObject().SetActive(true);
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(events().currentSelectedObject(), &button->gameObject());
    EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
}  // namespace engine
