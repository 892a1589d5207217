// The UI kit as a player meets its widgets, and the palette on the game's
// real screens.
//
// The widgets are built on a plain 1080 x 1920 canvas and tapped through the
// event system where a finger would press them: a caption or a picture on a
// button never takes its tap, a panel takes every tap under it, a close
// cross answers Escape, a list's rows stack under one another from its top.
//
// The palette check builds the boot, home and play scenes, opens the popups,
// and reads the colour of every picture and label: each must be one of the
// palette's (a translucent variant counts), so no screen drifts to a colour
// of its own again. Pictures whose colour is the designer's data (the song
// discs, the shop's items, a song's colour mark) are left out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui_probe.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/scenes/chart.h"
#include "game/scenes/game_build_list.h"
#include "game/scenes/run_services.h"
#include "game/ui/frame_show.h"
#include "game/ui/game_shapes.h"
#include "game/ui/palette.h"
#include "game/ui/ui_kit.h"

namespace {

using engine::SceneObject;
using engine::Vec2;

class KitWidgets : public ::testing::Test {
  protected:
    KitWidgets() {
        world.AddSceneToBuild("Kit", [this](engine::Scene& scene) {
            canvas = &scene.CreateObject("Canvas");
            canvas->AddComponent<engine::Canvas>().SetScreenSize(1080, 1920);
            canvas->AddComponent<engine::RectTransform>();
        });
        world.LoadSceneNow("Kit");
    }

    // A button that counts its taps.
    engine::Button& Counted(engine::Button& button, int& taps) {
        button.onClick.AddListener([&taps] { ++taps; });
        return button;
    }
    void Tap(engine::Component& c) {
        world.Service<engine::EventSystem>().TapCenterOf(
            *c.gameObject().GetComponent<engine::RectTransform>());
        world.Step();
    }

    engine::World world;
    SceneObject* canvas = nullptr;
};

TEST_F(KitWidgets, WhatLiesOnAButtonLetsItsTapThroughAndAPanelOverItTakesIt) {
    int taps = 0;
    engine::Button& button = Counted(
        UiKit::Button(*canvas, "Play", UiKit::kMiddle, Vec2(0.f), Vec2(400.f, 150.f),
                      UiKit::Look(engine::ImageShape::RoundedRect, Palette::kGreen, 50.f), "Play"),
        taps);
    // A mark and a label over the caption, as the bar's buttons carry them.
    UiKit::Picture(UiKit::Rect(button.gameObject(), "Mark", UiKit::kMiddle, Vec2(0.f), Vec2(90.f)),
                   UiKit::Icon("gear"));
    UiKit::Label(button.gameObject(), "Caption", Vec2(0.f), Vec2(200.f, 44.f), "Settings",
                 TextStyles::kBarCaption);
    world.Step();
    Tap(button);
    EXPECT_EQ(taps, 1) << "a picture or label on the button took its tap";

    // An open panel over the whole screen, even a fully transparent one.
    SceneObject& panel = UiKit::Panel(*canvas, "Panel", Palette::kShade, 0.f);
    world.Step();
    Tap(button);
    EXPECT_EQ(taps, 1) << "the button under an open panel was pressed";
    panel.SetActive(false);
    world.Step();
    Tap(button);
    EXPECT_EQ(taps, 2);
}

TEST_F(KitWidgets, AWindowsCloseCrossAnswersATapAndEscape) {
    SceneObject& panel = UiKit::Panel(*canvas, "Panel", Palette::kShade, 1.f);
    SceneObject& window = UiKit::Window(panel, Vec2(900.f, 1200.f), "Settings");
    int closes = 0;
    engine::Button& close = Counted(UiKit::CloseButton(window, Vec2(360.f, 460.f)), closes);
    world.Step();
    EXPECT_EQ(window.Find("Title")->GetComponent<engine::Text>()->text, "Settings");
    Tap(close);
    EXPECT_EQ(closes, 1);
    engine::Input::Script().KeyPress(engine::Key::Escape);
    world.Step();
    world.Step();
    EXPECT_EQ(closes, 2);
}

TEST_F(KitWidgets, AListsRowsStackFromItsTopAndTheToggleKnobsSitInTheSwitch) {
    SceneObject& list =
        UiKit::Rect(*canvas, "List", UiKit::kMiddle, Vec2(0.f), Vec2(900.f, 500.f)).gameObject();
    constexpr float kRow = 160.f;
    const UiKit::List scroll = UiKit::ScrollList(list, Vec2(900.f, kRow * 5.f), kRow);
    for (size_t i = 0; i < 5; ++i)
        UiKit::ListRow(*scroll.content, "Row" + std::to_string(i), i, kRow, Vec2(880.f, 140.f),
                       UiKit::Look(engine::ImageShape::RoundedRect, Palette::kCard, 30.f));
    const UiKit::Toggle toggle = UiKit::ToggleRow(*canvas, "Sound", -700.f, "sound");
    world.Step();

    engine::Scene& scene = world.activeScene();
    const engine::UiRect view = UiProbe::RectOf(scene, "Canvas/List/Viewport");
    EXPECT_NEAR(UiProbe::RectOf(scene, "Canvas/List/Viewport/Content").max.y, view.max.y, 0.01f)
        << "the list does not start at its top";
    for (size_t i = 1; i < 5; ++i) {
        const std::string row = "Canvas/List/Viewport/Content/Row" + std::to_string(i);
        const std::string above = "Canvas/List/Viewport/Content/Row" + std::to_string(i - 1);
        EXPECT_NEAR(
            UiProbe::RectOf(scene, above).center().y - UiProbe::RectOf(scene, row).center().y, kRow,
            0.01f)
            << row;
    }
    EXPECT_TRUE(scroll.scroll->inertia);

    const engine::UiRect knobs = UiProbe::RectOf(scene, "Canvas/Sound");
    for (SceneObject* knob : {toggle.on, toggle.off}) {
        const engine::UiRect r = knob->GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_EQ(r.Intersect(knobs), r) << knob->name << " leaves its switch";
    }
    EXPECT_TRUE(UiProbe::RectOf(scene, "Canvas/SoundLabel")
                    .Intersect(UiProbe::RectOf(scene, "Canvas/SoundIcon"))
                    .empty());
}

// Every colour the palette gives, and the few that are not colours of a look
// (a clear tap-taker, the black fade cover, the white a calendar cell is
// tinted from).
bool InPalette(engine::Color c) {
    static const std::vector<engine::Color> kColours = {
        Palette::kNight,          Palette::kPanel,
        Palette::kCard,           Palette::kCardLight,
        Palette::kShade,          Palette::kWhite,
        Palette::kGrey,           Palette::kGold,
        Palette::kGreen,          Palette::kBlue,
        Palette::kPink,           Palette::kRed,
        Palette::kViolet,         Palette::kDayClaimed,
        Palette::kDayToday,       Palette::kRunShade,
        Palette::kRunCard,        Palette::kCoinRim,
        Palette::kStarOff,        Palette::kFrost,
        Palette::kPopupBackdrop,  Palette::kPopupShadow,
        Palette::kPopupTitle,     Palette::kPopupMessage,
        Palette::kPopupQuiet,     Palette::kPopupQuietLabel,
        Palette::kPopupCloseIcon, Palette::kGoldDeep,
        engine::Color::Black()};
    if (c.a == 0.f) return true;
    for (const engine::Color& p : kColours)
        if (c.r == p.r && c.g == p.g && c.b == p.b) return true;
    return false;
}

// The pictures whose colour comes from the designer's data or from the
// player's choices, not from the screen's look.
bool FromData(const SceneObject& o) {
    for (const SceneObject* at = &o; at; at = at->parent())
        for (const char* name : {"Picture", "Disc", "BigDisk", "Mark"})
            if (at->name == name) return true;
    return false;
}

void ExpectPaletteOnly(engine::World& world, const char* screen) {
    int looked = 0;
    for (engine::Image* image : world.FindObjectsOfType<engine::Image>(true)) {
        if (FromData(image->gameObject())) continue;
        ++looked;
        EXPECT_TRUE(InPalette(image->sprite.color))
            << screen << ": " << image->gameObject().name << " is drawn outside the palette";
        if (image->sprite.shape == GameUi::ImageShape::Coin) {
            EXPECT_EQ(image->sprite.accentColor, Palette::kCoinRim)
                << screen << ": " << image->gameObject().name << " wears another coin's rim";
        }
    }
    for (engine::Text* text : world.FindObjectsOfType<engine::Text>(true)) {
        ++looked;
        EXPECT_TRUE(InPalette(text->color()))
            << screen << ": the label " << text->gameObject().name << " is outside the palette";
    }
    EXPECT_GT(looked, 3) << screen << " showed almost nothing";
}

TEST(KitPalette, EveryScreenIsDrawnInThePalettesColours) {
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    engine::World world;
    world.Service<engine::Input>().SetScreenSize(540, 960);
    const std::vector<std::string> charts = GameBuildList::Register(world);
    ASSERT_TRUE(world.LoadSceneNow("Boot"));
    ExpectPaletteOnly(world, "boot");
    ASSERT_TRUE(world.LoadSceneNow("Home"));
    world.Step();
    VariRivove::UI::FrameShow::ShowConfirm("Use Coin", "Unlock this song?", {}, {});
    VariRivove::UI::FrameShow::ShowNotice("No video", "Try again later.", {});
    VariRivove::UI::FrameShow::ShowRatePopup({}, {});
    world.Step();
    ExpectPaletteOnly(world, "home and popups");
    ASSERT_FALSE(charts.empty());
    std::optional<Chart> chart = Chart::LoadOrLog(charts.front());
    ASSERT_TRUE(chart);
    ChooseSong(world, *chart, 0);
    ASSERT_TRUE(world.LoadSceneNow("1"));
    world.Step();
    ExpectPaletteOnly(world, "run");
    engine::Log::SetStderrLevel(engine::LogLevel::Info);
}

}  // namespace
