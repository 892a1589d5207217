// The home scene, laid out for a 1080 x 1920 portrait screen:
//
//   HomeController       GameController, AchivementManager, the home music
//   HomeCanvas           the menu
//     Background, Top (coin total), Title, BigDisk
//     Songs/Viewport/Content/Song0..   the song list (ButtonController)
//     Bar: Setting, Shop, Video, Daily, Achieve (+ Noti badge)
//     SettingPanel       SettingController, three toggles, how-to-play
//     ShopPanel          ShopController, ball and road tabs, buy buttons
//     AchievePanel       one row per achievement
//     HomeCoins          the coin flights into the coin total
//     Loading            the loading screen (LoadPlayScene)
//     FadeIn             the cover that fades the scene in; it takes no taps
//   DailyRewardCanvas    the calendar, above the menu
//
// The panels start hidden and out of the way, as GameController expects:
// settings and achievements with their images transparent, the shop at
// (-1958, 1958). Each panel's backdrop takes every tap, so nothing under an
// open panel can be pressed.
#include "game/scenes/home_scene.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/game_data.h"
#include "game/home/achivement.h"
#include "game/home/achivement_manager.h"
#include "game/home/button_chose_script.h"
#include "game/home/button_controller.h"
#include "game/home/button_shop.h"
#include "game/home/button_song.h"
#include "game/home/buy_btn.h"
#include "game/home/game_calendar.h"
#include "game/home/game_controller.h"
#include "game/home/item_shop_so.h"
#include "game/home/setting_controller.h"
#include "game/home/shop_controller.h"
#include "game/music/hit_notes.h"
#include "game/run/coin_manager.h"
#include "game/run/game_manager.h"
#include "game/scenes/json_fields.h"
#include "game/scenes/run_services.h"
#include "game/scenes/run_templates.h"
#include "game/scenes/template_kit.h"

using engine::Color;
using engine::ImageShape;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;

namespace {

// Splits a 0xRRGGBB number into channels scaled to 0..1: 0xFFBE0B gives 255/255 = 1, 190/255 =
// 0.745 and 11/255 = 0.043. Bits above the low 24 are masked off, so transparency has to come
// through alpha.
constexpr Color Rgb(int hex, float alpha = 1.f) {
    return {float((hex >> 16) & 0xff) / 255.f, float((hex >> 8) & 0xff) / 255.f,
            float(hex & 0xff) / 255.f, alpha};
}

constexpr Color kNight = Rgb(0x141830);
constexpr Color kPanel = Rgb(0x1E2342);
constexpr Color kCard = Rgb(0x2A3058);
constexpr Color kGold = Rgb(0xFFBE0B);
constexpr Color kBlue = Rgb(0x3A86FF);
constexpr Color kPink = Rgb(0xFF3A6E);
constexpr Color kGreen = Rgb(0x2BD47E);
constexpr Color kGrey = Rgb(0x8A90AA);
constexpr Color kWhite = Rgb(0xFFFFFF);
// The one translucent colour of the palette, the backdrop of the calendar, the settings and the
// achievements. Panels that must hide the menu completely use kNight.
constexpr Color kShade = Rgb(0x05060C, 0.8f);

// Anchor points as fractions of the parent, x from the left and y from the bottom, so (0.5, 1) is
// the middle of the top edge. A single number sets both components.
constexpr Vec2 kMiddle{0.5f};
constexpr Vec2 kTop{0.5f, 1.f};
constexpr Vec2 kBottom{0.5f, 0.f};
constexpr Color kCardLight = Rgb(0x3B4375);
// The distance from one song to the next, not the card's own height: a card is 210 high, which
// leaves a gap of 20.
constexpr float kSongHeight = 230.f;
// The same kind of pitch for the achievements: a row is 145 high, so 15 stay free between two
// rows.
constexpr float kRowHeight = 160.f;
// The unlock captions are designed at the coin offer's font size and drawn
// this much larger, so that "Use Coin" reads as well as the rest of the card.
constexpr float kCaptionScale = 2.4f;
constexpr float kShopItem = 230.f;
// Width of one shop page. The balls and the roads are placed exactly this far apart in a holder
// twice as wide, so the page size, the holder and the slide between them all hang on this number.
constexpr float kShopRowWidth = 1225.f;
constexpr float kShopRowHeight = 720.f;
constexpr float kShopLine = 270.f;
// The song list's edges, from the bottom and the top of the screen: clear of
// the bar below and of the song's title above.
constexpr float kListBottom = 290.f;
// On a canvas 1920 high the list gets 1920 - 290 - 720 = 910 units, a little under four songs at
// 230 each. The cut-off fourth card hints that the list scrolls.
constexpr float kListTop = 720.f;

// UI pieces ---------------------------------------------------------------------

engine::Sprite Shape(ImageShape shape, Color color, float corner = 0.f, std::string icon = {}) {
    // Whatever is not passed in keeps the Sprite's default. A caller that needs more, such as a
    // ring's thickness or a disc's accent colour, sets it on the image that AddImage returns.
    engine::Sprite s;
    s.shape = shape;
    s.color = color;
    s.cornerRadius = corner;
    s.iconName = std::move(icon);
    return s;
}

// The image holds its own copy of the sprite, so a change made later through the returned
// reference stays with this one image and does not reach others made from the same look.
engine::Image& AddImage(RectTransform& rt, const engine::Sprite& sprite, bool takesTaps = true) {
    engine::Image& image = rt.gameObject().AddComponent<engine::Image>();
    image.sprite = sprite;
    // Decorations pass false: a picture lying over a button or a list would otherwise catch the
    // tap or drag meant for what is under it.
    image.raycastTarget = takesTaps;
    return image;
}

// Expects a rect without an image. Where text belongs on top of a picture, the callers give it a
// stretched child of its own, so that each object carries a single graphic.
engine::Text& AddText(RectTransform& rt, std::string text, float size, bool bold = true) {
    engine::Text& label = rt.gameObject().AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = size;
    label.bold = bold;
    return label;
}

// The position is measured from the parent's centre. Text that hangs from another edge, like the
// coin total, is made with AddText on a rect anchored there. The returned reference lets callers
// change alignment or colour afterwards.
engine::Text& Label(SceneObject& parent, const char* name, Vec2 position, Vec2 size,
                    std::string text, float fontSize, bool bold = true) {
    return AddText(TemplateKit::Rect(parent, name, kMiddle, position, size), std::move(text),
                   fontSize, bold);
}

// Stacks the parts of a button on one object: rect, picture, Button, and a caption on a stretched
// child. The tap handler may be any callable without arguments, and it is moved into the listener
// list. The key that also triggers the button is left for the caller to set.
template <class F>
engine::Button& AddButton(SceneObject& parent, const char* name, Vec2 anchor, Vec2 position,
                          Vec2 size, const engine::Sprite& look, std::string caption,
                          float captionSize, F onTap) {
    RectTransform& rt = TemplateKit::Rect(parent, name, anchor, position, size);
    // The picture keeps its default of taking taps because it is the button's touch area. The
    // shop's tabs depend on this: their look is fully clear, yet they can be pressed.
    AddImage(rt, look);
    engine::Button& button = rt.gameObject().AddComponent<engine::Button>();
    // Icon buttons pass an empty caption and get no text child at all; captionSize is then
    // ignored.
    if (!caption.empty())
        AddText(TemplateKit::Stretch(rt.gameObject(), "Label"), std::move(caption), captionSize);
    button.onClick.AddListener(std::move(onTap));
    return button;
}

// A tap handler that reaches a component through a Ref, so a tap after the
// component has gone does nothing.
template <class T>
auto Call(T& target, void (T::*method)()) {
    // The lambda keeps the Ref and the member pointer but not the reference it was given, which
    // would dangle once the component is destroyed. Only methods without arguments that return
    // nothing fit; a call such as SetActive(false) needs a lambda of its own.
    return [self = engine::Ref<T>(&target), method] {
        if (T* t = self.Get()) (t->*method)();
    };
}

// The object comes back active, and a panel that should start hidden is switched off by its
// builder once its contents are in place. Alpha is passed apart from the colour because panels
// that fade in start at 0, while the calendar and the loading screen start at 1.
SceneObject& FullPanel(SceneObject& parent, const char* name, Color backdrop, float alpha) {
    RectTransform& rt = TemplateKit::Backdrop(parent, name);
    engine::Image& image = AddImage(rt, Shape(ImageShape::Rect, backdrop));
    image.SetAlpha(alpha);
    return rt.gameObject();
}

// The title's centre lies 90 below the window's top edge: in the settings window, 1280 high, that
// is 640 - 90 = 550 above the centre. It is 200 narrower than the window, 100 on each side.
// Callers place their contents relative to the window's centre.
SceneObject& Window(SceneObject& panel, Vec2 size, const char* title) {
    RectTransform& rt = TemplateKit::Rect(panel, "Window", kMiddle, Vec2(0.f), size);
    // The window takes no taps itself. A tap between its buttons falls to the backdrop behind it,
    // which swallows it before it can reach the menu.
    AddImage(rt, Shape(ImageShape::RoundedRect, kPanel, 56.f), false);
    Label(rt.gameObject(), "Title", Vec2(0.f, size.y * 0.5f - 90.f), Vec2(size.x - 200.f, 110.f),
          title, 76.f);
    return rt.gameObject();
}

// A list that feels like a phone's: it glides on after a quick drag, eases
// back past its ends, and a wheel notch moves it by one row.
void Glide(engine::ScrollView& scroll, float rowHeight) {
    scroll.movementType = engine::ScrollMovement::Elastic;
    scroll.inertia = true;
    // Callers pass the pitch with the gap included, so that one notch moves the list from one row
    // to the same place on the next.
    scroll.wheelStep = rowHeight;
}

// Achievement rows from data ------------------------------------------------------

struct AchievementRow {
    // Used as a store key, so it has to be unique in the list and different from the game's own
    // keys. ReadAchievementRows checks both before it keeps a row.
    std::string id;
    std::string description;
    // A placeholder until ParseType succeeds: a row whose type name is unknown is dropped, so this
    // default does not pass for real data.
    Achivement::AchiveType type = Achivement::AchiveType::Score;
    int goal = 0;
    int coinBonusAmount = 0;
};

// Tries the enumerators by number and compares their TypeName, so the spelling is kept in one
// place. This needs values without holes from 0 up to BuyARoad as the last one; a type added
// behind it would be refused until the bound moves. The match is exact, including case, and out is
// left alone when nothing matches.
bool ParseType(const std::string& name, Achivement::AchiveType& out) {
    for (int v = 0; v <= int(Achivement::AchiveType::BuyARoad); ++v) {
        const auto type = Achivement::AchiveType(v);
        if (name == Achivement::TypeName(type)) {
            out = type;
            return true;
        }
    }
    return false;
}

// An achievement's ID is a key of the store itself: it must not be one the
// game already uses for something else.
bool ClashesWithGameKey(const std::string& id) {
    // Built once, on the first call. Whoever adds a key to the store must add it here too, or an
    // achievement in the data could take the same name and both would write to one entry.
    static const std::set<std::string, std::less<>> kTaken = {
        std::string(GameData::kCoinKey),
        std::string(GameData::kVibrateKey),
        std::string(GameData::kSoundKey),
        std::string(GameData::kMusicKey),
        std::string(GameData::kRateKey),
        std::string(GameData::kBallColorKey),
        std::string(GameData::kSongBackgroundKey),
        std::string(GameData::kLevelKey),
        std::string(GameData::kSpeedBallKey),
        std::string(GameData::kReplayTimesKey),
        std::string(GameData::kReviveTimesKey),
        std::string(GameData::kPlaySongTimesKey),
        std::string(GameData::kAllStarKey),
        std::string(GameData::kBuyOneBallKey),
        std::string(GameData::kBuyOneRoadKey),
        std::string(GameData::kFirstTimeKey),
        GameController::kRewardKey,
        music::HitNotes::kStoreKey,
        ShopController::kBallChosenKey,
        ShopController::kRoadChosenKey,
        "LastDayPlay",
        "countInDay",
        "firstCheckDay",
        std::string(plugins::DailyRewardCalendar::kLastDateKey),
        std::string(plugins::DailyRewardCalendar::kLastDayKey)};
    if (kTaken.contains(id)) return true;
    // Prefixed keys: "Star3", "HighScore0", "PlayBtnType2", "ball1", "road4".
    for (const char* prefix : {"Star", "HighScore", "PlayBtnType", "ball", "road"}) {
        const std::string_view p(prefix);
        // Only a prefix followed by nothing but digits clashes: "Star3" and "ball12" do, "Star3x"
        // and "StarHunter" do not. The length test lets the bare word "Star" through; without it
        // the search would start at the end of the string, find no other character and count as a
        // clash.
        if (id.size() > p.size() && id.starts_with(p) &&
            id.find_first_not_of("0123456789", p.size()) == std::string::npos)
            return true;
    }
    return false;
}

// A panel of rows, each a goal with its prize: bounded like every data list.
constexpr size_t kMaxAchievements = 200;

// Faults are handled on two levels. A file that cannot be read or has the wrong outer form gives
// an empty list, while a bad row is reported and skipped and the rest still load. The good rows
// keep their order but close up, so an index in the result can differ from the index in the file.
std::vector<AchievementRow> ReadAchievementRows() {
    std::vector<AchievementRow> rows;
    const std::string file =
        (engine::Resources::DataDirectory() / HomeScene::kAchievementsFile).string();
    std::string error;
    std::optional<nlohmann::json> json =
        engine::Resources::ReadJson(HomeScene::kAchievementsFile, error);
    const nlohmann::json* achievements = nullptr;
    // The order of these tests matters: the optional is checked before it is dereferenced, and the
    // outer object is checked before the list is looked up in it.
    if (!json || !JsonFields::Object(*json, "", {"achievements"}, error) ||
        !JsonFields::List(*json, "achievements", "", true, kMaxAchievements, achievements, error)) {
        engine::Resources::ReportFault("Achievements " + file + " cannot be read (" + error +
                                       "); the panel stays empty");
        return rows;
    }
    std::set<std::string> seen;
    // This refers into the parsed document above rather than to a copy, so json has to stay alive
    // and unchanged while the loop runs.
    const nlohmann::json& list = *achievements;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = JsonFields::Path("achievements", i);
        const nlohmann::json& entry = list[i];
        AchievementRow row;
        std::string type;
        // At the end of the loop, error alone decides whether the row is kept. A message left over
        // from the previous row would throw out a good one.
        error.clear();
        // The chain stops at the first field that fails, so the report names that field. As the
        // verdict rests on error, each of these readers has to fill it whenever it returns false.
        const bool read =
            JsonFields::Object(entry, where,
                               {"ID", "description", "type", "goal", "coinBonusAmount"}, error) &&
            JsonFields::String(entry, "ID", where, true, row.id, error,
                               JsonFields::kMaxNameLength) &&
            JsonFields::String(entry, "description", where, true, row.description, error, 200) &&
            JsonFields::String(entry, "type", where, true, type, error, 32) &&
            JsonFields::Int(entry, "goal", where, true, row.goal, error, 1, 1000000000) &&
            JsonFields::Int(entry, "coinBonusAmount", where, true, row.coinBonusAmount, error, 0,
                            1000000);
        if (read) {
            // These checks run only on a row that was read in full, so they cannot overwrite a
            // reader's message. An ID enters seen after the type and key tests have passed: a row
            // refused for its type does not block a later row with the same ID, whereas a second
            // use of an accepted ID is refused.
            if (!ParseType(type, row.type))
                error =
                    where + ".type: \"" + type +
                    "\" is not Score, Replay, Revive, PlayTime, GetAllStar, BuyABall or BuyARoad";
            else if (row.id.empty())
                error = where + ".ID is empty";
            else if (ClashesWithGameKey(row.id))
                error = where + ".ID \"" + row.id + "\" is a key the game already stores";
            else if (!seen.insert(row.id).second)
                error = where + ".ID \"" + row.id + "\" is used by an earlier row";
            else if (row.goal < 1)
                error = where + ".goal must be at least 1";
            else if (row.coinBonusAmount < 0)
                error = where + ".coinBonusAmount must not be negative";
        }
        if (!error.empty()) {
            engine::Resources::ReportFault("Achievements " + file + ": " + error +
                                           "; the row is left out");
            continue;
        }
        // The row may be moved from because a fresh one is declared on each turn of the loop.
        rows.push_back(std::move(row));
    }
    return rows;
}

// The scene's parts ------------------------------------------------------------

struct Home {
    // What the builders share while Build runs. It is a local of Build and its pointers own
    // nothing. The controller, the achievements manager and the canvas are filled in before the
    // first builder is called; coinIcon is set by BuildTop and read later for the coin flights.
    engine::World& world;
    GameController* controller = nullptr;
    AchivementManager* achievements = nullptr;
    SceneObject* canvas = nullptr;
    SceneObject* coinIcon = nullptr;
};

// Makes the calendar's canvas with a window, one cell for each configured day, a status line and
// two buttons, then hands the parts to the calendar. The root is returned active; it goes to both
// the run manager and the home controller, which is why it is built before the menu.
SceneObject& BuildDailyReward(engine::Scene& scene) {
    SceneObject& root = scene.CreateObject("DailyRewardCanvas");
    root.AddComponent<RectTransform>();
    engine::Canvas& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortOrder = 20;
    TemplateKit::FitWholeScreen(canvas);
    SceneObject& panel = FullPanel(root, "Backdrop", kShade, 1.f);
    SceneObject& window = Window(panel, Vec2(960.f, 1240.f), "Daily Reward");

    // Collects the parts the calendar will work on. The cells, day labels and amounts are appended
    // once per day and in step, so the same index means the same day in all three lists.
    plugins::DailyRewardCalendar::Display display;
    display.claimedColor = Rgb(0x1E8C5A);
    display.todayColor = Rgb(0xE0791B);
    display.laterColor = kCardLight;
    for (int day = 0; day < chroma::GameCalendarConfig().days; ++day) {
        // Four days on the first line, three on the second.
        const int line = day / 4;
        const int column = day % 4;
        const float x = line == 0 ? -330.f + 220.f * float(column) : -220.f + 220.f * float(column);
        RectTransform& cell =
            TemplateKit::Rect(window, "Day" + std::to_string(day + 1), kMiddle,
                              Vec2(x, 260.f - 330.f * float(line)), Vec2(200.f, 300.f));
        // A white cell: the calendar tints it by the day's state.
        display.cells.emplace_back(
            &AddImage(cell, Shape(ImageShape::RoundedRect, kWhite, 30.f), false));
        display.dayLabels.emplace_back(
            &Label(cell.gameObject(), "Label", Vec2(0.f, 100.f), Vec2(190.f, 70.f), "", 44.f));
        AddImage(TemplateKit::Rect(cell.gameObject(), "Coin", kMiddle, Vec2(0.f, 0.f), Vec2(90.f)),
                 Shape(ImageShape::Coin, kGold), false);
        display.amounts.emplace_back(
            &Label(cell.gameObject(), "Amount", Vec2(0.f, -100.f), Vec2(190.f, 70.f), "", 48.f));
    }
    display.status =
        &Label(window, "Status", Vec2(0.f, -300.f), Vec2(860.f, 90.f), "", 52.f, false);
    // The calendar wires its own claim button.
    RectTransform& claimRt =
        TemplateKit::Rect(window, "Claim", kMiddle, Vec2(0.f, -450.f), Vec2(520.f, 150.f));
    // Built by hand instead of with AddButton, which would insist on a tap handler; this button
    // leaves here without one.
    AddImage(claimRt, Shape(ImageShape::RoundedRect, kGreen, 50.f));
    display.claimButton = &claimRt.gameObject().AddComponent<engine::Button>();
    display.claimButton->key = engine::ButtonKey::Submit;
    display.claimLabel =
        &AddText(TemplateKit::Stretch(claimRt.gameObject(), "Label"), "Claim", 70.f);
    // The handler must not outlive what it hides, so it holds a Ref and tests it before use. Call
    // does not fit here because SetActive takes an argument.
    engine::Ref<SceneObject> self(&root);
    engine::Button& close =
        AddButton(window, "Close", kMiddle, Vec2(400.f, 540.f), Vec2(110.f),
                  Shape(ImageShape::Icon, kWhite, 0.f, "close"), "", 0.f, [self] {
                      if (self) self->SetActive(false);
                  });
    close.key = engine::ButtonKey::Cancel;
    // Comes last because the display is moved away: anything added to it after this line would not
    // reach the calendar.
    chroma::GameCalendar().BindDisplay(std::move(display));
    return root;
}

// Keeps two numberings apart. The index in the loaded list identifies a song and is used for
// object names and the controller's lists; the row counts the readable songs and only decides
// where a card is drawn.
void BuildSongList(Home& home) {
    // Between the song's title and the bar: a taller screen shows more songs.
    RectTransform& listRt =
        TemplateKit::Rect(*home.canvas, "Songs", kMiddle, Vec2(0.f), Vec2(1000.f, 0.f));
    // Both anchors share x = 0.5, which fixes the width, while y runs from 0 to 1, which ties the
    // height to the canvas. The anchors are set before the offsets because the offsets are
    // measured from them: -500 to 500 across, and one margin from the bottom and one from the top.
    listRt.SetAnchors(Vec2(0.5f, 0.f), Vec2(0.5f, 1.f));
    listRt.SetOffsetMin(Vec2(-500.f, kListBottom));
    listRt.SetOffsetMax(Vec2(500.f, -kListTop));
    SceneObject& list = listRt.gameObject();
    ButtonController& songs = list.AddComponent<ButtonController>();
    songs.renderInBackground = !engine::World::Current().options().headless;
    engine::ScrollView& scroll = list.AddComponent<engine::ScrollView>();
    RectTransform& viewport = TemplateKit::Stretch(list, "Viewport");
    // Draws nothing but takes taps. The cards' own pictures let taps through, so this surface is
    // what a drag on a card or in a gap lands on.
    AddImage(viewport, Shape(ImageShape::Rect, Color::Clear()));
    scroll.viewport = &viewport;

    const std::vector<ButtonSong::Listed> listed = ButtonSong::LoadList();
    // A song whose file could not be read keeps its index (its scene and its
    // saved stars) but no card: the list closes up over it.
    const auto readable = std::count_if(listed.begin(), listed.end(),
                                        [](const auto& l) { return l.song != nullptr; });
    // The height counts readable songs only: with 12 listed and one unreadable it is 11 * 230 =
    // 2530, so no empty row is left at the end.
    RectTransform& content = TemplateKit::Rect(viewport.gameObject(), "Content", kTop, Vec2(0.f),
                                               Vec2(1000.f, kSongHeight * float(readable)));
    // With the pivot on its top edge and the position at zero, the content starts level with the
    // viewport's top and grows downwards, so the list opens on the first song. With a centred
    // pivot, half of it would lie above the viewport.
    content.SetPivot(kTop);
    content.SetAnchoredPosition(Vec2(0.f));
    scroll.content = &content;
    Glide(scroll, kSongHeight);

    // Under the disc, not across it: the disc wobbles and the line must stay readable.
    songs.TittleSong = &AddText(
        TemplateKit::Rect(*home.canvas, "Title", kTop, Vec2(0.f, -660.f), Vec2(980.f, 80.f)), "",
        50.f);
    size_t shown = 0;
    for (size_t i = 0; i < listed.size(); ++i) {
        const ButtonSong::Listed& entry = listed[i];
        // With three songs of which the second is unreadable, the rows are 0, 0 and 1: the third
        // keeps the name Song2 but its centre lies at -230 * 1.5 = -345. The unreadable one shares
        // row 0 with the first card, which does not show because it is switched off below.
        const float row = entry.song ? float(shown++) : 0.f;
        RectTransform& card =
            TemplateKit::Rect(content.gameObject(), "Song" + std::to_string(i), kTop,
                              Vec2(0.f, -kSongHeight * (row + 0.5f)), Vec2(980.f, 210.f));
        AddImage(card, Shape(ImageShape::RoundedRect, kCard, 40.f), false);
        SceneObject& o = card.gameObject();
        ButtonChoseScript& button = o.AddComponent<ButtonChoseScript>();
        button.playTypeBtn = ButtonChoseScript::playType(entry.playTypeBtn);
        button.StarOn = Shape(ImageShape::Star, kGold);
        button.discImg =
            &AddImage(TemplateKit::Rect(o, "Disc", kMiddle, Vec2(-385.f, 0.f), Vec2(170.f)),
                      Shape(ImageShape::Disc, kBlue), false);
        button.nameSong = &Label(o, "Name", Vec2(-60.f, 50.f), Vec2(460.f, 70.f), "", 50.f);
        button.nameArtist =
            &Label(o, "Artist", Vec2(-60.f, -5.f), Vec2(460.f, 60.f), "", 38.f, false);
        SceneObject& stars =
            TemplateKit::Rect(o, "Stars", kMiddle, Vec2(-120.f, -65.f), Vec2(240.f, 60.f))
                .gameObject();
        for (int s = 0; s < 3; ++s)
            button.greyStars[size_t(s)] =
                &AddImage(TemplateKit::Rect(stars, "Star" + std::to_string(s), kMiddle,
                                            Vec2(-70.f + 70.f * s, 0.f), Vec2(56.f)),
                          Shape(ImageShape::Star, kGrey), false);
        button.StarHolder = &stars;
        button.highScoreIcon =
            &TemplateKit::Rect(o, "BestIcon", kMiddle, Vec2(60.f, -65.f), Vec2(50.f)).gameObject();
        AddImage(*button.highScoreIcon->GetComponent<RectTransform>(),
                 Shape(ImageShape::Icon, kGold, 0.f, "trophy"), false);
        button.highScore = &Label(o, "Best", Vec2(140.f, -65.f), Vec2(120.f, 60.f), "0", 40.f);
        // How far the best run came, for a song not yet won: a filling circle and its percentage.
        RectTransform& pie =
            TemplateKit::Rect(o, "BestPercentFill", kMiddle, Vec2(215.f, -65.f), Vec2(36.f));
        // The rim is a child of this circle, so switching the circle off or on takes the rim with
        // it.
        engine::Image& fill = AddImage(pie, Shape(ImageShape::Circle, kGold), false);
        AddImage(TemplateKit::Stretch(pie.gameObject(), "Rim"),
                 Shape(ImageShape::Ring, Color{1.f, 1.f, 1.f, 0.5f}), false);
        fill.fillMethod = engine::FillMethod::Radial360;
        fill.fillOrigin = engine::FillOrigin::Top;
        button.bestPercentFill = &fill;
        pie.gameObject().SetActive(false);
        button.bestPercent =
            &Label(o, "BestPercent", Vec2(298.f, -65.f), Vec2(110.f, 60.f), "", 36.f, false);
        button.bestPercent->gameObject().SetActive(false);

        button.play = Shape(ImageShape::Icon, kGreen, 0.f, "play");
        button.watchVideo = Shape(ImageShape::Icon, kPink, 0.f, "video");
        button.buyBtnSprite = Shape(ImageShape::Icon, kGold, 0.f, "lock");
        RectTransform& playRt =
            TemplateKit::Rect(o, "Play", kMiddle, Vec2(360.f, 20.f), Vec2(130.f));
        // The image copies the play look at this point. Swapping the look later means assigning a
        // sprite to the image; changing the field play alone would not alter what is drawn.
        button.btnPlayImg = &AddImage(playRt, button.play);
        button.playBtn = &playRt.gameObject().AddComponent<engine::Button>();
        SceneObject& caption =
            TemplateKit::Rect(o, "Unlock", kMiddle, Vec2(-20.f, -50.f), Vec2(540.f, 60.f))
                .gameObject();
        // Two fields one letter apart: watchVideoTxt is the object that is shown or hidden as a
        // whole, watchVideoText is the text inside it.
        button.watchVideoTxt = &caption;
        // The box shrinks by the factor the scale enlarges it with: 540 x 60 becomes 225 x 25, and
        // drawn 2.4 times larger it fills 540 x 60 again. If only one of the two changed, the text
        // would wrap at the wrong width or spill out of the card.
        RectTransform& captionText = TemplateKit::Rect(caption, "Text", kMiddle, Vec2(0.f),
                                                       Vec2(540.f, 60.f) / kCaptionScale);
        captionText.SetLocalScale(engine::Vec3(kCaptionScale));
        button.watchVideoText =
            &AddText(captionText, "", ButtonController::kUseCoinFontSize, false);
        button.price = &Label(o, "Price", Vec2(360.f, -70.f), Vec2(200.f, 44.f), "", 36.f);
        caption.SetActive(false);
        button.price->gameObject().SetActive(false);

        // The card is built and hidden rather than skipped because the controller's lists must
        // have an entry for each listed song.
        if (!entry.song) o.SetActive(false);
        // For an unreadable song this appends a null, so code that walks btnSongs has to test each
        // entry. btnGO grows in the same step, and index i means the same song in both lists.
        songs.btnSongs.push_back(entry.song);
        songs.btnGO.emplace_back(&button);
        // The song's starting ball colour is bound to its play button, ahead of
        // whatever the list attaches, so the colour is stored before the song
        // loads.
        if (entry.lvlColor >= 0) button.BindBallColor(entry.lvlColor);
    }
}

// Makes one settings row at height y. The name serves as object name and visible caption alike, so
// renaming a row changes both. The two knobs lie 50 right and 50 left of the button's centre, and
// they reach the caller through the on and off references.
SceneObject& Toggle(SceneObject& window, const char* name, float y, const char* icon,
                    SettingController& settings, void (SettingController::*onTap)(),
                    engine::Ref<SceneObject>& on, engine::Ref<SceneObject>& off) {
    // The joined string is a temporary that lives until the end of the statement, so its c_str()
    // stays valid for the length of the call.
    Label(window, (std::string(name) + "Label").c_str(), Vec2(-60.f, y), Vec2(380.f, 100.f), name,
          60.f)
        .alignment = engine::TextAlign::Left;
    AddImage(TemplateKit::Rect(window, (std::string(name) + "Icon").c_str(), kMiddle,
                               Vec2(-330.f, y), Vec2(90.f)),
             Shape(ImageShape::Icon, kWhite, 0.f, icon), false);
    engine::Button& button =
        AddButton(window, name, kMiddle, Vec2(250.f, y), Vec2(220.f, 110.f),
                  Shape(ImageShape::RoundedRect, kCard, 55.f), "", 0.f, Call(settings, onTap));
    SceneObject& b = button.gameObject();
    RectTransform& onRt = TemplateKit::Rect(b, "On", kMiddle, Vec2(50.f, 0.f), Vec2(100.f));
    AddImage(onRt, Shape(ImageShape::Circle, kGreen), false);
    RectTransform& offRt = TemplateKit::Rect(b, "Off", kMiddle, Vec2(-50.f, 0.f), Vec2(100.f));
    AddImage(offRt, Shape(ImageShape::Circle, kGrey), false);
    // Both knobs are still active here. Which of the two should show depends on the stored setting
    // and is left to the controller that owns these references.
    on = &onRt.gameObject();
    off = &offRt.gameObject();
    return b;
}

// Builds the settings window and, inside the same panel, the how-to-play page that can cover it.
// The toggles and that page report to SettingController; closing the whole panel goes to the home
// controller, which also opens it from the bar.
SceneObject& BuildSettings(Home& home) {
    SceneObject& panel = FullPanel(*home.canvas, "SettingPanel", kShade, 0.f);
    SceneObject& window = Window(panel, Vec2(900.f, 1280.f), "Settings");
    SettingController& settings = panel.AddComponent<SettingController>();
    // The rows step down by 150, from 350 to -250. A further row at -400 would run into the
    // how-to-play button, which is centred at -450 and 140 high.
    Toggle(window, "Sound", 350.f, "sound", settings, &SettingController::OnSoundClick,
           settings.soundOn, settings.soundOff);
    Toggle(window, "Music", 200.f, "music", settings, &SettingController::OnMusicClick,
           settings.musicOn, settings.musicOff);
    Toggle(window, "Vibrate", 50.f, "vibrate", settings, &SettingController::OnVibrateClick,
           settings.viOn, settings.viOff);
    Toggle(window, "Symbols", -100.f, "symbols", settings, &SettingController::OnSymbolClick,
           settings.symbolOn, settings.symbolOff);
    Toggle(window, "Hit notes", -250.f, "music", settings, &SettingController::OnHitSoundClick,
           settings.hitOn, settings.hitOff);
    AddButton(window, "HowToPlay", kMiddle, Vec2(0.f, -450.f), Vec2(560.f, 140.f),
              Shape(ImageShape::RoundedRect, kBlue, 50.f), "How to play", 60.f,
              Call(settings, &SettingController::HTPOnClick));
    engine::Button& close = AddButton(window, "Close", kMiddle, Vec2(360.f, 460.f), Vec2(110.f),
                                      Shape(ImageShape::Icon, kWhite, 0.f, "close"), "", 0.f,
                                      Call(*home.controller, &GameController::OnCloseSetting));
    close.key = engine::ButtonKey::Cancel;

    // A child of the settings panel, made after its window, so it is drawn over the settings and
    // disappears together with them.
    SceneObject& htp = FullPanel(panel, "HowToPlayPanel", kNight, 0.f);
    SceneObject& htpWindow = Window(htp, Vec2(960.f, 1000.f), "How to play");
    Label(htpWindow, "Text", Vec2(0.f, 20.f), Vec2(860.f, 600.f),
          "Hold and drag to steer the ball.\n\nHit only balls of your own colour.\n\nColour planes "
          "change your "
          "colour.\n\nStar points light the song's stars.",
          44.f, false);
    engine::Button& htpOk =
        AddButton(htpWindow, "Close", kMiddle, Vec2(0.f, -380.f), Vec2(400.f, 130.f),
                  Shape(ImageShape::RoundedRect, kGreen, 50.f), "OK", 60.f,
                  Call(settings, &SettingController::CloseHTP));
    // This page has a single way out, so the submit key and the cancel key both lead to it.
    htpOk.key = engine::ButtonKey::SubmitAndCancel;
    settings.HTPPanel = &htp;
    // Switched off separately from its parent: otherwise the page would appear as soon as the
    // settings panel is activated.
    htp.SetActive(false);
    panel.SetActive(false);
    return panel;
}

// The shop attaches the item buttons' taps itself, on its first frame.
void ShopRow(SceneObject& holder, const char* name, float x,
             const std::vector<ItemShopSO::Listed>& items,
             std::vector<engine::Ref<SceneObject>>& buttons,
             std::vector<std::shared_ptr<ItemShopSO>>& assets) {
    // Between the tabs and the buy button; more items than two lines scroll.
    SceneObject& row =
        TemplateKit::Rect(holder, name, kMiddle, Vec2(x, 0.f), Vec2(kShopRowWidth, kShopRowHeight))
            .gameObject();
    // The scroll view sits on the page itself, so the balls and the roads scroll independently and
    // each keeps its own place.
    engine::ScrollView& scroll = row.AddComponent<engine::ScrollView>();
    RectTransform& viewport = TemplateKit::Stretch(row, "Viewport");
    AddImage(viewport, Shape(ImageShape::Rect, Color::Clear()));
    scroll.viewport = &viewport;
    // Rounds up to whole lines of three. Six items give 2 lines and a height of 2 * 270 + 30 =
    // 570, which fits into the page's 720; seven give 3 lines and 840, which scrolls. An empty
    // list gives 0 lines and leaves just the margin of 30.
    const size_t lines = (items.size() + 2) / 3;
    RectTransform& content =
        TemplateKit::Rect(viewport.gameObject(), "Content", kTop, Vec2(0.f),
                          Vec2(kShopRowWidth, kShopLine * float(lines) + 30.f));
    content.SetPivot(kTop);
    content.SetAnchoredPosition(Vec2(0.f));
    scroll.content = &content;
    Glide(scroll, kShopLine);
    for (size_t i = 0; i < items.size(); ++i) {
        const float col = float(i % 3);
        const float line = float(i / 3);
        RectTransform& rt = TemplateKit::Rect(
            content.gameObject(), "Item" + std::to_string(i), kTop,
            Vec2(-260.f + 260.f * col, -kShopLine * 0.5f - 15.f - kShopLine * line),
            Vec2(kShopItem));
        // Unlike the song cards, the whole tile takes taps, since the tile itself is the button.
        // The pictures laid on it let them through.
        AddImage(rt, Shape(ImageShape::RoundedRect, kCardLight, 36.f));
        SceneObject& o = rt.gameObject();
        o.AddComponent<engine::Button>();
        ButtonShop& item = o.AddComponent<ButtonShop>();
        item.buyType = ButtonShop::BuyType(items[i].buyType);
        item.itemImg = &AddImage(TemplateKit::Rect(o, "Picture", kMiddle, Vec2(0.f), Vec2(150.f)),
                                 Shape(ImageShape::Circle, kWhite), false);
        RectTransform& border =
            TemplateKit::Rect(o, "Border", kMiddle, Vec2(0.f), Vec2(kShopItem + 20.f));
        // The thickness is set on this image's own sprite, so other rings keep theirs. The border
        // is 250 wide in a column of 260, so it does not touch the item next to it.
        AddImage(border, Shape(ImageShape::Ring, kGold), false).sprite.thickness = 0.06f;
        item.BoderChose = &border.gameObject();
        border.gameObject().SetActive(false);
        RectTransform& bought =
            TemplateKit::Rect(o, "Owned", kMiddle, Vec2(80.f, -80.f), Vec2(60.f));
        AddImage(bought, Shape(ImageShape::Circle, kGreen), false);
        item.boughtImg = &bought.gameObject();
        bought.gameObject().SetActive(false);
        // An item whose file could not be read keeps its slot (its skin and
        // saved purchase) but is not offered.
        if (!items[i].item) o.SetActive(false);
        // Appended for hidden items too, with a null asset, so that an index means the same item
        // in both lists and matches the order in the data.
        buttons.emplace_back(&o);
        assets.push_back(items[i].item);
    }
}

SceneObject& BuyButton(SceneObject& window, const char* name, void (BuyBtn::*onTap)(),
                       engine::Ref<BuyBtn>& out, engine::Ref<engine::Text>& caption,
                       engine::Ref<engine::Image>& videoMark) {
    // Both buy buttons are placed on this same spot under the pages, so no more than one of them
    // may be active at a time. BuildShop starts with the one for balls.
    RectTransform& rt =
        TemplateKit::Rect(window, name, kMiddle, Vec2(0.f, -440.f), Vec2(560.f, 150.f));
    AddImage(rt, Shape(ImageShape::RoundedRect, kGreen, 50.f));
    SceneObject& o = rt.gameObject();
    BuyBtn& buy = o.AddComponent<BuyBtn>();
    // The BuyBtn has to exist before this line because the handler keeps a Ref to it.
    o.AddComponent<engine::Button>().onClick.AddListener(Call(buy, onTap));
    caption = &AddText(TemplateKit::Stretch(o, "Caption"), ShopController::kSelected, 64.f);
    videoMark = &AddImage(TemplateKit::Rect(o, "Video", kMiddle, Vec2(0.f), Vec2(100.f)),
                          Shape(ImageShape::Icon, kWhite, 0.f, "video"), false);
    videoMark->gameObject().SetActive(false);
    out = &buy;
    return o;
}

// Unlike the panels that fade, the shop is opaque from the start and is kept off the screen by its
// position. The two pages lie side by side in one holder, and everything that changes with the tab
// (underline, page, buy button) is built in pairs and handed to the ShopController.
SceneObject& BuildShop(Home& home) {
    // The whole screen whatever its shape, so that nothing of the home screen
    // shows around it; it slides by its anchored position.
    RectTransform& panelRt = TemplateKit::Backdrop(*home.canvas, "ShopPanel");
    panelRt.SetAnchoredPosition(Vec2(GameController::kShopClosedX, GameController::kShopClosedY));
    AddImage(panelRt, Shape(ImageShape::Rect, kNight));
    SceneObject& panel = panelRt.gameObject();
    ShopController& shop = panel.AddComponent<ShopController>();
    SceneObject& window = Window(panel, Vec2(1000.f, 1300.f), "Shop");

    // The tabs show nothing but their captions. The chosen one is marked by a separate underline
    // object below it, and these are switched instead of the tabs' looks.
    AddButton(window, "BallTab", kMiddle, Vec2(-220.f, 440.f), Vec2(380.f, 110.f),
              Shape(ImageShape::Rect, Color::Clear()), "Balls", 60.f,
              Call(shop, &ShopController::OnBallClick));
    AddButton(window, "RoadTab", kMiddle, Vec2(220.f, 440.f), Vec2(380.f, 110.f),
              Shape(ImageShape::Rect, Color::Clear()), "Roads", 60.f,
              Call(shop, &ShopController::OnRoadClick));
    RectTransform& ballLine =
        TemplateKit::Rect(window, "BallUnderline", kMiddle, Vec2(-220.f, 380.f), Vec2(300.f, 10.f));
    AddImage(ballLine, Shape(ImageShape::Rect, kGold), false);
    RectTransform& roadLine =
        TemplateKit::Rect(window, "RoadUnderline", kMiddle, Vec2(220.f, 380.f), Vec2(300.f, 10.f));
    AddImage(roadLine, Shape(ImageShape::Rect, kGold), false);
    // The starting state has to agree in three places: the underline, the holder's position and
    // the visible buy button all begin with the balls.
    roadLine.gameObject().SetActive(false);
    shop.underLineBall = &ballLine.gameObject();
    shop.underLineRoad = &roadLine.gameObject();

    SceneObject& holder =
        TemplateKit::Rect(window, "Holder", kMiddle, Vec2(0.f), Vec2(kShopRowWidth * 2.f, 900.f))
            .gameObject();
    // The holder slides left by one row's width to show the roads.
    holder.GetComponent<RectTransform>()->SetPivot(Vec2(0.25f, 0.5f));
    // The holder is 2450 wide, and a pivot at a quarter of that lies 612.5 from its left edge, the
    // centre of the balls page. Position 0 therefore shows the balls in the middle of the window,
    // and -1225 brings the roads to the same place.
    holder.GetComponent<RectTransform>()->SetAnchoredPosition(Vec2(0.f));
    shop.panelHolder = &holder;
    ShopRow(holder, "Balls", -kShopRowWidth * 0.5f, ItemShopSO::LoadList("balls"), shop.listBallBtn,
            shop.listBallSO);
    ShopRow(holder, "Roads", kShopRowWidth * 0.5f, ItemShopSO::LoadList("roads"), shop.listRoadBtn,
            shop.listRoadSO);

    shop.selectBallBtn = &BuyButton(window, "BuyBall", &BuyBtn::OnBallBuyClick,
                                    shop.buySelectBtnBall, shop.PriceText, shop.watchVid);
    shop.selectRoadBtn = &BuyButton(window, "BuyRoad", &BuyBtn::OnRoadBuyClick,
                                    shop.buySelectBtnRoad, shop.PriceTextRoad, shop.watchVidRoad);
    // Hidden because the shop opens on the balls; left active, it would cover the ball button at
    // the same position.
    shop.selectRoadBtn->SetActive(false);

    engine::Button& close = AddButton(window, "Close", kMiddle, Vec2(410.f, 560.f), Vec2(110.f),
                                      Shape(ImageShape::Icon, kWhite, 0.f, "close"), "", 0.f,
                                      Call(*home.controller, &GameController::OnCloseShop));
    close.key = engine::ButtonKey::Cancel;
    panel.SetActive(false);
    // The home controller gets the rect as well as the panel object because opening and closing
    // the shop move it.
    home.controller->shopPanelTrf = &panelRt;
    return panel;
}

// Turns each row of data into one line with description, progress, prize and claim button, and
// registers it with the achievements manager. If the data could not be read, the loop does nothing
// and the window still opens with its title and its close button.
SceneObject& BuildAchievements(Home& home) {
    SceneObject& panel = FullPanel(*home.canvas, "AchievePanel", kShade, 0.f);
    const std::vector<AchievementRow> rows = ReadAchievementRows();
    SceneObject& window = Window(panel, Vec2(1000.f, 1700.f), "Achievements");
    // The rows scroll under the title, so a longer list never runs off the window.
    SceneObject& list =
        TemplateKit::Rect(window, "Rows", kMiddle, Vec2(0.f, -80.f), Vec2(960.f, 1480.f))
            .gameObject();
    engine::ScrollView& scroll = list.AddComponent<engine::ScrollView>();
    RectTransform& viewport = TemplateKit::Stretch(list, "Viewport");
    AddImage(viewport, Shape(ImageShape::Rect, Color::Clear()));
    scroll.viewport = &viewport;
    // The visible part is 1480 high and shows 1480 / 160 = 9.25 rows, so scrolling becomes
    // necessary from the tenth achievement on.
    RectTransform& content = TemplateKit::Rect(viewport.gameObject(), "Content", kTop, Vec2(0.f),
                                               Vec2(960.f, kRowHeight * float(rows.size())));
    content.SetPivot(kTop);
    content.SetAnchoredPosition(Vec2(0.f));
    scroll.content = &content;
    Glide(scroll, kRowHeight);
    // Row i is centred half a pitch below its upper edge: row 0 at -80, row 2 at -160 * 2.5 =
    // -400.
    for (size_t i = 0; i < rows.size(); ++i) {
        const AchievementRow& data = rows[i];
        RectTransform& rt =
            TemplateKit::Rect(content.gameObject(), "Row" + std::to_string(i), kTop,
                              Vec2(0.f, -kRowHeight * (float(i) + 0.5f)), Vec2(940.f, 145.f));
        AddImage(rt, Shape(ImageShape::RoundedRect, kCard, 30.f), false);
        SceneObject& o = rt.gameObject();
        Achivement& row = o.AddComponent<Achivement>();
        // The values are copied into the component because the list they come from ends with this
        // function.
        row.ID = data.id;
        row.description = data.description;
        row.typeAchive = data.type;
        row.goal = data.goal;
        row.coinBonusAmount = data.coinBonusAmount;
        row.DescriptionText =
            &Label(o, "Description", Vec2(-115.f, 28.f), Vec2(670.f, 56.f), "", 40.f);
        row.DescriptionText->alignment = engine::TextAlign::Left;
        row.progress =
            &Label(o, "Progress", Vec2(-300.f, -34.f), Vec2(300.f, 48.f), "", 36.f, false);
        row.progress->alignment = engine::TextAlign::Left;
        AddImage(TemplateKit::Rect(o, "Coin", kMiddle, Vec2(40.f, -34.f), Vec2(44.f)),
                 Shape(ImageShape::Coin, kGold), false);
        row.bonusCoin = &Label(o, "Bonus", Vec2(135.f, -34.f), Vec2(120.f, 48.f), "", 36.f);
        row.bonusCoin->alignment = engine::TextAlign::Left;
        // The holder and the tick further down share the place at (350, 0). The holder wraps the
        // button so that the two states can be exchanged by switching whole objects, and the row
        // starts with the button shown and the tick hidden.
        SceneObject& holder =
            TemplateKit::Rect(o, "ClaimHolder", kMiddle, Vec2(350.f, 0.f), Vec2(200.f, 100.f))
                .gameObject();
        engine::Button& claim = AddButton(holder, "Claim", kMiddle, Vec2(0.f), Vec2(200.f, 100.f),
                                          Shape(ImageShape::RoundedRect, kGreen, 40.f), "Claim",
                                          44.f, Call(row, &Achivement::OnClaimClick));
        row.claim = &claim;
        // Claimable only once the goal is reached, and greyed until then.
        row.SetClaimInteractable(false);
        row.claimHolder = &holder;
        row.coinStartPos = &claim.gameObject();
        RectTransform& tick = TemplateKit::Rect(o, "Tick", kMiddle, Vec2(350.f, 0.f), Vec2(96.f));
        AddImage(tick, Shape(ImageShape::Circle, kGreen), false);
        Label(tick.gameObject(), "Mark", Vec2(0.f), Vec2(96.f), "OK", 38.f);
        row.Tick = &tick.gameObject();
        tick.gameObject().SetActive(false);
        // Registered in the order of the data, with skipped rows already gone. This needs the
        // manager to be in home before this builder runs.
        home.achievements->_achivementObj.emplace_back(&o);
    }
    engine::Button& close = AddButton(window, "Close", kMiddle, Vec2(410.f, 760.f), Vec2(110.f),
                                      Shape(ImageShape::Icon, kWhite, 0.f, "close"), "", 0.f,
                                      Call(*home.controller, &GameController::AchieveBtnOff));
    close.key = engine::ButtonKey::Cancel;
    panel.SetActive(false);
    return panel;
}

// Five buttons stand 200 apart from -400 to 400; each is 140 wide, so 60 stay free between
// neighbours. Their taps go to the home controller and not to the panels, which is why the bar can
// be built before the panels exist.
void BuildBar(Home& home) {
    GameController& c = *home.controller;
    RectTransform& barRt =
        TemplateKit::Rect(*home.canvas, "Bar", kBottom, Vec2(0.f, 120.f), Vec2(1080.f, 240.f));
    AddImage(barRt, Shape(ImageShape::RoundedRect, kPanel, 48.f), false);
    SceneObject& bar = barRt.gameObject();
    const Vec2 size(140.f);
    // Each button names what it opens, under its icon.
    auto caption = [](engine::Button& button, const char* text) {
        // A child of the button, so it moves and hides with it. The icon reaches 70 below the
        // button's centre and the caption begins at 78, leaving 8 between them. The lowest point
        // is 102 below the bar's centre, inside its half height of 120.
        Label(button.gameObject(), "Caption", Vec2(0.f, -100.f), Vec2(200.f, 44.f), text, 34.f,
              false);
    };
    caption(AddButton(bar, "Setting", kMiddle, Vec2(-400.f, 20.f), size,
                      Shape(ImageShape::Icon, kWhite, 0.f, "gear"), "", 0.f,
                      Call(c, &GameController::OnSetttingBtnClick)),
            "Settings");
    caption(AddButton(bar, "Shop", kMiddle, Vec2(-200.f, 20.f), size,
                      Shape(ImageShape::Icon, kWhite, 0.f, "cart"), "", 0.f,
                      Call(c, &GameController::OnShopBtnClick)),
            "Shop");
    // Kept in a variable because it is used twice more: its caption is made separately, in a
    // different width and colour, and the controller receives the button's object.
    engine::Button& video = AddButton(bar, "Video", kMiddle, Vec2(0.f, 20.f), size,
                                      Shape(ImageShape::Icon, kPink, 0.f, "video"), "", 0.f,
                                      Call(c, &GameController::WatchVideoBtn));
    // Wider than the other captions: "+50 coins" stays on one line on small screens.
    Label(video.gameObject(), "Bonus", Vec2(0.f, -100.f), Vec2(240.f, 44.f), "+50 coins", 34.f)
        .SetColor(kGold);
    c.watchVideoBtnPos = &video.gameObject();
    caption(AddButton(bar, "Daily", kMiddle, Vec2(200.f, 20.f), size,
                      Shape(ImageShape::Icon, kGold, 0.f, "gift"), "", 0.f,
                      Call(c, &GameController::OpenDailyReward)),
            "Daily");
    engine::Button& achieve = AddButton(bar, "Achieve", kMiddle, Vec2(400.f, 20.f), size,
                                        Shape(ImageShape::Icon, kWhite, 0.f, "trophy"), "", 0.f,
                                        Call(c, &GameController::AchiveBtnOn));
    caption(achieve, "Goals");
    // Sits on the upper right corner of the trophy and sticks out beyond it: its edge is at 60 +
    // 32 = 92, the icon's at 70. It takes no taps, so a press on the badge still reaches the
    // button.
    RectTransform& badge =
        TemplateKit::Rect(achieve.gameObject(), "Noti", kMiddle, Vec2(60.f, 60.f), Vec2(64.f));
    AddImage(badge, Shape(ImageShape::Circle, kPink), false);
    home.achievements->noti = &badge.gameObject();
    home.achievements->notiNumberText =
        &AddText(TemplateKit::Stretch(badge.gameObject(), "Number"), "0", 38.f);
    // Hides the number as well, since that is a child of the badge; the "0" written above is
    // therefore not seen at the start.
    badge.gameObject().SetActive(false);
}

// Builds what stays visible above the list. It must run before the coin flights are set up,
// because it provides the icon they aim at.
void BuildTop(Home& home) {
    SceneObject& canvas = *home.canvas;
    AddText(TemplateKit::Rect(canvas, "GameName", kTop, Vec2(-250.f, -110.f), Vec2(480.f, 100.f)),
            "Chroma Roll", 64.f)
        .alignment = engine::TextAlign::Left;
    // The coin total sits on a pill of its own at the top right.
    RectTransform& pill = TemplateKit::Rect(canvas, "Coins", Vec2(1.f, 1.f), Vec2(-200.f, -110.f),
                                            Vec2(320.f, 100.f));
    // The pill, the coin and the number are siblings that share the top right corner as anchor,
    // not children of the pill. Moving the pill alone would leave the other two behind.
    AddImage(pill, Shape(ImageShape::RoundedRect, kCard, 50.f), false);
    RectTransform& icon =
        TemplateKit::Rect(canvas, "CoinIcon", Vec2(1.f, 1.f), Vec2(-310.f, -110.f), Vec2(76.f));
    AddImage(icon, Shape(ImageShape::Coin, kGold), false);
    home.coinIcon = &icon.gameObject();
    engine::Text& coins = AddText(TemplateKit::Rect(canvas, "CoinText", Vec2(1.f, 1.f),
                                                    Vec2(-165.f, -110.f), Vec2(200.f, 90.f)),
                                  "0", 60.f);
    // The number's box begins 265 from the right edge, just beside the coin, which ends at 272.
    // Aligned left, a longer total grows away from the coin instead of into it.
    coins.alignment = engine::TextAlign::Left;
    home.controller->totalCoinTxt = &coins;

    RectTransform& disc =
        TemplateKit::Rect(canvas, "BigDisk", kTop, Vec2(0.f, -400.f), Vec2(380.f));
    AddImage(disc, Shape(ImageShape::Disc, kBlue), false).sprite.accentColor = kPink;
    home.controller->bigDisk = &disc.gameObject();
}

// Gives the home controller three displays of the same progress, a ring, a bar and a percentage,
// all starting from zero. The percentage stands in the middle of the ring, both being centred at
// (0, 200).
void BuildLoading(Home& home) {
    GameController& c = *home.controller;
    // Drawn at full alpha, so nothing of the menu shows through, and its backdrop keeps taps from
    // reaching the menu while loading runs.
    SceneObject& screen = FullPanel(*home.canvas, "Loading", kNight, 1.f);
    RectTransform& ring = TemplateKit::Rect(screen, "Ring", kMiddle, Vec2(0.f, 200.f), Vec2(360.f));
    engine::Image& fill = AddImage(ring, Shape(ImageShape::Ring, kGold), false);
    fill.fillMethod = engine::FillMethod::Radial360;
    fill.fillOrigin = engine::FillOrigin::Top;
    fill.SetFillAmount(0.f);
    c.loadingImg = &fill;

    RectTransform& barRt =
        TemplateKit::Rect(screen, "Slider", kMiddle, Vec2(0.f, -150.f), Vec2(800.f, 40.f));
    AddImage(barRt, Shape(ImageShape::RoundedRect, kCard, 20.f), false);
    engine::Slider& bar = barRt.gameObject().AddComponent<engine::Slider>();
    // The slider serves as a progress bar here, so the player must not be able to drag it.
    bar.interactable = false;
    RectTransform& barFill = TemplateKit::Stretch(barRt.gameObject(), "Fill");
    AddImage(barFill, Shape(ImageShape::RoundedRect, kGold, 20.f), false);
    bar.fillRect = &barFill;
    // Empties the bar without telling value listeners, since this is setup and not progress.
    bar.SetValueWithoutNotify(0.f);
    c.slider = &bar;
    c.Percent = &Label(screen, "Percent", Vec2(0.f, 200.f), Vec2(300.f, 120.f), "0%", 80.f);
    Label(screen, "Caption", Vec2(0.f, -260.f), Vec2(800.f, 80.f), "Loading...", 50.f, false);
    screen.SetActive(false);
    c.loadingScreen = &screen;
}

}  // namespace

namespace HomeScene {

// Builds in order of dependence: services and calendar, then the controllers, then the menu from
// back to front. Later pieces on a canvas are drawn over earlier ones, so moving a call changes
// what covers what.
void Build(engine::Scene& scene) {
    engine::World& world = scene.world();

    // The run manager comes before the player data store's component, whose
    // first-launch step shows or hides the calendar through the manager.
    const bool dataInService = bool(GameData::instance);
    RunServices services = EnsureRunServices(world);
    SceneObject& daily = BuildDailyReward(scene);
    // Has to be set before a GameData component is added on the next step, because that one
    // reaches the calendar through the manager.
    services.manager->dailyReward = &daily;
    // Coming back home: the store's copy shows the calendar again as it goes.
    if (dataInService) scene.CreateObject("GameData").AddComponent<GameData>();

    SceneObject& controllerObject = scene.CreateObject(kController);
    // Only the reference to the world is given; the pointers start as null and are filled in
    // below, before a builder uses them.
    Home home{world};
    home.controller = &controllerObject.AddComponent<GameController>();
    home.achievements = &controllerObject.AddComponent<AchivementManager>();
    engine::AudioSource& music =
        controllerObject.CreateChild("HomeMusic").AddComponent<engine::AudioSource>();
    // Keeps the source silent when it is created. The controller receives it below and decides
    // when the music starts.
    music.playOnAwake = false;
    music.loop = true;
    home.controller->backGroundMusic = &music;
    home.controller->DailyRewardCanvas = &daily;

    SceneObject& canvas = scene.CreateObject(kCanvas);
    canvas.AddComponent<RectTransform>();
    // The menu keeps to a portrait column even on a wide screen. Pieces that must reach the
    // screen's edges, such as the background and the panels, therefore use TemplateKit::Backdrop
    // instead of stretching over the canvas.
    TemplateKit::FitPortraitColumn(canvas.AddComponent<engine::Canvas>());
    home.canvas = &canvas;
    AddImage(TemplateKit::Backdrop(canvas, "Background"), Shape(ImageShape::Rect, kNight), false);

    // Comes first among the builders because coinIcon is needed further down. The bar follows the
    // list and the panels follow the bar, so an open panel covers both.
    BuildTop(home);
    BuildSongList(home);
    BuildBar(home);
    home.controller->settingPanel = &BuildSettings(home);
    home.controller->shopPanel = &BuildShop(home);
    home.controller->AchievePanel = &BuildAchievements(home);

    // Made after the panels, so coins that start from a claim button fly over the open
    // achievements panel and not behind it.
    SceneObject& flights = TemplateKit::Stretch(canvas, "HomeCoins").gameObject();
    CoinManager& coins = flights.AddComponent<CoinManager>();
    coins.animatedCoinPrefab = RunTemplates::MakeFlyingCoin();
    // The flights end at the coin in the top right corner. BuildTop must have run, or this would
    // hand over a null target.
    coins.target = home.coinIcon;
    coins.maxCoins = 12;
    coins.minAnimDuration = 0.5f;
    coins.maxAnimDuration = 1.1f;
    coins.easeType = engine::Ease::InOutQuad;
    coins.spread = 90.f;
    home.controller->coinManagerH = &coins;

    // Built after the coin layer so that the loading screen also covers coins still in flight.
    BuildLoading(home);
    // The last piece on the canvas, so it lies over everything, the loading screen included. It
    // covers the whole screen for its entire life, and would block the menu even when faded out if
    // it took taps.
    home.controller->fadeIn = &AddImage(TemplateKit::Backdrop(canvas, "FadeIn"),
                                        Shape(ImageShape::Rect, Color::Black()), false);
}

}  // namespace HomeScene
