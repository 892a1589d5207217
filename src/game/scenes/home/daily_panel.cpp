// The daily-reward calendar's panel: seven day cells (four on the first line,
// three on the second), a status line and the claim button, on a canvas of
// its own above the menu. The calendar owns the state: it tints each white
// cell by its day's state, writes the labels and wires the claim button; the
// panel only hands it the pieces. The close cross (or Escape) hides it.
#include <string>
#include <utility>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/home/game_calendar.h"
#include "game/scenes/home/home_parts.h"
#include "game/ui/game_shapes.h"
#include "game/ui/palette.h"
#include "game/ui/ui_kit.h"

using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using GameUi::ImageShape;

namespace HomeParts {

SceneObject& BuildDailyReward(engine::Scene& scene) {
    SceneObject& root = scene.CreateObject("DailyRewardCanvas");
    root.AddComponent<RectTransform>();
    engine::Canvas& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortOrder = 20;
    UiKit::FitWholeScreen(canvas);
    SceneObject& panel = UiKit::Panel(root, "Backdrop", Palette::kShade, 1.f);
    SceneObject& window = UiKit::Window(panel, Vec2(960.f, 1240.f), "Daily Reward");

    plugins::DailyRewardCalendar::Display display;
    display.claimedColor = Palette::kDayClaimed;
    display.todayColor = Palette::kDayToday;
    display.laterColor = Palette::kCardLight;
    for (int day = 0; day < chroma::GameCalendarConfig().days; ++day) {
        const int line = day / 4;
        const int column = day % 4;
        const float x = line == 0 ? -330.f + 220.f * float(column) : -220.f + 220.f * float(column);
        RectTransform& cell = UiKit::Rect(window, "Day" + std::to_string(day + 1), UiKit::kMiddle,
                                          Vec2(x, 260.f - 330.f * float(line)), Vec2(200.f, 300.f));
        // A white cell: the calendar tints it by the day's state.
        display.cells.emplace_back(
            &UiKit::Picture(cell, UiKit::Look(ImageShape::RoundedRect, Palette::kWhite, 30.f)));
        display.dayLabels.emplace_back(&UiKit::Label(cell.gameObject(), "Label", Vec2(0.f, 100.f),
                                                     Vec2(190.f, 70.f), "", {44.f}));
        UiKit::Picture(
            UiKit::Rect(cell.gameObject(), "Coin", UiKit::kMiddle, Vec2(0.f, 0.f), Vec2(90.f)),
            UiKit::Coin());
        display.amounts.emplace_back(&UiKit::Label(cell.gameObject(), "Amount", Vec2(0.f, -100.f),
                                                   Vec2(190.f, 70.f), "", {48.f}));
    }
    display.status =
        &UiKit::Label(window, "Status", Vec2(0.f, -300.f), Vec2(860.f, 90.f), "", {52.f, false});
    // The calendar wires its own claim button.
    display.claimButton =
        &UiKit::Button(window, "Claim", UiKit::kMiddle, Vec2(0.f, -450.f), Vec2(520.f, 150.f),
                       UiKit::Look(ImageShape::RoundedRect, Palette::kGreen, 50.f));
    display.claimButton->key = engine::ButtonKey::Submit;
    display.claimLabel =
        &UiKit::Write(UiKit::Stretch(display.claimButton->gameObject(), "Label"), "Claim", {70.f});
    engine::Ref<SceneObject> self(&root);
    UiKit::CloseButton(window, Vec2(400.f, 540.f)).onClick.AddListener([self] {
        if (self) self->SetActive(false);
    });
    chroma::GameCalendar().BindDisplay(std::move(display));
    return root;
}

}  // namespace HomeParts
