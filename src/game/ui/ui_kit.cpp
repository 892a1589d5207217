// The kit's widgets are plain compositions of the engine's UI components; no
// widget holds state of its own. A widget's children are made in the order
// they draw in (a button's picture under its caption), and only the pictures
// that must take taps are raycast targets.
#include "game/ui/ui_kit.h"
#include "game/ui/game_shapes.h"

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

// Both anchors sit on one point, so the size delta is the rectangle's full size, and the centre
// pivot makes `position` the offset from that point to the rectangle's centre. A child 150 tall
// that should touch its parent's top edge is therefore anchored at kTop with y = -75, not 0.
RectTransform& UiKit::Rect(SceneObject& parent, std::string name, Vec2 anchor, Vec2 position,
                           Vec2 size) {
    SceneObject& o = parent.CreateChild(std::move(name));
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot(Vec2(0.5f));
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

RectTransform& UiKit::Stretch(SceneObject& parent, std::string name) {
    SceneObject& o = parent.CreateChild(std::move(name));
    RectTransform& rt = o.AddComponent<RectTransform>();
    // With the anchors on opposite corners the size delta counts as a difference from the parent's
    // size, so zero keeps the child exactly as large as its parent, even when the parent is
    // resized.
    rt.SetAnchors(Vec2(0.f), Vec2(1.f));
    rt.SetPivot(Vec2(0.5f));
    rt.SetSizeDelta(Vec2(0.f));
    rt.SetAnchoredPosition(Vec2(0.f));
    return rt;
}

RectTransform& UiKit::Backdrop(SceneObject& parent, std::string name) {
    RectTransform& rt = Stretch(parent, std::move(name));
    rt.SetFillsScreen(true);
    return rt;
}

void UiKit::FitWholeScreen(engine::Canvas& canvas) {
    canvas.scaleMode = engine::CanvasScaleMode::Expand;
    // Zero sets no width limit. It is written out so that a canvas once put through
    // FitPortraitColumn loses its column again.
    canvas.maxAspect = 0.f;
}

void UiKit::FitPortraitColumn(engine::Canvas& canvas) {
    canvas.scaleMode = engine::CanvasScaleMode::Expand;
    canvas.maxAspect = kPortraitAspect;
}

engine::Sprite UiKit::Look(engine::ImageShape shape, engine::Color color, float corner) {
    engine::Sprite s;
    s.shape = shape;
    s.color = color;
    s.cornerRadius = corner;
    return s;
}

engine::Sprite UiKit::Icon(std::string name, engine::Color color) {
    engine::Sprite s = Look(engine::ImageShape::Icon, color);
    s.iconName = std::move(name);
    return s;
}

engine::Sprite UiKit::Coin() {
    // The shape is one of the game's own, from game_shapes.h, not one of the engine's; the rim
    // travels in the sprite's accent colour.
    engine::Sprite s = Look(GameUi::ImageShape::Coin, Palette::kGold);
    s.accentColor = Palette::kCoinRim;
    return s;
}

engine::Image& UiKit::Picture(RectTransform& rt, const engine::Sprite& look, bool takesTaps) {
    engine::Image& image = rt.gameObject().AddComponent<engine::Image>();
    image.sprite = look;
    // Written for both answers, so tap handling doesn't hang on the component's default.
    image.raycastTarget = takesTaps;
    return image;
}

engine::Text& UiKit::Write(RectTransform& rt, std::string text, TextStyle style) {
    engine::Text& label = rt.gameObject().AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = style.size;
    label.bold = style.bold;
    label.SetColor(style.color);
    return label;
}

engine::Text& UiKit::Label(SceneObject& parent, std::string name, Vec2 position, Vec2 size,
                           std::string text, TextStyle style, Vec2 anchor) {
    return Write(Rect(parent, std::move(name), anchor, position, size), std::move(text), style);
}

engine::Button& UiKit::Button(SceneObject& parent, std::string name, Vec2 anchor, Vec2 position,
                              Vec2 size, const engine::Sprite& look, std::string caption,
                              TextStyle captionStyle) {
    RectTransform& rt = Rect(parent, std::move(name), anchor, position, size);
    Picture(rt, look, true);
    engine::Button& button = rt.gameObject().AddComponent<engine::Button>();
    // An empty caption makes no "Label" child at all, so code that looks the child up by name must
    // expect it to be absent on bare buttons such as IconButton's.
    if (!caption.empty())
        Write(Stretch(rt.gameObject(), "Label"), std::move(caption), captionStyle);
    return button;
}

engine::Button& UiKit::IconButton(SceneObject& parent, std::string name, Vec2 position, Vec2 size,
                                  std::string icon, engine::Color color) {
    return Button(parent, std::move(name), kMiddle, position, size, Icon(std::move(icon), color));
}

// `position` runs from the window's middle, because IconButton anchors there. In a window 900
// wide, x = 395 puts the right edge of the 110-unit cross on the window's edge (395 + 55 = 450).
engine::Button& UiKit::CloseButton(SceneObject& window, Vec2 position) {
    engine::Button& close = IconButton(window, "Close", position, Vec2(110.f), "close");
    close.key = engine::ButtonKey::Cancel;
    return close;
}

SceneObject& UiKit::Panel(SceneObject& parent, std::string name, engine::Color backdrop,
                          float alpha) {
    RectTransform& rt = Backdrop(parent, std::move(name));
    Picture(rt, Look(engine::ImageShape::Rect, backdrop), true).SetAlpha(alpha);
    return rt.gameObject();
}

SceneObject& UiKit::Window(SceneObject& panel, Vec2 size, std::string title) {
    RectTransform& rt = Rect(panel, "Window", kMiddle, Vec2(0.f), size);
    // The window's picture takes no taps; one that misses its buttons falls through to the shade
    // Panel made, which stops it. A window on any other parent lacks that stop.
    Picture(rt, Look(engine::ImageShape::RoundedRect, Palette::kPanel, 56.f));
    // For a 900 x 1200 window the title's centre is at y = 600 - 90 = 510, so its 110-unit box
    // ends 35 below the top edge, and its 700 width leaves 100 free on either side.
    Label(rt.gameObject(), "Title", Vec2(0.f, size.y * 0.5f - 90.f), Vec2(size.x - 200.f, 110.f),
          std::move(title), TextStyles::kWindowTitle);
    return rt.gameObject();
}

SceneObject& UiKit::Card(SceneObject& parent, std::string name, Vec2 position, Vec2 size,
                         std::string title, engine::Color band, float titleWidth) {
    constexpr float kCorner = 60.f;
    constexpr float kBand = 150.f;
    RectTransform& rt = Rect(parent, std::move(name), kMiddle, position, size);
    // Unlike Window's, this picture takes taps, so a card stops those landing on it even without a
    // Panel behind.
    Picture(rt, Look(engine::ImageShape::RoundedRect, Palette::kRunCard, kCorner), true);
    // A header flush with the card's top; its corners follow the card's.
    Picture(Rect(rt.gameObject(), "Band", kTop, Vec2(0.f, -kBand * 0.5f), Vec2(size.x, kBand)),
            Look(engine::ImageShape::RoundedRect, band, kCorner));
    // The title is a sibling of the band, made after it so that it draws on top. Both share a
    // centre 75 below the card's top, leaving 10 units of band above and below the 130-unit label.
    Label(rt.gameObject(), "Title", Vec2(0.f, -kBand * 0.5f), Vec2(titleWidth, 130.f),
          std::move(title), TextStyles::kCardTitle, kTop);
    return rt.gameObject();
}

// `name` is both the text shown and the stem of the object names: "Music" gives "MusicLabel",
// "MusicIcon" and the button "Music", so rewording a row renames its objects. The row reaches from
// x = -375 (icon) to 360 (switch), so the window must be at least 750 wide.
UiKit::Toggle UiKit::ToggleRow(SceneObject& window, const std::string& name, float y,
                               std::string icon) {
    Label(window, name + "Label", Vec2(-60.f, y), Vec2(380.f, 100.f), name, TextStyles::kButton)
        .alignment = engine::TextAlign::Left;
    Picture(Rect(window, name + "Icon", kMiddle, Vec2(-330.f, y), Vec2(90.f)),
            Icon(std::move(icon)));
    engine::Button& button = Button(window, name, kMiddle, Vec2(250.f, y), Vec2(220.f, 110.f),
                                    Look(engine::ImageShape::RoundedRect, Palette::kCard, 55.f));
    SceneObject& b = button.gameObject();
    // Each knob fills one half of the 220-unit switch, 10 units short of its end. Both are made
    // here and neither is hidden, so the controller must set the pair before the row is seen. They
    // take no taps, which leaves the whole switch to the button.
    RectTransform& on = Rect(b, "On", kMiddle, Vec2(50.f, 0.f), Vec2(100.f));
    Picture(on, Look(engine::ImageShape::Circle, Palette::kGreen));
    RectTransform& off = Rect(b, "Off", kMiddle, Vec2(-50.f, 0.f), Vec2(100.f));
    Picture(off, Look(engine::ImageShape::Circle, Palette::kGrey));
    return {&button, &on.gameObject(), &off.gameObject()};
}

UiKit::List UiKit::ScrollList(SceneObject& list, Vec2 contentSize, float rowHeight) {
    engine::ScrollView& scroll = list.AddComponent<engine::ScrollView>();
    RectTransform& viewport = Stretch(list, "Viewport");
    // Invisible, but it must be a raycast target: ListRow's pictures let taps through, so this is
    // what catches a drag over rows and gaps alike.
    Picture(viewport, Look(engine::ImageShape::Rect, engine::Color::Clear()), true);
    scroll.viewport = &viewport;
    RectTransform& content = Rect(viewport.gameObject(), "Content", kTop, Vec2(0.f), contentSize);
    // Rect leaves the pivot in the middle, which would put the top of a 2000-unit content 1000
    // above the viewport. Pivoting at the top and then placing it at zero lines the top edges up,
    // and the content extends downwards.
    content.SetPivot(kTop);
    content.SetAnchoredPosition(Vec2(0.f));
    scroll.content = &content;
    scroll.movementType = engine::ScrollMovement::Elastic;
    scroll.inertia = true;
    scroll.wheelStep = rowHeight;
    return {&scroll, &content};
}

// Half a row is added because Rect places centres: with rowHeight 160, row 0 sits at -80 and row 2
// at -400. A `size` 140 tall leaves 20 between rows. The content isn't resized here, so
// ScrollList's contentSize must already cover the row count times rowHeight.
RectTransform& UiKit::ListRow(RectTransform& content, std::string name, size_t index,
                              float rowHeight, Vec2 size, const engine::Sprite& look) {
    RectTransform& rt = Rect(content.gameObject(), std::move(name), kTop,
                             Vec2(0.f, -rowHeight * (float(index) + 0.5f)), size);
    Picture(rt, look);
    return rt;
}

UiKit::Loading UiKit::LoadingParts(SceneObject& screen, float ringY, float barY) {
    Loading parts{};
    parts.ring = &Picture(Rect(screen, "Ring", kMiddle, Vec2(0.f, ringY), Vec2(360.f)),
                          Look(engine::ImageShape::Ring, Palette::kGold));
    parts.ring->fillMethod = engine::FillMethod::Radial360;
    parts.ring->fillOrigin = engine::FillOrigin::Top;
    parts.ring->SetFillAmount(0.f);

    RectTransform& barRt = Rect(screen, "Slider", kMiddle, Vec2(0.f, barY), Vec2(800.f, 40.f));
    Picture(barRt, Look(engine::ImageShape::RoundedRect, Palette::kCard, 20.f));
    parts.bar = &barRt.gameObject().AddComponent<engine::Slider>();
    // The bar only displays progress; the player must not be able to drag it.
    parts.bar->interactable = false;
    RectTransform& fill = Stretch(barRt.gameObject(), "Fill");
    Picture(fill, Look(engine::ImageShape::RoundedRect, Palette::kGold, 20.f));
    parts.bar->fillRect = &fill;
    // Starts empty like the ring and the "0%" label, without calling change listeners. Nothing
    // links the three parts, so the loader has to update each one.
    parts.bar->SetValueWithoutNotify(0.f);
    parts.percent =
        &Label(screen, "Percent", Vec2(0.f, ringY), Vec2(300.f, 120.f), "0%", TextStyles::kPercent);
    return parts;
}
