// The song list: the selected song's title under the record disc, and one
// card per song in a list between that title and the bar, so a taller screen
// shows more songs. Each card carries what ButtonChoseScript fills in (disc,
// name, artist, the three stars, the best score, how far a song not yet won
// came) and its play button, whose look the script swaps between play, watch
// a video and buy. The cards come from data/songs (ButtonSong::LoadList); a
// song that could not be read keeps its index but no card.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/home/button_chose_script.h"
#include "game/home/button_controller.h"
#include "game/home/button_song.h"
#include "game/scenes/home/home_parts.h"
#include "game/ui/game_shapes.h"
#include "game/ui/palette.h"
#include "game/ui/ui_kit.h"

using engine::RectTransform;
using engine::SceneObject;
using engine::Vec2;
using GameUi::ImageShape;

namespace {

constexpr float kSongHeight = 230.f;
// The unlock captions are designed at the coin offer's font size and drawn
// this much larger, so that "Use Coin" reads as well as the rest of the card.
constexpr float kCaptionScale = 2.4f;
// The list's edges, from the bottom and the top of the screen: clear of the
// bar below and of the song's title above.
constexpr float kListBottom = 290.f;
constexpr float kListTop = 720.f;

void FillCard(SceneObject& o, ButtonChoseScript& button) {
    button.StarOn = UiKit::Look(ImageShape::Star, Palette::kGold);
    button.discImg =
        &UiKit::Picture(UiKit::Rect(o, "Disc", UiKit::kMiddle, Vec2(-385.f, 0.f), Vec2(170.f)),
                        UiKit::Look(ImageShape::Disc, Palette::kBlue));
    button.nameSong = &UiKit::Label(o, "Name", Vec2(-60.f, 50.f), Vec2(460.f, 70.f), "", {50.f});
    button.nameArtist =
        &UiKit::Label(o, "Artist", Vec2(-60.f, -5.f), Vec2(460.f, 60.f), "", {38.f, false});
    SceneObject& stars =
        UiKit::Rect(o, "Stars", UiKit::kMiddle, Vec2(-120.f, -65.f), Vec2(240.f, 60.f))
            .gameObject();
    for (int s = 0; s < 3; ++s)
        button.greyStars[size_t(s)] =
            &UiKit::Picture(UiKit::Rect(stars, "Star" + std::to_string(s), UiKit::kMiddle,
                                        Vec2(-70.f + 70.f * s, 0.f), Vec2(56.f)),
                            UiKit::Look(ImageShape::Star, Palette::kGrey));
    button.StarHolder = &stars;
    RectTransform& bestIcon =
        UiKit::Rect(o, "BestIcon", UiKit::kMiddle, Vec2(60.f, -65.f), Vec2(50.f));
    UiKit::Picture(bestIcon, UiKit::Icon("trophy", Palette::kGold));
    button.highScoreIcon = &bestIcon.gameObject();
    button.highScore = &UiKit::Label(o, "Best", Vec2(140.f, -65.f), Vec2(120.f, 60.f), "0", {40.f});
    // How far the best run came, for a song not yet won: a filling circle and its percentage.
    RectTransform& pie =
        UiKit::Rect(o, "BestPercentFill", UiKit::kMiddle, Vec2(215.f, -65.f), Vec2(36.f));
    engine::Image& fill = UiKit::Picture(pie, UiKit::Look(ImageShape::Circle, Palette::kGold));
    UiKit::Picture(UiKit::Stretch(pie.gameObject(), "Rim"),
                   UiKit::Look(ImageShape::Ring, engine::WithAlpha(Palette::kWhite, 0.5f)));
    fill.fillMethod = engine::FillMethod::Radial360;
    fill.fillOrigin = engine::FillOrigin::Top;
    button.bestPercentFill = &fill;
    pie.gameObject().SetActive(false);
    button.bestPercent =
        &UiKit::Label(o, "BestPercent", Vec2(298.f, -65.f), Vec2(110.f, 60.f), "", {36.f, false});
    button.bestPercent->gameObject().SetActive(false);

    button.play = UiKit::Icon("play", Palette::kGreen);
    button.watchVideo = UiKit::Icon("video", Palette::kPink);
    button.buyBtnSprite = UiKit::Icon("lock", Palette::kGold);
    RectTransform& playRt = UiKit::Rect(o, "Play", UiKit::kMiddle, Vec2(360.f, 20.f), Vec2(130.f));
    button.btnPlayImg = &UiKit::Picture(playRt, button.play, true);
    button.playBtn = &playRt.gameObject().AddComponent<engine::Button>();
    SceneObject& caption =
        UiKit::Rect(o, "Unlock", UiKit::kMiddle, Vec2(-20.f, -50.f), Vec2(540.f, 60.f))
            .gameObject();
    button.watchVideoTxt = &caption;
    RectTransform& captionText =
        UiKit::Rect(caption, "Text", UiKit::kMiddle, Vec2(0.f), Vec2(540.f, 60.f) / kCaptionScale);
    captionText.SetLocalScale(engine::Vec3(kCaptionScale));
    button.watchVideoText =
        &UiKit::Write(captionText, "", {ButtonController::kUseCoinFontSize, false});
    button.price = &UiKit::Label(o, "Price", Vec2(360.f, -70.f), Vec2(200.f, 44.f), "", {36.f});
    caption.SetActive(false);
    button.price->gameObject().SetActive(false);
}

}  // namespace

namespace HomeParts {

void BuildSongList(Home& home) {
    RectTransform& listRt =
        UiKit::Rect(*home.canvas, "Songs", UiKit::kMiddle, Vec2(0.f), Vec2(1000.f, 0.f));
    listRt.SetAnchors(Vec2(0.5f, 0.f), Vec2(0.5f, 1.f));
    listRt.SetOffsetMin(Vec2(-500.f, kListBottom));
    listRt.SetOffsetMax(Vec2(500.f, -kListTop));
    SceneObject& list = listRt.gameObject();
    ButtonController& songs = list.AddComponent<ButtonController>();
    songs.renderInBackground = !engine::World::Current().options().headless;

    const std::vector<ButtonSong::Listed> listed = ButtonSong::LoadList();
    // A song whose file could not be read keeps its index (its scene and its
    // saved stars) but no card: the list closes up over it.
    const auto readable = std::count_if(listed.begin(), listed.end(),
                                        [](const auto& l) { return l.song != nullptr; });
    const UiKit::List scroll =
        UiKit::ScrollList(list, Vec2(1000.f, kSongHeight * float(readable)), kSongHeight);

    // Under the disc, not across it: the disc wobbles and the line must stay readable.
    songs.TittleSong = &UiKit::Label(*home.canvas, "Title", Vec2(0.f, -660.f), Vec2(980.f, 80.f),
                                     "", {50.f}, UiKit::kTop);
    size_t shown = 0;
    for (size_t i = 0; i < listed.size(); ++i) {
        const ButtonSong::Listed& entry = listed[i];
        const size_t row = entry.song ? shown++ : 0;
        SceneObject& o = UiKit::ListRow(*scroll.content, "Song" + std::to_string(i), row,
                                        kSongHeight, Vec2(980.f, 210.f),
                                        UiKit::Look(ImageShape::RoundedRect, Palette::kCard, 40.f))
                             .gameObject();
        ButtonChoseScript& button = o.AddComponent<ButtonChoseScript>();
        button.playTypeBtn = ButtonChoseScript::playType(entry.playTypeBtn);
        FillCard(o, button);

        if (!entry.song) o.SetActive(false);
        songs.btnSongs.push_back(entry.song);
        songs.btnGO.emplace_back(&button);
        // The song's starting ball colour is bound to its play button, ahead of
        // whatever the list attaches, so the colour is stored before the song
        // loads.
        if (entry.lvlColor >= 0) button.BindBallColor(entry.lvlColor);
    }
}

}  // namespace HomeParts
