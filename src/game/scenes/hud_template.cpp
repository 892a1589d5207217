// The in-run HUD: one canvas with every widget InGameUI drives, laid out for
// a 1080 x 1920 portrait screen.
//
//   Hud (Canvas, InGameUI)
//     CoinIcon, CoinText        top right: the stored coin total (coins fly here)
//     Score                     top middle: the run's score, "scoreC" pops it
//     Stars/Star0..2            under the score; StarCoins start from there
//     PopAnchor                 pop-up texts rise from here
//     HoldNDrag                 the hint before the first tap
//     Progress                  a thin bar along the top: how far the run has come
//     FirstTap                  the whole screen: a tap anywhere starts the run
//     Countdown                 the continue offer: digit, Continue, No thanks
//     CountIn                   the beats before a paused run rolls on: 3, 2, 1
//                               under the ball, clear of the road ahead
//     PauseButton               top left, clear of the score and the coins
//     LosePanel, WinPanel       slide in from below the screen
//     PausePanel                Resume, Restart, Home over a shade
//     StarCoins, PanelCoins     the two coin-flight animators
//     FadeIn                    the cover that fades the scene in
//
// The end panels' own controls come with the end screens; here they carry
// their titles. Labels never take taps (only the buttons' images do), and the
// fade-in cover lets them through, so the first tap works while it fades.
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
#include "game/run/lose_controller.h"
#include "game/run/pause_controller.h"
#include "game/run/run_progress.h"
#include "game/run/win_controller.h"
#include "game/scenes/pop_text_motion.h"
#include "game/scenes/run_templates.h"
#include "game/scenes/template_kit.h"
#include "game/ui/game_shapes.h"

using engine::SceneObject;
using engine::Vec2;

namespace {

const engine::Color kWhite = engine::Color::White();
const engine::Color kGold{1.f, 0.79f, 0.24f, 1.f};
const engine::Color kShade{0.05f, 0.06f, 0.12f, 0.72f};
const engine::Color kGreen{0.2f, 0.82f, 0.52f, 1.f};
// The rim and the stamped ring of a coin.
const engine::Color kCoinRim{0.86f, 0.56f, 0.08f, 1.f};
// Below the screen: where the end panels wait until they slide in.
constexpr Vec2 kPanelWaiting{0.f, -2200.f};

engine::Sprite Shape(engine::ImageShape shape, engine::Color color, float cornerRadius = 0.f) {
    engine::Sprite s;
    s.shape = shape;
    s.color = color;
    s.cornerRadius = cornerRadius;
    return s;
}

engine::Sprite CoinShape() {
    engine::Sprite s = Shape(GameUi::ImageShape::Coin, kGold);
    s.accentColor = kCoinRim;
    return s;
}

engine::Image& AddImage(engine::RectTransform& rt, const engine::Sprite& sprite,
                        bool takesTaps = true) {
    engine::Image& image = rt.gameObject().AddComponent<engine::Image>();
    image.sprite = sprite;
    image.raycastTarget = takesTaps;
    return image;
}

engine::Text& AddText(engine::RectTransform& rt, std::string text, float size, bool bold = true) {
    engine::Text& label = rt.gameObject().AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = size;
    label.bold = bold;
    return label;
}

engine::Button& AddButton(SceneObject& parent, const char* name, Vec2 anchor, Vec2 position,
                          Vec2 size, const engine::Sprite& look, const char* caption,
                          float captionSize) {
    engine::RectTransform& rt = TemplateKit::Rect(parent, name, anchor, position, size);
    AddImage(rt, look);
    engine::Button& button = rt.gameObject().AddComponent<engine::Button>();
    AddText(TemplateKit::Stretch(rt.gameObject(), "Label"), caption, captionSize);
    return button;
}

// The end panels sit below the score and its stars, so the run's score stays
// readable above them.
constexpr Vec2 kPanelSize{940.f, 1060.f};

SceneObject& EndPanel(SceneObject& canvas, const char* name, const char* title,
                      engine::Color accent) {
    engine::RectTransform& rt =
        TemplateKit::Rect(canvas, name, Vec2(0.5f), kPanelWaiting, kPanelSize);
    AddImage(rt,
             Shape(engine::ImageShape::RoundedRect, engine::Color{0.1f, 0.11f, 0.2f, 0.96f}, 60.f));
    // A header flush with the card's top; its corners follow the card's.
    engine::RectTransform& band = TemplateKit::Rect(rt.gameObject(), "Band", Vec2(0.5f, 1.f),
                                                    Vec2(0.f, -75.f), Vec2(kPanelSize.x, 150.f));
    AddImage(band, Shape(engine::ImageShape::RoundedRect, accent, 60.f), false);
    // Sized so that the longer title, "Level Complete!", stays on one line.
    AddText(TemplateKit::Rect(rt.gameObject(), "Title", Vec2(0.5f, 1.f), Vec2(0.f, -75.f),
                              Vec2(900.f, 130.f)),
            title, 78.f);
    rt.gameObject().SetActive(false);
    return rt.gameObject();
}

// The parts both end screens share: the run's coins, the song's title, the
// doubled-coin offer with its glow, replay and home, and a sparkle.
struct EndScreenParts {
    engine::Text* coins;
    SceneObject* coinIcon;
    engine::Text* song;
    // How far the run came: "72 %", and as a bar.
    engine::Text* percent;
    engine::Image* percentBar;
    engine::Button* x2;
    SceneObject* glow;
    engine::Button* replay;
    engine::Button* home;
    SceneObject* sparkle;
};

EndScreenParts AddEndScreenParts(SceneObject& panel, engine::Color sparkleColor) {
    EndScreenParts p{};
    p.song =
        &AddText(TemplateKit::Rect(panel, "Song", Vec2(0.5f), Vec2(0.f, 300.f), Vec2(880.f, 90.f)),
                 "", 52.f, false);
    // The number ends just left of the coin, so "19" and "250" both read as one
    // group around the middle.
    p.coins = &AddText(
        TemplateKit::Rect(panel, "Coins", Vec2(0.5f), Vec2(-205.f, 150.f), Vec2(470.f, 150.f)), "0",
        120.f);
    p.coins->alignment = engine::TextAlign::Right;
    // How far the run came, along the panel's foot: a small bar and its percentage.
    engine::RectTransform& track =
        TemplateKit::Rect(panel, "Reached", Vec2(0.5f), Vec2(-80.f, -450.f), Vec2(520.f, 22.f));
    AddImage(track,
             Shape(engine::ImageShape::RoundedRect, engine::Color{1.f, 1.f, 1.f, 0.2f}, 11.f),
             false);
    p.percentBar = &AddImage(TemplateKit::Stretch(track.gameObject(), "Fill"),
                             Shape(engine::ImageShape::RoundedRect, kGold, 11.f), false);
    p.percentBar->fillMethod = engine::FillMethod::Horizontal;
    p.percentBar->SetFillAmount(0.f);
    p.percent = &AddText(
        TemplateKit::Rect(panel, "Percent", Vec2(0.5f), Vec2(300.f, -450.f), Vec2(200.f, 70.f)), "",
        54.f);
    engine::RectTransform& coinIcon =
        TemplateKit::Rect(panel, "CoinMark", Vec2(0.5f), Vec2(115.f, 150.f), Vec2(110.f));
    AddImage(coinIcon, CoinShape(), false);
    p.coinIcon = &coinIcon.gameObject();
    engine::RectTransform& glow =
        TemplateKit::Rect(panel, "Glow", Vec2(0.5f), Vec2(0.f, -60.f), Vec2(700.f, 230.f));
    AddImage(glow,
             Shape(engine::ImageShape::RoundedRect, engine::Color{1.f, 0.79f, 0.24f, 0.35f}, 80.f),
             false);
    p.glow = &glow.gameObject();
    p.x2 = &AddButton(panel, "X2", Vec2(0.5f), Vec2(0.f, -60.f), Vec2(640.f, 170.f),
                      Shape(engine::ImageShape::RoundedRect, kGold, 50.f), "x2 Coins", 70.f);
    p.replay = &AddButton(panel, "Replay", Vec2(0.5f), Vec2(-220.f, -320.f), Vec2(380.f, 150.f),
                          Shape(engine::ImageShape::RoundedRect, kGreen, 50.f), "Replay", 62.f);
    p.replay->key = engine::ButtonKey::Submit;
    p.home = &AddButton(
        panel, "Home", Vec2(0.5f), Vec2(220.f, -320.f), Vec2(380.f, 150.f),
        Shape(engine::ImageShape::RoundedRect, engine::Color{0.25f, 0.5f, 1.f, 1.f}, 50.f), "Home",
        62.f);
    p.home->key = engine::ButtonKey::Cancel;
    // Stars on both sides of the coins, clear of the number, the song and the offer.
    engine::RectTransform& sparkle = TemplateKit::Stretch(panel, "Sparkle");
    struct SparkleStar {
        Vec2 at;
        float size;
    };
    constexpr SparkleStar kStars[] = {{{-380.f, 190.f}, 80.f},
                                      {{-300.f, 110.f}, 50.f},
                                      {{380.f, 120.f}, 80.f},
                                      {{300.f, 200.f}, 50.f}};
    for (const SparkleStar& star : kStars)
        AddImage(
            TemplateKit::Rect(sparkle.gameObject(), "Star", Vec2(0.5f), star.at, Vec2(star.size)),
            Shape(engine::ImageShape::Star, sparkleColor), false);
    sparkle.gameObject().SetActive(false);
    p.sparkle = &sparkle.gameObject();
    return p;
}

void WireWinScreen(SceneObject& panel) {
    EndScreenParts p = AddEndScreenParts(panel, kGold);
    WinController& c = panel.AddComponent<WinController>();
    c.x2Btn = p.x2;
    c.flashy = p.glow;
    c.coinBonus = p.coins;
    c.SongName = p.song;
    c.coinPos = p.coinIcon;
    c.ParticalUI = p.sparkle;
    c.percentTxt = p.percent;
    c.percentBar = p.percentBar;
    engine::Ref<WinController> self(c);
    p.x2->onClick.AddListener([self] {
        if (self) self->GetCoinOnClick();
    });
    p.replay->onClick.AddListener([self] {
        if (self) self->Replay();
    });
    p.home->onClick.AddListener([self] {
        if (self) self->BackHome();
    });
}

void WireLoseScreen(SceneObject& panel) {
    // Quieter than the win's gold: the run's coins are still worth a glint.
    EndScreenParts p = AddEndScreenParts(panel, engine::Color{0.8f, 0.85f, 1.f, 0.7f});
    LoseController& c = panel.AddComponent<LoseController>();
    c.x2Btn = p.x2;
    c.flashy = p.glow;
    c.coinBonus = p.coins;
    c.btnX2 = &p.x2->gameObject();
    c.SongName = p.song;
    c.ParticleUI = p.sparkle;
    c.percentTxt = p.percent;
    c.percentBar = p.percentBar;
    engine::Ref<LoseController> self(c);
    p.x2->onClick.AddListener([self] {
        if (self) self->GetX2CoinOnClick();
    });
    p.replay->onClick.AddListener([self] {
        if (self) self->Replay();
    });
    p.home->onClick.AddListener([self] {
        if (self) self->BackHome();
    });
}

// A thin bar along the very top, above the coins and the score.
void AddProgressBar(SceneObject& root, RunProgress& progress) {
    engine::RectTransform& track =
        TemplateKit::Rect(root, "Progress", Vec2(0.5f, 1.f), Vec2(0.f, -18.f), Vec2(-80.f, 16.f));
    track.SetAnchors(Vec2(0.f, 1.f), Vec2(1.f, 1.f));
    track.SetPivot(Vec2(0.5f, 1.f));
    track.SetAnchoredPosition(Vec2(0.f, -18.f));
    AddImage(track,
             Shape(engine::ImageShape::RoundedRect, engine::Color{1.f, 1.f, 1.f, 0.25f}, 8.f),
             false);
    engine::Image& fill = AddImage(TemplateKit::Stretch(track.gameObject(), "Fill"),
                                   Shape(engine::ImageShape::RoundedRect, kGold, 8.f), false);
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.fillOrigin = engine::FillOrigin::Left;
    fill.SetFillAmount(0.f);
    progress.bar = &fill;
}

// The beats before a paused run rolls on, low on the screen under the ball,
// so that the road ahead stays in view while the player gets ready: a ring
// that pulses on every beat and, on the last three, the digits. Its clear
// cover takes taps, so a finger put down to steer cannot press what lies
// below (the first-tap button still shows when the run paused right after it).
SceneObject& AddCountIn(SceneObject& root, PauseController& pause) {
    engine::RectTransform& cover = TemplateKit::Backdrop(root, "CountIn");
    AddImage(cover, Shape(engine::ImageShape::Rect, engine::Color::Clear()));
    SceneObject& panel = cover.gameObject();
    engine::RectTransform& beatRt =
        TemplateKit::Rect(panel, "Beat", Vec2(0.5f, 0.f), Vec2(0.f, 230.f), Vec2(230.f));
    AddImage(TemplateKit::Stretch(beatRt.gameObject(), "Ring"),
             Shape(engine::ImageShape::Ring, engine::Color{1.f, 1.f, 1.f, 0.7f}), false);
    engine::Text& digit = AddText(TemplateKit::Stretch(beatRt.gameObject(), "Digit"), "", 170.f);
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
    return panel;
}

SceneObject& AddPauseButton(SceneObject& root, PauseController& pause) {
    engine::RectTransform& rt =
        TemplateKit::Rect(root, "PauseButton", Vec2(0.f, 1.f), Vec2(100.f, -100.f), Vec2(110.f));
    AddImage(rt, Shape(engine::ImageShape::Circle, engine::Color{0.05f, 0.06f, 0.12f, 0.55f}));
    for (float x : {-16.f, 16.f})
        AddImage(
            TemplateKit::Rect(rt.gameObject(), "Bar", Vec2(0.5f), Vec2(x, 0.f), Vec2(18.f, 48.f)),
            Shape(engine::ImageShape::RoundedRect, kWhite, 5.f), false);
    engine::Button& button = rt.gameObject().AddComponent<engine::Button>();
    engine::Ref<PauseController> self(&pause);
    button.onClick.AddListener([self] {
        if (self) self->OnPauseBtnClick();
    });
    rt.gameObject().SetActive(false);
    return rt.gameObject();
}

// Resume, Restart and Home on a card over a shade that takes every tap.
// Escape answers Resume, as it answers a popup's close.
SceneObject& AddPausePanel(SceneObject& root, PauseController& pause) {
    engine::RectTransform& shade = TemplateKit::Backdrop(root, "PausePanel");
    AddImage(shade, Shape(engine::ImageShape::Rect, kShade));
    SceneObject& panel = shade.gameObject();
    constexpr Vec2 kCard{760.f, 860.f};
    engine::RectTransform& card =
        TemplateKit::Rect(panel, "Card", Vec2(0.5f), Vec2(0.f, 60.f), kCard);
    AddImage(card,
             Shape(engine::ImageShape::RoundedRect, engine::Color{0.1f, 0.11f, 0.2f, 0.96f}, 60.f));
    engine::RectTransform& band = TemplateKit::Rect(card.gameObject(), "Band", Vec2(0.5f, 1.f),
                                                    Vec2(0.f, -75.f), Vec2(kCard.x, 150.f));
    const engine::Color blue{0.25f, 0.5f, 1.f, 1.f};
    AddImage(band, Shape(engine::ImageShape::RoundedRect, blue, 60.f), false);
    AddText(TemplateKit::Rect(card.gameObject(), "Title", Vec2(0.5f, 1.f), Vec2(0.f, -75.f),
                              Vec2(700.f, 130.f)),
            "Paused", 78.f);
    engine::Ref<PauseController> self(&pause);
    struct Choice {
        const char* name;
        engine::Color color;
        void (PauseController::*onClick)();
        float y;
    };
    const Choice choices[] = {
        {"Resume", kGreen, &PauseController::ResumeOnClick, 110.f},
        {"Restart", engine::Color{0.62f, 0.4f, 1.f, 1.f}, &PauseController::RestartOnClick, -80.f},
        {"Home", blue, &PauseController::HomeOnClick, -270.f},
    };
    for (const Choice& c : choices) {
        engine::Button& b =
            AddButton(card.gameObject(), c.name, Vec2(0.5f), Vec2(0.f, c.y), Vec2(560.f, 150.f),
                      Shape(engine::ImageShape::RoundedRect, c.color, 50.f), c.name, 64.f);
        b.onClick.AddListener([self, on = c.onClick] {
            if (PauseController* p = self.Get()) (p->*on)();
        });
        if (c.onClick == &PauseController::ResumeOnClick) b.key = engine::ButtonKey::Cancel;
    }
    pause.pausePanel = &panel;
    panel.SetActive(false);
    return panel;
}

}  // namespace

engine::TemplatePtr RunTemplates::MakePopText() {
    return TemplateKit::Make("Run/PopText", [](SceneObject& root) {
        engine::RectTransform& rt = root.AddComponent<engine::RectTransform>();
        rt.SetSizeDelta(Vec2(800.f, 140.f));
        engine::Text& label = root.AddComponent<engine::Text>();
        label.fontSize = 84.f;
        label.bold = true;
        label.SetColor(kWhite);
        // A colour's mark over its name ("Blue!"), shown by InGameUI::PopText
        // when the colour symbols are on.
        engine::RectTransform& mark =
            TemplateKit::Rect(root, "Mark", Vec2(0.5f), Vec2(0.f, 110.f), Vec2(84.f));
        engine::Sprite icon;
        icon.shape = engine::ImageShape::Icon;
        icon.iconName = "markBar";
        icon.color = kWhite;
        AddImage(mark, icon, false);
        mark.gameObject().SetActive(false);
        root.AddComponent<PopTextMotion>();
    });
}

engine::TemplatePtr RunTemplates::MakeFlyingCoin() {
    return TemplateKit::Make("Run/FlyingCoin", [](SceneObject& root) {
        engine::RectTransform& rt = root.AddComponent<engine::RectTransform>();
        rt.SetSizeDelta(Vec2(64.f));
        AddImage(rt, CoinShape(), false);
    });
}

engine::TemplatePtr RunTemplates::MakeHud(engine::TemplatePtr popText,
                                          engine::TemplatePtr flyingCoin) {
    return TemplateKit::Make("Run/Hud", [popText, flyingCoin](SceneObject& root) {
        engine::Canvas& canvas = root.AddComponent<engine::Canvas>();
        canvas.sortOrder = 10;
        TemplateKit::FitPortraitColumn(canvas);
        root.AddComponent<engine::RectTransform>();
        InGameUI& ui = root.AddComponent<InGameUI>();
        const engine::Ref<InGameUI> self(&ui);
        RunProgress& progress = root.AddComponent<RunProgress>();
        PauseController& pause = root.AddComponent<PauseController>();
        AddProgressBar(root, progress);

        engine::RectTransform& coinIcon =
            TemplateKit::Rect(root, "CoinIcon", Vec2(1.f, 1.f), Vec2(-250.f, -100.f), Vec2(76.f));
        AddImage(coinIcon, CoinShape(), false);
        engine::Text& coinText = AddText(TemplateKit::Rect(root, "CoinText", Vec2(1.f, 1.f),
                                                           Vec2(-120.f, -100.f), Vec2(170.f, 90.f)),
                                         "0", 64.f);
        coinText.alignment = engine::TextAlign::Left;

        engine::RectTransform& scoreRt = TemplateKit::Rect(root, "Score", Vec2(0.5f, 1.f),
                                                           Vec2(0.f, -190.f), Vec2(500.f, 170.f));
        engine::Text& score = AddText(scoreRt, "0", 140.f);
        engine::UiAnimation& pop = scoreRt.gameObject().AddComponent<engine::UiAnimation>();
        pop.AddClip(InGameUI::kScoreTrigger, {.tracks = {{engine::UiTrackProperty::LocalScale,
                                                          "",
                                                          {{0.f, {1.f, 1.f, 1.f}},
                                                           {0.08f, {1.3f, 1.3f, 1.f}},
                                                           {0.22f, {1.f, 1.f, 1.f}}}}}});

        SceneObject& stars =
            TemplateKit::Rect(root, "Stars", Vec2(0.5f, 1.f), Vec2(0.f, -330.f), Vec2(320.f, 100.f))
                .gameObject();
        const engine::Sprite starOff =
            Shape(engine::ImageShape::Star, engine::Color{0.55f, 0.58f, 0.68f, 0.8f});
        for (int i = 0; i < 3; ++i) {
            engine::RectTransform& star =
                TemplateKit::Rect(stars, std::string("Star") + std::to_string(i), Vec2(0.5f),
                                  Vec2(float(i - 1) * 100.f, i == 1 ? 10.f : 0.f), Vec2(84.f));
            ui.starOff.emplace_back(&AddImage(star, starOff, false));
        }
        ui.starOn = Shape(engine::ImageShape::Star, kGold);

        SceneObject& popAnchor =
            TemplateKit::Rect(root, "PopAnchor", Vec2(0.5f), Vec2(0.f, 220.f), Vec2(10.f))
                .gameObject();

        // The ball rests about 230 to 420 units above the bottom edge of a 1920
        // high screen, a fixed share of any screen's height: the hint stands
        // above it at a share of the height too, and the tap caption below it,
        // both clear of it.
        engine::RectTransform& hint = TemplateKit::Rect(
            root, "HoldNDrag", Vec2(0.5f, 630.f / 1920.f), Vec2(0.f), Vec2(760.f, 220.f));
        engine::RectTransform& track = TemplateKit::Rect(
            hint.gameObject(), "Track", Vec2(0.5f, 0.f), Vec2(0.f, 40.f), Vec2(560.f, 24.f));
        AddImage(track,
                 Shape(engine::ImageShape::RoundedRect, engine::Color{1.f, 1.f, 1.f, 0.35f}, 12.f),
                 false);
        AddImage(TemplateKit::Rect(hint.gameObject(), "Finger", Vec2(0.5f, 0.f), Vec2(0.f, 52.f),
                                   Vec2(72.f)),
                 Shape(engine::ImageShape::Circle, kWhite), false);
        AddText(TemplateKit::Rect(hint.gameObject(), "Caption", Vec2(0.5f, 1.f), Vec2(0.f, -50.f),
                                  Vec2(760.f, 100.f)),
                "Hold & drag", 72.f);

        engine::RectTransform& firstTap = TemplateKit::Backdrop(root, "FirstTap");
        AddImage(firstTap, Shape(engine::ImageShape::Rect, engine::Color::Clear()));
        engine::Button& start = firstTap.gameObject().AddComponent<engine::Button>();
        start.key = engine::ButtonKey::Submit;
        start.onClick.AddListener([self] {
            if (self) self->FisrtTap();
        });
        AddText(TemplateKit::Rect(firstTap.gameObject(), "TapCaption", Vec2(0.5f, 0.f),
                                  Vec2(0.f, 150.f), Vec2(900.f, 100.f)),
                "Tap to start", 60.f, false);

        // The continue offer. Its shade takes taps, so nothing under it can be pressed.
        engine::RectTransform& countdown = TemplateKit::Backdrop(root, "Countdown");
        AddImage(countdown, Shape(engine::ImageShape::Rect, kShade));
        SceneObject& panel = countdown.gameObject();
        AddImage(TemplateKit::Rect(panel, "Ring", Vec2(0.5f), Vec2(0.f, 260.f), Vec2(420.f)),
                 Shape(engine::ImageShape::Ring, kWhite), false);
        engine::Text& digit =
            AddText(TemplateKit::Rect(panel, "Digit", Vec2(0.5f), Vec2(0.f, 260.f), Vec2(400.f)),
                    "5", 240.f);
        engine::Button& cont =
            AddButton(panel, "Continue", Vec2(0.5f), Vec2(0.f, -120.f), Vec2(620.f, 170.f),
                      Shape(engine::ImageShape::RoundedRect, kGreen, 50.f), "Continue", 76.f);
        cont.key = engine::ButtonKey::Submit;
        cont.onClick.AddListener([self] {
            if (self) self->ContinueOnClick();
        });
        engine::RectTransform& noThanksRt =
            TemplateKit::Rect(panel, "NoThanks", Vec2(0.5f), Vec2(0.f, -340.f), Vec2(460.f, 110.f));
        AddImage(noThanksRt, Shape(engine::ImageShape::Rect, engine::Color::Clear()));
        engine::Button& noThanksBtn = noThanksRt.gameObject().AddComponent<engine::Button>();
        noThanksBtn.key = engine::ButtonKey::Cancel;
        engine::Text& noThanksText = AddText(TemplateKit::Stretch(noThanksRt.gameObject(), "Label"),
                                             "No thanks", 56.f, false);
        noThanksText.SetAlpha(0.f);
        noThanksRt.gameObject().SetActive(false);
        panel.SetActive(false);

        pause.countInPanel = &AddCountIn(root, pause);
        pause.pauseBtn = &AddPauseButton(root, pause);

        SceneObject& lose =
            EndPanel(root, "LosePanel", "Game Over", engine::Color{1.f, 0.23f, 0.36f, 1.f});
        SceneObject& win = EndPanel(root, "WinPanel", "Level Complete!", kGreen);
        WireLoseScreen(lose);
        WireWinScreen(win);
        AddPausePanel(root, pause);

        engine::RectTransform& fade = TemplateKit::Backdrop(root, "FadeIn");
        engine::Image& cover =
            AddImage(fade, Shape(engine::ImageShape::Rect, engine::Color::Black()), false);

        SceneObject& starCoins = TemplateKit::Stretch(root, "StarCoins").gameObject();
        CoinManager& starFlights = starCoins.AddComponent<CoinManager>();
        starFlights.animatedCoinPrefab = flyingCoin;
        starFlights.target = &coinIcon.gameObject();
        starFlights.maxCoins = 3;
        starFlights.minAnimDuration = 0.6f;
        starFlights.maxAnimDuration = 0.9f;
        starFlights.easeType = engine::Ease::InOutQuad;
        starFlights.spread = 30.f;

        SceneObject& panelCoins = TemplateKit::Stretch(root, "PanelCoins").gameObject();
        CoinManager& panelFlights = panelCoins.AddComponent<CoinManager>();
        panelFlights.animatedCoinPrefab = flyingCoin;
        panelFlights.target = &coinIcon.gameObject();
        panelFlights.maxCoins = 10;
        panelFlights.minAnimDuration = 0.5f;
        panelFlights.maxAnimDuration = 1.2f;
        panelFlights.easeType = engine::Ease::InOutQuad;
        panelFlights.spread = 120.f;

        ui.holdNDrag = &hint.gameObject();
        ui.coinTxt = &coinText;
        ui.scoreCurrent = &score;
        ui.MissTxtPrefab = popText;
        ui.MissTxtTrf = &popAnchor;
        ui.firstTapBtn = &firstTap.gameObject();
        ui.losePanel = &lose;
        ui.winPanel = &win;
        ui.losePanelTrf = lose.GetComponent<engine::RectTransform>();
        ui.winPanelTrf = win.GetComponent<engine::RectTransform>();
        ui.fadeIn = &cover;
        ui.countdownPanel = &panel;
        ui.countdownText = &digit;
        ui.noThanks = &noThanksRt.gameObject();
        ui.noThanksBtn = &noThanksBtn;
        ui.noThanksBtnText = &noThanksText;
        ui.coinManager = &starFlights;
        ui.collectedCoinPos = &stars;
        ui.coinManager2 = &panelFlights;
    });
}
