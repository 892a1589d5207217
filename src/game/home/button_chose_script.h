// ButtonChoseScript: one song button of the home screen's list.
//
// The list (ButtonController) writes the button's index into `id`, gives it
// its look and attaches what a tap does; the button itself shows the song's
// best score, lights the stars won and, for a song not yet won, shows how far
// its best run came, on its first frame.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/sprite.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class ButtonChoseScript : public engine::Behaviour {
  public:
    enum class playType : int32_t { none = 0, watchVideo = 1, pay = 2 };

    // The song index; written by the list when it is created.
    int32_t id = 0;
    // True once the button has found 3 stored stars for its song.
    bool ThreeStarsAchive = false;
    engine::Sprite StarOn;
    engine::Ref<engine::Text> nameSong;
    engine::Ref<engine::Text> nameArtist;
    // Grey until lit.
    std::array<engine::Ref<engine::Image>, 3> greyStars;
    engine::Ref<engine::Text> highScore;
    // Plays, buys or unlocks the song.
    engine::Ref<engine::Button> playBtn;
    // The play button's picture for a playable song, one unlocked by video, one
    // sold for coins.
    engine::Sprite play;
    engine::Sprite watchVideo;
    engine::Sprite buyBtnSprite;
    engine::Ref<engine::SceneObject> highScoreIcon;
    engine::Ref<engine::SceneObject> StarHolder;
    engine::Ref<engine::SceneObject> watchVideoTxt;
    engine::Ref<engine::Text> watchVideoText;
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Image> btnPlayImg;
    engine::Ref<engine::Image> discImg;
    // How the song is offered; turned to none when it is unlocked.
    playType playTypeBtn = playType::none;
    // How far the best run of a playable song not yet won came ("72 %");
    // hidden otherwise.
    engine::Ref<engine::Text> bestPercent;
    // The same as a filling circle (an Image with a fill), shown with it.
    engine::Ref<engine::Image> bestPercentFill;

    // Stores the run's starting ball colour: 0 "Blue", 1 "Red", 2 "Yellow";
    // any other value stores nothing.
    void SetBallColor(int lvlColor);
    // The colour name SetBallColor stores for `lvlColor`, or nullptr.
    static const char* BallColorName(int lvlColor);

    // The scene's binding of SetBallColor(lvlColor) to playBtn's taps. It is
    // part of the button's design, not one of the list's tap callbacks: when
    // the list clears playBtn's listeners (an unlock does),
    // RestoreSceneBindings puts it back, ahead of whatever the list adds
    // next, so the colour is still stored before the song loads.
    void BindBallColor(int lvlColor);
    void RestoreSceneBindings();
    // Lights as many stars as the song has stored (1 to 3).
    void SetStars();
    // Shows the song's stored best progress while it is playable and not won.
    void ShowBestPercent();

    // The looks the list gives the button. Playable: title, artist, stars and
    // best score shown, the play picture, and playTypeBtn none. Offered by
    // video or for coins: the title and the unlock caption (with the price for
    // coins), the rest hidden.
    void ShowPlayable(const std::string& title, const std::string& artist);
    void ShowWatchVideo(const std::string& title);
    void ShowPay(const std::string& title, int32_t priceSong);
    void ShowDisc(const engine::Sprite& picture);

  protected:
    void OnFirstFrame() override;

  private:
    void HideBestPercent();
    static void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown);
    static void SetShown(const engine::Ref<engine::Text>& text, bool shown);
    void SetText(const engine::Ref<engine::Text>& text, const std::string& value,
                 const char* field);
    void SetPicture(const engine::Ref<engine::Image>& image, const engine::Sprite& picture,
                    const char* field);
    // Says whether a designer field is set; an empty one is reported once by name.
    bool Has(bool present, const char* field);

    // The bound colour argument (none: -1) and its listener on playBtn.
    int boundColor_ = -1;
    uint64_t colorListener_ = 0;
};
