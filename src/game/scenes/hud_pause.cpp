// The pause parts of the HUD: the round pause button at the top left (clear
// of the score and the coins), the pause card (Resume, Restart, Home over a
// shade that takes every tap; Escape answers Resume, as it answers a popup's
// close), and the count-in that brings a paused run back in time with its
// song. PauseController drives all three.
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_animation.h"
#include "game/run/pause_controller.h"
#include "game/scenes/hud_parts.h"
#include "game/ui/game_shapes.h"
#include "game/ui/palette.h"
#include "game/ui/ui_kit.h"

using engine::SceneObject;
using engine::Vec2;
using GameUi::ImageShape;

namespace HudParts {

// The beats before a paused run rolls on, low on the screen under the ball,
// so that the road ahead stays in view while the player gets ready: a ring
// that pulses on every beat and, on the last three, the digits. Its clear
// cover takes taps, so a finger put down to steer cannot press what lies
// below (the first-tap button still shows when the run paused right after it).
SceneObject& BuildCountIn(SceneObject& root, PauseController& pause) {
    engine::RectTransform& cover = UiKit::Backdrop(root, "CountIn");
    UiKit::Picture(cover, UiKit::Look(ImageShape::Rect, engine::Color::Clear()), true);
    SceneObject& panel = cover.gameObject();
    engine::RectTransform& beatRt =
        UiKit::Rect(panel, "Beat", UiKit::kBottom, Vec2(0.f, 230.f), Vec2(230.f));
    UiKit::Picture(UiKit::Stretch(beatRt.gameObject(), "Ring"),
                   UiKit::Look(ImageShape::Ring, engine::WithAlpha(Palette::kWhite, 0.7f)));
    engine::Text& digit = UiKit::Write(UiKit::Stretch(beatRt.gameObject(), "Digit"), "", {170.f});
    // On the song's beat, while the world's clock stands: unscaled.
    engine::UiAnimation& beat = beatRt.gameObject().AddComponent<engine::UiAnimation>();
    beat.useUnscaledTime = true;
    beat.AddClip(PauseController::kBeatTrigger,
                 {.tracks = {{engine::UiTrackProperty::LocalScale,
                              "",
                              {{0.f, {1.3f, 1.3f, 1.f}}, {0.2f, {1.f, 1.f, 1.f}}}}}});
    pause.countInText = &digit;
    pause.beatPulse = &beat;
    panel.SetActive(false);
    pause.countInPanel = &panel;
    return panel;
}

SceneObject& BuildPauseButton(SceneObject& root, PauseController& pause) {
    engine::RectTransform& rt =
        UiKit::Rect(root, "PauseButton", Vec2(0.f, 1.f), Vec2(100.f, -100.f), Vec2(110.f));
    UiKit::Picture(
        rt, UiKit::Look(ImageShape::Circle, engine::WithAlpha(Palette::kRunShade, 0.55f)), true);
    for (float x : {-16.f, 16.f})
        UiKit::Picture(
            UiKit::Rect(rt.gameObject(), "Bar", UiKit::kMiddle, Vec2(x, 0.f), Vec2(18.f, 48.f)),
            UiKit::Look(ImageShape::RoundedRect, Palette::kWhite, 5.f));
    engine::Button& button = rt.gameObject().AddComponent<engine::Button>();
    button.onClick.AddListener(UiKit::Call(pause, &PauseController::OnPauseBtnClick));
    rt.gameObject().SetActive(false);
    pause.pauseBtn = &rt.gameObject();
    return rt.gameObject();
}

SceneObject& BuildPausePanel(SceneObject& root, PauseController& pause) {
    engine::RectTransform& shade = UiKit::Backdrop(root, "PausePanel");
    UiKit::Picture(shade, UiKit::Look(ImageShape::Rect, Palette::kRunShade), true);
    SceneObject& panel = shade.gameObject();
    SceneObject& card = UiKit::Card(panel, "Card", Vec2(0.f, 60.f), Vec2(760.f, 860.f), "Paused",
                                    Palette::kBlue, 700.f);
    struct Choice {
        const char* name;
        engine::Color color;
        void (PauseController::*onClick)();
        float y;
    };
    const Choice choices[] = {
        {"Resume", Palette::kGreen, &PauseController::ResumeOnClick, 110.f},
        {"Restart", Palette::kViolet, &PauseController::RestartOnClick, -80.f},
        {"Home", Palette::kBlue, &PauseController::HomeOnClick, -270.f},
    };
    for (const Choice& c : choices) {
        engine::Button& b =
            UiKit::Button(card, c.name, UiKit::kMiddle, Vec2(0.f, c.y), Vec2(560.f, 150.f),
                          UiKit::Look(ImageShape::RoundedRect, c.color, 50.f), c.name, {64.f});
        b.onClick.AddListener(UiKit::Call(pause, c.onClick));
        if (c.onClick == &PauseController::ResumeOnClick) b.key = engine::ButtonKey::Cancel;
    }
    pause.pausePanel = &panel;
    panel.SetActive(false);
    return panel;
}

}  // namespace HudParts
