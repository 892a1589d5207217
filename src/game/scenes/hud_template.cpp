// The in-run HUD: one canvas with every widget InGameUI drives, laid out for
// a 1080 x 1920 portrait screen.
//
//   Hud (Canvas, InGameUI)
//     Progress                  a thin bar along the top: how far the run has come
//     CoinIcon, CoinText        top right: the stored coin total (coins fly here)
//     Score                     top middle: the run's score, "scoreC" pops it
//     Stars/Star0..2            under the score; StarCoins start from there
//     PopAnchor                 pop-up texts rise from here
//     HoldNDrag                 the hint before the first tap
//     FirstTap                  the whole screen: a tap anywhere starts the run
//     Countdown                 the continue offer: digit, Continue, No thanks
//     CountIn                   the beats before a paused run rolls on: 3, 2, 1
//                               under the ball, clear of the road ahead
//     PauseButton               top left, clear of the score and the coins
//     LosePanel, WinPanel       slide in from below the screen (hud_end_panels)
//     PausePanel                Resume, Restart, Home over a shade (hud_pause)
//     FadeIn                    the cover that fades the scene in
//     StarCoins, PanelCoins     the two coin-flight animators
//
// The objects are made in this order, which is also the order they draw in.
// Labels never take taps (only the buttons' images do), and the fade-in cover
// lets them through, so the first tap works while it fades.
#include <string>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_animation.h"
#include "game/run/coin_manager.h"
#include "game/run/in_game_ui.h"
#include "game/run/pause_controller.h"
#include "game/run/pop_text_motion.h"
#include "game/run/run_progress.h"
#include "game/scenes/hud_parts.h"
#include "game/scenes/run_templates.h"
#include "game/scenes/template_kit.h"
#include "game/ui/game_shapes.h"
#include "game/ui/palette.h"
#include "game/ui/ui_kit.h"

using engine::SceneObject;
using engine::Vec2;
using GameUi::ImageShape;

namespace {

// A thin bar along the very top, above the coins and the score.
void AddProgressBar(SceneObject& root, RunProgress& progress) {
    engine::RectTransform& track =
        UiKit::Rect(root, "Progress", UiKit::kTop, Vec2(0.f, -18.f), Vec2(-80.f, 16.f));
    track.SetAnchors(Vec2(0.f, 1.f), Vec2(1.f, 1.f));
    track.SetPivot(Vec2(0.5f, 1.f));
    track.SetAnchoredPosition(Vec2(0.f, -18.f));
    UiKit::Picture(track, UiKit::Look(ImageShape::RoundedRect,
                                      engine::WithAlpha(Palette::kWhite, 0.25f), 8.f));
    engine::Image& fill = UiKit::Picture(UiKit::Stretch(track.gameObject(), "Fill"),
                                         UiKit::Look(ImageShape::RoundedRect, Palette::kGold, 8.f));
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.fillOrigin = engine::FillOrigin::Left;
    fill.SetFillAmount(0.f);
    progress.bar = &fill;
}

// The coin total at the top right, the score under the progress bar and the
// three stars under the score.
void AddTopLine(SceneObject& root, InGameUI& ui, SceneObject*& coinIcon) {
    const Vec2 topRight(1.f, 1.f);
    engine::RectTransform& icon =
        UiKit::Rect(root, "CoinIcon", topRight, Vec2(-250.f, -100.f), Vec2(76.f));
    UiKit::Picture(icon, UiKit::Coin());
    coinIcon = &icon.gameObject();
    engine::Text& coinText = UiKit::Label(root, "CoinText", Vec2(-120.f, -100.f), Vec2(170.f, 90.f),
                                          "0", {64.f}, topRight);
    coinText.alignment = engine::TextAlign::Left;
    ui.coinTxt = &coinText;

    engine::RectTransform& scoreRt =
        UiKit::Rect(root, "Score", UiKit::kTop, Vec2(0.f, -190.f), Vec2(500.f, 170.f));
    ui.scoreCurrent = &UiKit::Write(scoreRt, "0", {140.f});
    engine::UiAnimation& pop = scoreRt.gameObject().AddComponent<engine::UiAnimation>();
    pop.AddClip(
        InGameUI::kScoreTrigger,
        {.tracks = {
             {engine::UiTrackProperty::LocalScale,
              "",
              {{0.f, {1.f, 1.f, 1.f}}, {0.08f, {1.3f, 1.3f, 1.f}}, {0.22f, {1.f, 1.f, 1.f}}}}}});

    SceneObject& stars =
        UiKit::Rect(root, "Stars", UiKit::kTop, Vec2(0.f, -330.f), Vec2(320.f, 100.f)).gameObject();
    const engine::Sprite starOff = UiKit::Look(ImageShape::Star, Palette::kStarOff);
    for (int i = 0; i < 3; ++i) {
        engine::RectTransform& star =
            UiKit::Rect(stars, std::string("Star") + std::to_string(i), UiKit::kMiddle,
                        Vec2(float(i - 1) * 100.f, i == 1 ? 10.f : 0.f), Vec2(84.f));
        ui.starOff.emplace_back(&UiKit::Picture(star, starOff));
    }
    ui.starOn = UiKit::Look(ImageShape::Star, Palette::kGold);
    ui.collectedCoinPos = &stars;
}

// The ball rests about 230 to 420 units above the bottom edge of a 1920 high
// screen, a fixed share of any screen's height: the hint stands above it at
// a share of the height too, and the tap caption below it, both clear of it.
void AddStartHint(SceneObject& root, InGameUI& ui) {
    engine::RectTransform& hint =
        UiKit::Rect(root, "HoldNDrag", Vec2(0.5f, 630.f / 1920.f), Vec2(0.f), Vec2(760.f, 220.f));
    engine::RectTransform& track =
        UiKit::Rect(hint.gameObject(), "Track", UiKit::kBottom, Vec2(0.f, 40.f), Vec2(560.f, 24.f));
    UiKit::Picture(track, UiKit::Look(ImageShape::RoundedRect,
                                      engine::WithAlpha(Palette::kWhite, 0.35f), 12.f));
    UiKit::Picture(
        UiKit::Rect(hint.gameObject(), "Finger", UiKit::kBottom, Vec2(0.f, 52.f), Vec2(72.f)),
        UiKit::Look(ImageShape::Circle, Palette::kWhite));
    UiKit::Label(hint.gameObject(), "Caption", Vec2(0.f, -50.f), Vec2(760.f, 100.f), "Hold & drag",
                 {72.f}, UiKit::kTop);
    ui.holdNDrag = &hint.gameObject();

    engine::RectTransform& firstTap = UiKit::Backdrop(root, "FirstTap");
    UiKit::Picture(firstTap, UiKit::Look(ImageShape::Rect, engine::Color::Clear()), true);
    engine::Button& start = firstTap.gameObject().AddComponent<engine::Button>();
    start.key = engine::ButtonKey::Submit;
    start.onClick.AddListener(UiKit::Call(ui, &InGameUI::FisrtTap));
    UiKit::Label(firstTap.gameObject(), "TapCaption", Vec2(0.f, 150.f), Vec2(900.f, 100.f),
                 "Tap to start", {60.f, false}, UiKit::kBottom);
    ui.firstTapBtn = &firstTap.gameObject();
}

// The continue offer. Its shade takes taps, so nothing under it can be pressed.
void AddContinueOffer(SceneObject& root, InGameUI& ui) {
    engine::RectTransform& countdown = UiKit::Backdrop(root, "Countdown");
    UiKit::Picture(countdown, UiKit::Look(ImageShape::Rect, Palette::kRunShade), true);
    SceneObject& panel = countdown.gameObject();
    UiKit::Picture(UiKit::Rect(panel, "Ring", UiKit::kMiddle, Vec2(0.f, 260.f), Vec2(420.f)),
                   UiKit::Look(ImageShape::Ring, Palette::kWhite));
    ui.countdownText = &UiKit::Label(panel, "Digit", Vec2(0.f, 260.f), Vec2(400.f), "5", {240.f});
    engine::Button& cont = UiKit::Button(
        panel, "Continue", UiKit::kMiddle, Vec2(0.f, -120.f), Vec2(620.f, 170.f),
        UiKit::Look(ImageShape::RoundedRect, Palette::kGreen, 50.f), "Continue", {76.f});
    cont.key = engine::ButtonKey::Submit;
    cont.onClick.AddListener(UiKit::Call(ui, &InGameUI::ContinueOnClick));
    engine::Button& noThanks =
        UiKit::Button(panel, "NoThanks", UiKit::kMiddle, Vec2(0.f, -340.f), Vec2(460.f, 110.f),
                      UiKit::Look(ImageShape::Rect, engine::Color::Clear()));
    noThanks.key = engine::ButtonKey::Cancel;
    // InGameUI fades the caption in once the countdown has run a while.
    engine::Text& noThanksText =
        UiKit::Write(UiKit::Stretch(noThanks.gameObject(), "Label"), "No thanks", {56.f, false});
    noThanksText.SetAlpha(0.f);
    noThanks.gameObject().SetActive(false);
    panel.SetActive(false);
    ui.countdownPanel = &panel;
    ui.noThanks = &noThanks.gameObject();
    ui.noThanksBtn = &noThanks;
    ui.noThanksBtnText = &noThanksText;
}

CoinManager& AddCoinFlights(SceneObject& root, const char* name,
                            const engine::TemplatePtr& flyingCoin, SceneObject& target,
                            int maxCoins, float minSeconds, float maxSeconds, float spread) {
    CoinManager& flights = UiKit::Stretch(root, name).gameObject().AddComponent<CoinManager>();
    flights.animatedCoinPrefab = flyingCoin;
    flights.target = &target;
    flights.maxCoins = maxCoins;
    flights.minAnimDuration = minSeconds;
    flights.maxAnimDuration = maxSeconds;
    flights.easeType = engine::Ease::InOutQuad;
    flights.spread = spread;
    return flights;
}

}  // namespace

engine::TemplatePtr RunTemplates::MakePopText() {
    return TemplateKit::Make("Run/PopText", [](SceneObject& root) {
        engine::RectTransform& rt = root.AddComponent<engine::RectTransform>();
        rt.SetSizeDelta(Vec2(800.f, 140.f));
        engine::Text& label = root.AddComponent<engine::Text>();
        label.fontSize = 84.f;
        label.bold = true;
        label.SetColor(Palette::kWhite);
        // A colour's mark over its name ("Blue!"), shown by InGameUI::PopText
        // when the colour symbols are on.
        engine::RectTransform& mark =
            UiKit::Rect(root, "Mark", UiKit::kMiddle, Vec2(0.f, 110.f), Vec2(84.f));
        UiKit::Picture(mark, UiKit::Icon("markBar"));
        mark.gameObject().SetActive(false);
        root.AddComponent<PopTextMotion>();
    });
}

engine::TemplatePtr RunTemplates::MakeFlyingCoin() {
    return TemplateKit::Make("Run/FlyingCoin", [](SceneObject& root) {
        engine::RectTransform& rt = root.AddComponent<engine::RectTransform>();
        rt.SetSizeDelta(Vec2(64.f));
        UiKit::Picture(rt, UiKit::Coin());
    });
}

engine::TemplatePtr RunTemplates::MakeHud(engine::TemplatePtr popText,
                                          engine::TemplatePtr flyingCoin) {
    return TemplateKit::Make("Run/Hud", [popText, flyingCoin](SceneObject& root) {
        engine::Canvas& canvas = root.AddComponent<engine::Canvas>();
        canvas.sortOrder = 10;
        UiKit::FitPortraitColumn(canvas);
        root.AddComponent<engine::RectTransform>();
        InGameUI& ui = root.AddComponent<InGameUI>();
        RunProgress& progress = root.AddComponent<RunProgress>();
        PauseController& pause = root.AddComponent<PauseController>();
        AddProgressBar(root, progress);
        SceneObject* coinIcon = nullptr;
        AddTopLine(root, ui, coinIcon);
        ui.MissTxtPrefab = popText;
        ui.MissTxtTrf =
            &UiKit::Rect(root, "PopAnchor", UiKit::kMiddle, Vec2(0.f, 220.f), Vec2(10.f))
                 .gameObject();
        AddStartHint(root, ui);
        AddContinueOffer(root, ui);
        HudParts::BuildCountIn(root, pause);
        HudParts::BuildPauseButton(root, pause);

        SceneObject& lose = HudParts::BuildLosePanel(root);
        SceneObject& win = HudParts::BuildWinPanel(root);
        ui.losePanel = &lose;
        ui.winPanel = &win;
        ui.losePanelTrf = lose.GetComponent<engine::RectTransform>();
        ui.winPanelTrf = win.GetComponent<engine::RectTransform>();
        HudParts::BuildPausePanel(root, pause);

        ui.fadeIn = &UiKit::Picture(UiKit::Backdrop(root, "FadeIn"),
                                    UiKit::Look(ImageShape::Rect, engine::Color::Black()));
        ui.coinManager =
            &AddCoinFlights(root, "StarCoins", flyingCoin, *coinIcon, 3, 0.6f, 0.9f, 30.f);
        ui.coinManager2 =
            &AddCoinFlights(root, "PanelCoins", flyingCoin, *coinIcon, 10, 0.5f, 1.2f, 120.f);
    });
}
