// The popups' look: the game's one light set (Palette's popup colours,
// navy on white, with its blue and gold for the answers), built with the
// same kit as every other screen. Every size and position is in reference
// units of the 1080 x 1920 canvas, relative to the centre of the window.
// A popup's root and backdrop stretch over the popup canvas, which covers
// the whole screen at every shape; the window and its shadow sit in the
// middle, and the window's picture takes taps between its buttons.
#include "game/ui/popup_templates.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/frame_show.h"
#include "game/ui/game_shapes.h"
#include "game/ui/palette.h"
#include "game/ui/panel_confirm.h"
#include "game/ui/popup_pop_in.h"
#include "game/ui/ui_kit.h"

namespace VariRivove::UI {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vec2;
using GameUi::ImageShape;

constexpr float kWindowWidth = 860.f;
constexpr float kCorner = 56.f;
constexpr float kButtonHeight = 128.f;
constexpr float kBadge = 156.f;
constexpr float kMessageWidth = 740.f;

SceneObject& Box(SceneObject& parent, std::string name, Vec2 position, Vec2 size) {
    return UiKit::Rect(parent, std::move(name), UiKit::kMiddle, position, size).gameObject();
}

// Over the whole of an object that exists already (the popup's root, its backdrop).
engine::RectTransform& StretchOver(SceneObject& o) {
    auto* rect = o.GetComponent<engine::RectTransform>();
    if (!rect) rect = &o.AddComponent<engine::RectTransform>();
    rect->SetAnchors(Vec2(0.f), Vec2(1.f));
    rect->SetOffsetMin(Vec2(0.f));
    rect->SetOffsetMax(Vec2(0.f));
    return *rect;
}

engine::Image& Picture(SceneObject& o, ImageShape shape, Color color, float corner = 0.f,
                       bool takesTaps = false) {
    return UiKit::Picture(*o.GetComponent<engine::RectTransform>(),
                          UiKit::Look(shape, color, corner), takesTaps);
}

engine::Text& Label(SceneObject& parent, std::string name, Vec2 position, Vec2 size,
                    std::string text, float fontSize, Color color, bool bold) {
    return UiKit::Label(parent, std::move(name), position, size, std::move(text),
                        {fontSize, bold, color});
}

// A pill with its label; the pill's image takes the taps.
engine::Button& Pill(SceneObject& window, std::string name, Vec2 position, Vec2 size, Color fill,
                     std::string text, Color textColor) {
    SceneObject& o = Box(window, name, position, size);
    Picture(o, ImageShape::RoundedRect, fill, size.y * 0.5f, true);
    Label(o, "Label", Vec2(0.f), size, std::move(text), 52.f, textColor, true);
    return o.AddComponent<engine::Button>();
}

// A quiet answer: just its label, on a clear image that still takes the taps.
engine::Button& TextButton(SceneObject& window, std::string name, Vec2 position, Vec2 size,
                           std::string text) {
    SceneObject& o = Box(window, name, position, size);
    Picture(o, ImageShape::RoundedRect, engine::Color::Clear(), size.y * 0.5f, true);
    Label(o, "Label", Vec2(0.f), size, std::move(text), 46.f, Palette::kPopupCloseIcon, true);
    return o.AddComponent<engine::Button>();
}

engine::Button& CloseButton(SceneObject& window, Vec2 windowSize) {
    constexpr float kSize = 88.f;
    const Vec2 corner = windowSize * 0.5f - Vec2(kSize * 0.5f + 30.f);
    SceneObject& o = Box(window, "BtnClose", corner, Vec2(kSize));
    Picture(o, ImageShape::Circle, Palette::kPopupQuiet, 0.f, true);
    engine::Image& icon = Picture(Box(o, "Icon", Vec2(0.f), Vec2(kSize * 0.46f)), ImageShape::Icon,
                                  Palette::kPopupCloseIcon);
    icon.sprite.iconName = "close";
    engine::Button& button = o.AddComponent<engine::Button>();
    button.key = engine::ButtonKey::Cancel;
    return button;
}

// The round badge on the window's top edge, with a mark in it.
void Badge(SceneObject& window, float windowHeight, const char* mark) {
    SceneObject& ring = Box(window, "Badge", Vec2(0.f, windowHeight * 0.5f), Vec2(kBadge + 20.f));
    Picture(ring, ImageShape::Circle, Palette::kWhite);
    Picture(Box(ring, "Fill", Vec2(0.f), Vec2(kBadge)), ImageShape::Circle, Palette::kBlue);
    Label(ring, "Mark", Vec2(0.f, 4.f), Vec2(kBadge), mark, 96.f, Palette::kWhite, true);
}

void StarBadge(SceneObject& window, float windowHeight) {
    SceneObject& ring = Box(window, "Badge", Vec2(0.f, windowHeight * 0.5f), Vec2(kBadge + 20.f));
    Picture(ring, ImageShape::Circle, Palette::kWhite);
    Picture(Box(ring, "Fill", Vec2(0.f), Vec2(kBadge)), ImageShape::Circle, Palette::kGold);
    Picture(Box(ring, "Star", Vec2(0.f, 4.f), Vec2(kBadge * 0.62f)), ImageShape::Star,
            Palette::kWhite);
}

void StarRow(SceneObject& window, float y) {
    SceneObject& row = Box(window, "Stars", Vec2(0.f, y), Vec2(5 * 104.f, 96.f));
    for (int i = 0; i < 5; ++i)
        Picture(Box(row, "Star" + std::to_string(i), Vec2(float(i - 2) * 104.f, 0.f), Vec2(88.f)),
                ImageShape::Star, Palette::kGold);
}

// The parts every panel has: the backdrop, the window with its shadow, the
// title and the message. Returns the window, for the panel's own buttons.
SceneObject& Frame(SceneObject& root, PanelConfirm& panel, Vec2 windowSize, float titleY,
                   float messageY, float messageHeight) {
    StretchOver(root);

    SceneObject& backdrop = root.CreateChild("Backdrop");
    StretchOver(backdrop);
    engine::Image& dim = Picture(backdrop, ImageShape::Rect, Palette::kPopupBackdrop, 0.f, true);

    Picture(Box(root, "Shadow", Vec2(0.f, -16.f), windowSize + Vec2(8.f)), ImageShape::RoundedRect,
            Palette::kPopupShadow, kCorner + 4.f);

    SceneObject& window = Box(root, "Window", Vec2(0.f), windowSize);
    // The window takes taps too, so that a tap between its buttons lands on it
    // rather than on the backdrop (the same to the player: nothing happens).
    Picture(window, ImageShape::RoundedRect, Palette::kWhite, kCorner, true);
    auto& pop = window.AddComponent<PopupPopIn>();
    pop.backdrop = &dim;

    panel.txtTitle = &Label(window, "Title", Vec2(0.f, titleY), Vec2(kMessageWidth, 100.f), "",
                            64.f, Palette::kPopupTitle, true);
    panel.txtContent =
        &Label(window, "Content", Vec2(0.f, messageY), Vec2(kMessageWidth, messageHeight), "", 44.f,
               Palette::kPopupMessage, false);
    return window;
}

void BuildConfirm(SceneObject& root) {
    constexpr Vec2 kSize{kWindowWidth, 720.f};
    auto& panel = root.AddComponent<PanelConfirm>();
    SceneObject& window = Frame(root, panel, kSize, 185.f, 15.f, 210.f);
    Badge(window, kSize.y, "?");
    panel.btnNo = &Pill(window, "BtnNo", Vec2(-196.f, -225.f), Vec2(352.f, kButtonHeight),
                        Palette::kPopupQuiet, "No", Palette::kPopupQuietLabel);
    panel.btnYes = &Pill(window, "BtnYes", Vec2(196.f, -225.f), Vec2(352.f, kButtonHeight),
                         Palette::kBlue, "Yes", Palette::kWhite);
    panel.btnYes->key = engine::ButtonKey::Submit;
    panel.btnClose = &CloseButton(window, kSize);
}

void BuildNotice(SceneObject& root) {
    constexpr Vec2 kSize{kWindowWidth, 680.f};
    auto& panel = root.AddComponent<PanelConfirm>();
    SceneObject& window = Frame(root, panel, kSize, 170.f, 0.f, 210.f);
    Badge(window, kSize.y, "!");
    panel.btnYes = &Pill(window, "BtnYes", Vec2(0.f, -215.f), Vec2(480.f, kButtonHeight),
                         Palette::kBlue, "OK", Palette::kWhite);
    panel.btnYes->key = engine::ButtonKey::SubmitAndCancel;
}

void BuildRate(SceneObject& root) {
    constexpr Vec2 kSize{kWindowWidth, 920.f};
    auto& panel = root.AddComponent<PanelConfirm>();
    SceneObject& window = Frame(root, panel, kSize, 260.f, -25.f, 170.f);
    StarBadge(window, kSize.y);
    StarRow(window, 130.f);
    panel.btnYes = &Pill(window, "BtnYes", Vec2(0.f, -215.f), Vec2(560.f, kButtonHeight),
                         Palette::kGold, "Rate now", Palette::kGoldDeep);
    panel.btnYes->key = engine::ButtonKey::Submit;
    panel.btnNo = &TextButton(window, "BtnNo", Vec2(0.f, -358.f), Vec2(360.f, 96.f), "Later");
    panel.btnClose = &CloseButton(window, kSize);
}

engine::TemplatePtr Make(const char* name, void (*build)(SceneObject&)) {
    return std::make_shared<engine::Template>(engine::Template{name, build});
}

}  // namespace

engine::TemplatePtr PopupTemplates::MakeCanvasFrame() {
    return Make(FrameShow::kCanvasFrame, [](SceneObject& root) {
        auto& canvas = root.AddComponent<engine::Canvas>();
        canvas.sortOrder = kCanvasSortOrder;
        // The whole screen at every shape (a popup's shade dims the sides beside
        // a portrait column too); the reference always fits whole, so a popup
        // designed at 1080 x 1920 is never cut.
        canvas.scaleMode = engine::CanvasScaleMode::Expand;
        root.AddComponent<engine::RectTransform>();
    });
}

engine::TemplatePtr PopupTemplates::MakeConfirm() {
    return Make(FrameShow::kPanelConfirm, BuildConfirm);
}
engine::TemplatePtr PopupTemplates::MakeNotice() {
    return Make(FrameShow::kPanelNotice, BuildNotice);
}
engine::TemplatePtr PopupTemplates::MakeRate() {
    return Make(FrameShow::kPanelRate, BuildRate);
}

void PopupTemplates::Register() {
    engine::Resources::RegisterTemplate(FrameShow::kCanvasFrame, MakeCanvasFrame());
    engine::Resources::RegisterTemplate(FrameShow::kPanelConfirm, MakeConfirm());
    engine::Resources::RegisterTemplate(FrameShow::kPanelNotice, MakeNotice());
    engine::Resources::RegisterTemplate(FrameShow::kPanelRate, MakeRate());
}

}  // namespace VariRivove::UI
