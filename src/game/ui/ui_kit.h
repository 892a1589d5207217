// UiKit: the widgets every screen of the game is built from, so that the home
// screen, the HUD, the popups and the boot screen share one look and a
// builder reads as the screen it makes (a window titled "Shop" with two tabs)
// rather than as RectTransform plumbing.
//
// Everything is placed in reference units of the 1080 x 1920 design: a child
// rectangle by anchor point, position and size (Rect), stretched over its
// parent (Stretch) or over the whole screen beside a portrait column too
// (Backdrop). Pictures are engine Sprites; colours come from Palette and
// text from a TextStyle. Pictures and labels let taps through unless asked
// (only a button's own picture, a shade or a list's viewport takes them), so
// a label on a button never swallows the button's tap.
#pragma once

#include <string>
#include <utility>

#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/ui/sprite.h"
#include "game/ui/palette.h"

namespace engine {
class Button;
class Canvas;
class Image;
class RectTransform;
class SceneObject;
class ScrollView;
class Slider;
class Text;
}  // namespace engine

// How a label reads: its size in reference units, weight and colour.
struct TextStyle {
    float size = 50.f;
    bool bold = true;
    engine::Color color = Palette::kWhite;
};

// The styles that recur across screens.
namespace TextStyles {
inline constexpr TextStyle kWindowTitle{76.f};  // a home panel's title
inline constexpr TextStyle kCardTitle{78.f};    // the title in a run card's band
inline constexpr TextStyle kButton{60.f};       // a wide button's caption
inline constexpr TextStyle kBarCaption{34.f, false};
inline constexpr TextStyle kBody{44.f, false};
inline constexpr TextStyle kPercent{80.f};  // a loading screen's percentage
}  // namespace TextStyles

class UiKit {
  public:
    UiKit() = delete;

    static constexpr engine::Vec2 kMiddle{0.5f};
    static constexpr engine::Vec2 kTop{0.5f, 1.f};
    static constexpr engine::Vec2 kBottom{0.5f, 0.f};

    // Layout -------------------------------------------------------------------

    // A child with a RectTransform placed by anchor point and size.
    static engine::RectTransform& Rect(engine::SceneObject& parent, std::string name,
                                       engine::Vec2 anchor, engine::Vec2 position,
                                       engine::Vec2 size);
    // The same, stretched over the whole parent.
    static engine::RectTransform& Stretch(engine::SceneObject& parent, std::string name);
    // Stretched over the whole screen, the sides beside a portrait column
    // included (on a canvas's direct child; elsewhere the same as Stretch):
    // backgrounds, shades and covers.
    static engine::RectTransform& Backdrop(engine::SceneObject& parent, std::string name);

    // The widest shape (width / height) the game lays its screens out in: a
    // 3:4 tablet in portrait. A wider window keeps a column of this shape in
    // the middle.
    static constexpr float kPortraitAspect = 3.f / 4.f;
    // Every screen must fit whole from a 9:21 phone to a 3:4 tablet: the
    // canvas expands rather than crops.
    static void FitWholeScreen(engine::Canvas& canvas);
    // The same, in the portrait column: for screens with widgets in their
    // corners (the home screen, the HUD), which must stay near the play.
    static void FitPortraitColumn(engine::Canvas& canvas);

    // Looks --------------------------------------------------------------------

    static engine::Sprite Look(engine::ImageShape shape, engine::Color color, float corner = 0.f);
    static engine::Sprite Icon(std::string name, engine::Color color = Palette::kWhite);
    // A gold coin with its rim: the same coin on every screen it shows on.
    static engine::Sprite Coin();

    // Widgets ------------------------------------------------------------------

    static engine::Image& Picture(engine::RectTransform& rt, const engine::Sprite& look,
                                  bool takesTaps = false);
    static engine::Text& Write(engine::RectTransform& rt, std::string text, TextStyle style);
    // A label of its own, centre-anchored in `parent` by default.
    static engine::Text& Label(engine::SceneObject& parent, std::string name, engine::Vec2 position,
                               engine::Vec2 size, std::string text, TextStyle style,
                               engine::Vec2 anchor = kMiddle);
    // A button: its picture takes the taps; a caption, when given, is a
    // "Label" child over the whole button.
    static engine::Button& Button(engine::SceneObject& parent, std::string name,
                                  engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                                  const engine::Sprite& look, std::string caption = {},
                                  TextStyle captionStyle = TextStyles::kButton);
    // A bare icon that is a button (close crosses, the home bar).
    static engine::Button& IconButton(engine::SceneObject& parent, std::string name,
                                      engine::Vec2 position, engine::Vec2 size, std::string icon,
                                      engine::Color color = Palette::kWhite);
    // A close cross that Escape presses too.
    static engine::Button& CloseButton(engine::SceneObject& window, engine::Vec2 position);

    // A home panel: the whole screen in `backdrop` at `alpha`, taking every
    // tap so nothing under it can be pressed.
    static engine::SceneObject& Panel(engine::SceneObject& parent, std::string name,
                                      engine::Color backdrop, float alpha);
    // A home panel's window, in its middle, with its title along the top.
    static engine::SceneObject& Window(engine::SceneObject& panel, engine::Vec2 size,
                                       std::string title);
    // A run card (end panels, pause): a translucent navy card with a band of
    // `band` flush with its top and the title on the band.
    static engine::SceneObject& Card(engine::SceneObject& parent, std::string name,
                                     engine::Vec2 position, engine::Vec2 size, std::string title,
                                     engine::Color band, float titleWidth);

    // A settings line: icon, name and an on/off switch whose knobs the
    // caller's controller shows and hides.
    struct Toggle {
        engine::Button* button;
        engine::SceneObject* on;
        engine::SceneObject* off;
    };
    static Toggle ToggleRow(engine::SceneObject& window, const std::string& name, float y,
                            std::string icon);

    // A scrolling list over `list`: a viewport that takes the drags and a
    // content of `contentSize` pinned to its top. It feels like a phone's: it
    // glides on after a quick drag, eases back past its ends, and a wheel
    // notch moves it by one row.
    struct List {
        engine::ScrollView* scroll;
        engine::RectTransform* content;
    };
    static List ScrollList(engine::SceneObject& list, engine::Vec2 contentSize, float rowHeight);
    // Row `index` of a list's content, one `rowHeight` under the other, on a
    // card of `look`.
    static engine::RectTransform& ListRow(engine::RectTransform& content, std::string name,
                                          size_t index, float rowHeight, engine::Vec2 size,
                                          const engine::Sprite& look);

    // A loading screen's ring, bar and percentage, filled by a loader.
    struct Loading {
        engine::Image* ring;
        engine::Slider* bar;
        engine::Text* percent;
    };
    static Loading LoadingParts(engine::SceneObject& screen, float ringY, float barY);

    // A tap handler that reaches a component through a Ref, so a tap after the
    // component has gone does nothing.
    template <class T>
    static auto Call(T& target, void (T::*method)()) {
        return [self = engine::Ref<T>(&target), method] {
            if (T* t = self.Get()) (t->*method)();
        };
    }
};
