// Keys as a finger: Space or Enter taps the topmost Submit button, Escape the
// topmost Cancel button, and only where a tap at the button's centre would
// land on it, so whatever covers a button takes its key too.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/canvas_group.h"
#include "ui_test_fixture.h"

namespace engine::ui_test {
namespace {

class ButtonKeyTest : public UiFixture {
  protected:
    void SetUp() override {
        world.Service<Input>().SetScreenSize(1080, 1920);
        canvas = &MakeCanvas(0, {1080.f, 1920.f});
    }
    Button& Keyed(SceneObject& parent, const std::string& name, Vec2 at, ButtonKey key,
                  ClickCounter& counter) {
        Button& b = MakeButton(parent, name, at, {300.f, 150.f});
        b.key = key;
        counter.Attach(b);
        return b;
    }
    // One frame with the key going down in it.
    void Press(Key key) {
        Input::Script().KeyPress(key);
        world.Step();
        world.Step();
    }

    Canvas* canvas = nullptr;
};

TEST_F(ButtonKeyTest, EachKeyTapsTheButtonThatAnswersIt) {
    ClickCounter start, close, both, plain;
    SceneObject& root = canvas->gameObject();
    Keyed(root, "Start", {0.f, 300.f}, ButtonKey::Submit, start);
    Keyed(root, "Close", {0.f, 0.f}, ButtonKey::Cancel, close);
    Keyed(root, "Plain", {0.f, -600.f}, ButtonKey::None, plain);
    struct Step {
        Key key;
        int start, close;
    };
    const Step steps[] = {
        {Key::Space, 1, 0}, {Key::Enter, 2, 0}, {Key::Escape, 2, 1}, {Key::A, 2, 1}};
    for (const Step& s : steps) {
        Press(s.key);
        EXPECT_EQ(start.clicks, s.start) << int(s.key);
        EXPECT_EQ(close.clicks, s.close) << int(s.key);
    }
    EXPECT_EQ(plain.clicks, 0);

    // A lone OK answers both keys.
    Keyed(root, "Ok", {0.f, -300.f}, ButtonKey::SubmitAndCancel, both);
    events().PressKey(ButtonKey::Cancel);
    events().PressKey(ButtonKey::Submit);
    EXPECT_EQ(both.clicks, 2);
    EXPECT_EQ(close.clicks, 1) << "the OK was drawn later: it is the topmost Cancel button";
    EXPECT_EQ(start.clicks, 2);
}

TEST_F(ButtonKeyTest, WhatCoversAButtonTakesItsKey) {
    ClickCounter under, popup;
    Keyed(canvas->gameObject(), "Replay", {0.f, 0.f}, ButtonKey::Submit, under);

    // A popup's shade over the whole screen, with no Submit button of its own.
    Canvas& top = MakeCanvas(10, {1080.f, 1920.f}, "Popup");
    MakePanel(top.gameObject(), "Shade", {0.f, 0.f}, {1080.f, 1920.f});
    EXPECT_EQ(events().PressKey(ButtonKey::Submit), nullptr);
    EXPECT_EQ(under.clicks, 0);

    // With one, that one is pressed.
    Button& yes = Keyed(top.gameObject(), "Yes", {0.f, -400.f}, ButtonKey::Submit, popup);
    EXPECT_EQ(events().PressKey(ButtonKey::Submit), &yes);
    EXPECT_EQ(popup.clicks, 1);
    EXPECT_EQ(under.clicks, 0);

    // Once the popup goes, the key reaches the button below again.
    top.gameObject().SetActive(false);
    Press(Key::Enter);
    EXPECT_EQ(under.clicks, 1);
}

TEST_F(ButtonKeyTest, ButtonsThatCannotBeTappedAreSkippedForTheNextOne) {
    ClickCounter back, off, hidden, grouped;
    SceneObject& root = canvas->gameObject();
    Keyed(root, "Back", {0.f, 600.f}, ButtonKey::Cancel, back);
    Keyed(root, "Off", {0.f, 300.f}, ButtonKey::Cancel, off).interactable = false;
    Keyed(root, "Hidden", {0.f, 0.f}, ButtonKey::Cancel, hidden).gameObject().SetActive(false);
    SceneObject& panel = Box(root, "Panel", {0.f, -400.f}, {400.f, 400.f}).gameObject();
    panel.AddComponent<CanvasGroup>().interactable = false;
    Keyed(panel, "InLockedGroup", {0.f, 0.f}, ButtonKey::Cancel, grouped);

    Press(Key::Escape);
    EXPECT_EQ(back.clicks, 1);
    EXPECT_EQ(off.clicks + hidden.clicks + grouped.clicks, 0);

    root.Find("Back")->SetActive(false);
    EXPECT_EQ(events().PressKey(ButtonKey::Cancel), nullptr) << "no Cancel button can be tapped";
}

}  // namespace
}  // namespace engine::ui_test
