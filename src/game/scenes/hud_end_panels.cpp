// The run's two end panels, one card each: the title on a coloured band, the
// song's title, the run's coins with their mark, the doubled-coin offer with
// its glow, replay and home, how far the run came, and a sparkle of stars.
// They sit below the score and its stars, so the run's score stays readable
// above them, and wait below the screen until InGameUI slides one in. Their
// controllers (WinController, LoseController) come with them; every tap
// reaches its controller through a Ref, so a tap after the scene has gone
// does nothing.
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/run/lose_controller.h"
#include "game/run/win_controller.h"
#include "game/scenes/hud_parts.h"
#include "game/ui/game_shapes.h"
#include "game/ui/palette.h"
#include "game/ui/ui_kit.h"

using engine::SceneObject;
using engine::Vec2;
using GameUi::ImageShape;

namespace {

constexpr Vec2 kPanelSize{940.f, 1060.f};

// The parts both end screens share.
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

SceneObject& EndPanel(SceneObject& root, const char* name, const char* title, engine::Color band) {
    // Sized so that the longer title, "Level Complete!", stays on one line.
    SceneObject& panel =
        UiKit::Card(root, name, HudParts::kPanelWaiting, kPanelSize, title, band, 900.f);
    panel.SetActive(false);
    return panel;
}

EndScreenParts AddEndScreenParts(SceneObject& panel, engine::Color sparkleColor) {
    EndScreenParts p{};
    p.song = &UiKit::Label(panel, "Song", Vec2(0.f, 300.f), Vec2(880.f, 90.f), "", {52.f, false});
    // The number ends just left of the coin, so "19" and "250" both read as one
    // group around the middle.
    p.coins = &UiKit::Label(panel, "Coins", Vec2(-205.f, 150.f), Vec2(470.f, 150.f), "0", {120.f});
    p.coins->alignment = engine::TextAlign::Right;
    // How far the run came, along the panel's foot: a small bar and its percentage.
    engine::RectTransform& track =
        UiKit::Rect(panel, "Reached", UiKit::kMiddle, Vec2(-80.f, -450.f), Vec2(520.f, 22.f));
    UiKit::Picture(track, UiKit::Look(ImageShape::RoundedRect,
                                      engine::WithAlpha(Palette::kWhite, 0.2f), 11.f));
    p.percentBar = &UiKit::Picture(UiKit::Stretch(track.gameObject(), "Fill"),
                                   UiKit::Look(ImageShape::RoundedRect, Palette::kGold, 11.f));
    p.percentBar->fillMethod = engine::FillMethod::Horizontal;
    p.percentBar->SetFillAmount(0.f);
    p.percent = &UiKit::Label(panel, "Percent", Vec2(300.f, -450.f), Vec2(200.f, 70.f), "", {54.f});
    engine::RectTransform& coinIcon =
        UiKit::Rect(panel, "CoinMark", UiKit::kMiddle, Vec2(115.f, 150.f), Vec2(110.f));
    UiKit::Picture(coinIcon, UiKit::Coin());
    p.coinIcon = &coinIcon.gameObject();
    engine::RectTransform& glow =
        UiKit::Rect(panel, "Glow", UiKit::kMiddle, Vec2(0.f, -60.f), Vec2(700.f, 230.f));
    UiKit::Picture(
        glow, UiKit::Look(ImageShape::RoundedRect, engine::WithAlpha(Palette::kGold, 0.35f), 80.f));
    p.glow = &glow.gameObject();
    p.x2 = &UiKit::Button(panel, "X2", UiKit::kMiddle, Vec2(0.f, -60.f), Vec2(640.f, 170.f),
                          UiKit::Look(ImageShape::RoundedRect, Palette::kGold, 50.f), "x2 Coins",
                          {70.f});
    p.replay = &UiKit::Button(
        panel, "Replay", UiKit::kMiddle, Vec2(-220.f, -320.f), Vec2(380.f, 150.f),
        UiKit::Look(ImageShape::RoundedRect, Palette::kGreen, 50.f), "Replay", {62.f});
    p.replay->key = engine::ButtonKey::Submit;
    p.home =
        &UiKit::Button(panel, "Home", UiKit::kMiddle, Vec2(220.f, -320.f), Vec2(380.f, 150.f),
                       UiKit::Look(ImageShape::RoundedRect, Palette::kBlue, 50.f), "Home", {62.f});
    p.home->key = engine::ButtonKey::Cancel;
    // Stars on both sides of the coins, clear of the number, the song and the offer.
    engine::RectTransform& sparkle = UiKit::Stretch(panel, "Sparkle");
    struct SparkleStar {
        Vec2 at;
        float size;
    };
    constexpr SparkleStar kStars[] = {{{-380.f, 190.f}, 80.f},
                                      {{-300.f, 110.f}, 50.f},
                                      {{380.f, 120.f}, 80.f},
                                      {{300.f, 200.f}, 50.f}};
    for (const SparkleStar& star : kStars)
        UiKit::Picture(
            UiKit::Rect(sparkle.gameObject(), "Star", UiKit::kMiddle, star.at, Vec2(star.size)),
            UiKit::Look(ImageShape::Star, sparkleColor));
    sparkle.gameObject().SetActive(false);
    p.sparkle = &sparkle.gameObject();
    return p;
}

}  // namespace

namespace HudParts {

SceneObject& BuildWinPanel(SceneObject& root) {
    SceneObject& panel = EndPanel(root, "WinPanel", "Level Complete!", Palette::kGreen);
    EndScreenParts p = AddEndScreenParts(panel, Palette::kGold);
    WinController& c = panel.AddComponent<WinController>();
    c.x2Btn = p.x2;
    c.flashy = p.glow;
    c.coinBonus = p.coins;
    c.SongName = p.song;
    c.coinPos = p.coinIcon;
    c.ParticalUI = p.sparkle;
    c.percentTxt = p.percent;
    c.percentBar = p.percentBar;
    p.x2->onClick.AddListener(UiKit::Call(c, &WinController::GetCoinOnClick));
    p.replay->onClick.AddListener(UiKit::Call(c, &WinController::Replay));
    p.home->onClick.AddListener(UiKit::Call(c, &WinController::BackHome));
    return panel;
}

SceneObject& BuildLosePanel(SceneObject& root) {
    SceneObject& panel = EndPanel(root, "LosePanel", "Game Over", Palette::kRed);
    // Quieter than the win's gold: the run's coins are still worth a glint.
    EndScreenParts p = AddEndScreenParts(panel, Palette::kFrost);
    LoseController& c = panel.AddComponent<LoseController>();
    c.x2Btn = p.x2;
    c.flashy = p.glow;
    c.coinBonus = p.coins;
    c.btnX2 = &p.x2->gameObject();
    c.SongName = p.song;
    c.ParticleUI = p.sparkle;
    c.percentTxt = p.percent;
    c.percentBar = p.percentBar;
    p.x2->onClick.AddListener(UiKit::Call(c, &LoseController::GetX2CoinOnClick));
    p.replay->onClick.AddListener(UiKit::Call(c, &LoseController::Replay));
    p.home->onClick.AddListener(UiKit::Call(c, &LoseController::BackHome));
    return panel;
}

}  // namespace HudParts
