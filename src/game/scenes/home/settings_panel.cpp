// The settings panel: five switches (sound, music, vibration, the colour
// symbols, the hit notes) that SettingController reads and flips, the "How
// to play" button and its page of rules over the panel. The panel's backdrop
// starts transparent: GameController fades it in when it opens.
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/home/game_controller.h"
#include "game/home/setting_controller.h"
#include "game/scenes/home/home_parts.h"
#include "game/ui/game_shapes.h"
#include "game/ui/palette.h"
#include "game/ui/ui_kit.h"

using engine::SceneObject;
using engine::Vec2;
using GameUi::ImageShape;

namespace {

// Builds one row and ties it to the controller in both directions: a tap calls `onTap` on
// `settings`, and the row's on and off objects are written into `on` and `off`. Those two are
// references to the controller's own fields, so passing another switch's pair would overwrite that
// switch's objects.
void Switch(SceneObject& window, const char* name, float y, const char* icon,
            SettingController& settings, void (SettingController::*onTap)(),
            engine::Ref<SceneObject>& on, engine::Ref<SceneObject>& off) {
    const UiKit::Toggle toggle = UiKit::ToggleRow(window, name, y, icon);
    toggle.button->onClick.AddListener(UiKit::Call(settings, onTap));
    on = toggle.on;
    off = toggle.off;
}

}  // namespace

namespace HomeParts {

SceneObject& BuildSettings(Home& home) {
    SceneObject& panel = UiKit::Panel(*home.canvas, "SettingPanel", Palette::kShade, 0.f);
    SceneObject& window = UiKit::Window(panel, Vec2(900.f, 1280.f), "Settings");
    // Added before the rows because each Switch call binds a handler to this component and fills
    // its fields.
    SettingController& settings = panel.AddComponent<SettingController>();
    // Rows step down by 150 from y = 350 to -250. A sixth at the same step would sit at -400,
    // inside the "How to play" button, which is 140 tall around -450 and so spans -520 to -380.
    Switch(window, "Sound", 350.f, "sound", settings, &SettingController::OnSoundClick,
           settings.soundOn, settings.soundOff);
    Switch(window, "Music", 200.f, "music", settings, &SettingController::OnMusicClick,
           settings.musicOn, settings.musicOff);
    Switch(window, "Vibrate", 50.f, "vibrate", settings, &SettingController::OnVibrateClick,
           settings.viOn, settings.viOff);
    Switch(window, "Symbols", -100.f, "symbols", settings, &SettingController::OnSymbolClick,
           settings.symbolOn, settings.symbolOff);
    Switch(window, "Hit notes", -250.f, "music", settings, &SettingController::OnHitSoundClick,
           settings.hitOn, settings.hitOff);
    UiKit::Button(window, "HowToPlay", UiKit::kMiddle, Vec2(0.f, -450.f), Vec2(560.f, 140.f),
                  UiKit::Look(ImageShape::RoundedRect, Palette::kBlue, 50.f), "How to play")
        .onClick.AddListener(UiKit::Call(settings, &SettingController::HTPOnClick));
    // Closing goes to GameController, which also opens the panel, while the switches and the rules
    // page answer to SettingController.
    UiKit::CloseButton(window, Vec2(360.f, 460.f))
        .onClick.AddListener(UiKit::Call(*home.controller, &GameController::OnCloseSetting));

    // A child of the panel rather than of the settings window, with a backdrop and window of its
    // own.
    SceneObject& htp = UiKit::Panel(panel, "HowToPlayPanel", Palette::kNight, 0.f);
    SceneObject& htpWindow = UiKit::Window(htp, Vec2(960.f, 1000.f), "How to play");
    UiKit::Label(htpWindow, "Text", Vec2(0.f, 20.f), Vec2(860.f, 600.f),
                 "Hold and drag to steer the ball.\n\nHit only balls of your own colour.\n\nColour "
                 "planes change your colour.\n\nStar points light the song's stars.",
                 TextStyles::kBody);
    engine::Button& ok =
        UiKit::Button(htpWindow, "Close", UiKit::kMiddle, Vec2(0.f, -380.f), Vec2(400.f, 130.f),
                      UiKit::Look(ImageShape::RoundedRect, Palette::kGreen, 50.f), "OK");
    ok.onClick.AddListener(UiKit::Call(settings, &SettingController::CloseHTP));
    // One button answers both the submit and the cancel key, as this page has no close cross.
    ok.key = engine::ButtonKey::SubmitAndCancel;
    settings.HTPPanel = &htp;
    // Hidden in its own right, so that showing the settings panel later does not bring up the
    // rules with it.
    htp.SetActive(false);
    panel.SetActive(false);
    return panel;
}

}  // namespace HomeParts
