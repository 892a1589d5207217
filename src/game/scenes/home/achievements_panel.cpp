// The achievements panel: one row per goal of data/achievements (read by
// AchivementRow::LoadList), scrolling under the title so a longer list never
// runs off the window. Each row is an Achivement with its description, its
// progress, the prize and a claim button that greys until the goal is
// reached and gives way to a tick once claimed. The manager counts the rows
// with a prize waiting for the badge on the bar's button.
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/home/achivement.h"
#include "game/home/achivement_manager.h"
#include "game/home/achivement_row.h"
#include "game/home/game_controller.h"
#include "game/scenes/home/home_parts.h"
#include "game/ui/game_shapes.h"
#include "game/ui/palette.h"
#include "game/ui/ui_kit.h"

using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using GameUi::ImageShape;

namespace {

constexpr float kRowHeight = 160.f;

void FillRow(SceneObject& o, Achivement& row) {
    row.DescriptionText =
        &UiKit::Label(o, "Description", Vec2(-115.f, 28.f), Vec2(670.f, 56.f), "", {40.f});
    row.DescriptionText->alignment = engine::TextAlign::Left;
    row.progress =
        &UiKit::Label(o, "Progress", Vec2(-300.f, -34.f), Vec2(300.f, 48.f), "", {36.f, false});
    row.progress->alignment = engine::TextAlign::Left;
    UiKit::Picture(UiKit::Rect(o, "Coin", UiKit::kMiddle, Vec2(40.f, -34.f), Vec2(44.f)),
                   UiKit::Coin());
    row.bonusCoin = &UiKit::Label(o, "Bonus", Vec2(135.f, -34.f), Vec2(120.f, 48.f), "", {36.f});
    row.bonusCoin->alignment = engine::TextAlign::Left;
    SceneObject& holder =
        UiKit::Rect(o, "ClaimHolder", UiKit::kMiddle, Vec2(350.f, 0.f), Vec2(200.f, 100.f))
            .gameObject();
    engine::Button& claim =
        UiKit::Button(holder, "Claim", UiKit::kMiddle, Vec2(0.f), Vec2(200.f, 100.f),
                      UiKit::Look(ImageShape::RoundedRect, Palette::kGreen, 40.f), "Claim", {44.f});
    claim.onClick.AddListener(UiKit::Call(row, &Achivement::OnClaimClick));
    row.claim = &claim;
    // Claimable only once the goal is reached, and greyed until then.
    row.SetClaimInteractable(false);
    row.claimHolder = &holder;
    row.coinStartPos = &claim.gameObject();
    RectTransform& tick = UiKit::Rect(o, "Tick", UiKit::kMiddle, Vec2(350.f, 0.f), Vec2(96.f));
    UiKit::Picture(tick, UiKit::Look(ImageShape::Circle, Palette::kGreen));
    UiKit::Label(tick.gameObject(), "Mark", Vec2(0.f), Vec2(96.f), "OK", {38.f});
    row.Tick = &tick.gameObject();
    tick.gameObject().SetActive(false);
}

}  // namespace

namespace HomeParts {

SceneObject& BuildAchievements(Home& home) {
    SceneObject& panel = UiKit::Panel(*home.canvas, "AchievePanel", Palette::kShade, 0.f);
    const std::vector<AchivementRow> rows = AchivementRow::LoadList();
    SceneObject& window = UiKit::Window(panel, Vec2(1000.f, 1700.f), "Achievements");
    SceneObject& list =
        UiKit::Rect(window, "Rows", UiKit::kMiddle, Vec2(0.f, -80.f), Vec2(960.f, 1480.f))
            .gameObject();
    const UiKit::List scroll =
        UiKit::ScrollList(list, Vec2(960.f, kRowHeight * float(rows.size())), kRowHeight);
    for (size_t i = 0; i < rows.size(); ++i) {
        const AchivementRow& data = rows[i];
        SceneObject& o = UiKit::ListRow(*scroll.content, "Row" + std::to_string(i), i, kRowHeight,
                                        Vec2(940.f, 145.f),
                                        UiKit::Look(ImageShape::RoundedRect, Palette::kCard, 30.f))
                             .gameObject();
        Achivement& row = o.AddComponent<Achivement>();
        row.ID = data.id;
        row.description = data.description;
        row.typeAchive = data.type;
        row.goal = data.goal;
        row.coinBonusAmount = data.coinBonusAmount;
        FillRow(o, row);
        home.achievements->_achivementObj.emplace_back(&o);
    }
    UiKit::CloseButton(window, Vec2(410.f, 760.f))
        .onClick.AddListener(UiKit::Call(*home.controller, &GameController::AchieveBtnOff));
    panel.SetActive(false);
    return panel;
}

}  // namespace HomeParts
