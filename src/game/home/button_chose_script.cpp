// A song card only shows: every look change goes through ShowPlayable,
// ShowWatchVideo or ShowPay, which set the play button's picture and the
// captions together, and the stars and best score are read from the store on
// the card's first frame. The ball-colour binding is the scene's own listener
// on the play button, put back first whenever the list rewires the button.
#include "game/home/button_chose_script.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/colour_names.h"
#include "game/core/game_data.h"
#include "game/core/require_field.h"
#include "game/core/stored_keys.h"
#include "game/home/button_controller.h"
#include "game/run/run_progress.h"

const char* ButtonChoseScript::BallColorName(int lvlColor) {
    // The song data numbers the colours its own way (0 Blue, 1 Red, 2 Yellow).
    return colour_names::SongCodeName(lvlColor);
}

void ButtonChoseScript::SetBallColor(int lvlColor) {
    if (const char* name = BallColorName(lvlColor)) GameData::BallColorData(name);
}

void ButtonChoseScript::BindBallColor(int lvlColor) {
    boundColor_ = lvlColor;
    RestoreSceneBindings();
}

void ButtonChoseScript::RestoreSceneBindings() {
    engine::Button* button = playBtn.Get();
    if (boundColor_ < 0 || !button) return;
    // Taken off first, so that a binding still in place is not doubled.
    button->onClick.RemoveListener(colorListener_);
    colorListener_ = button->onClick.AddListener([self = engine::Ref<ButtonChoseScript>(this)] {
        if (ButtonChoseScript* b = self.Get()) b->SetBallColor(b->boundColor_);
    });
}

void ButtonChoseScript::SetStars() {
    const int stars = engine::World::Current().store().GetInt(stored_keys::Star(id));
    if (stars < 1 || stars > 3) return;
    for (int i = 0; i < stars; ++i) {
        engine::Image* image = greyStars[size_t(i)].Get();
        if (Has(image != nullptr, "greyStars")) image->sprite = StarOn;
    }
    if (stars == 3) ThreeStarsAchive = true;
}

void ButtonChoseScript::OnFirstFrame() {
    const int best = engine::World::Current().store().GetInt(stored_keys::HighScore(id));
    SetText(highScore, std::to_string(best), "highScore");
    SetStars();
    ShowBestPercent();
}

void ButtonChoseScript::ShowBestPercent() {
    engine::Text* label = bestPercent.Get();
    if (!label) return;
    const int best = RunProgress::StoredBest(id);
    const bool shown = playTypeBtn == playType::none && best > 0 && best < RunProgress::kWonPercent;
    if (shown) label->text = RunProgress::PercentText(best);
    label->gameObject().SetActive(shown);
    if (engine::Image* fill = bestPercentFill.Get()) {
        fill->SetFillAmount(float(best) / float(RunProgress::kWonPercent));
        fill->gameObject().SetActive(shown);
    }
}

void ButtonChoseScript::HideBestPercent() {
    SetShown(bestPercent, false);
    if (engine::Image* fill = bestPercentFill.Get()) fill->gameObject().SetActive(false);
}

void ButtonChoseScript::ShowPlayable(const std::string& title, const std::string& artist) {
    SetShown(nameArtist, true);
    SetShown(StarHolder, true);
    SetShown(highScore, true);
    SetShown(highScoreIcon, true);
    SetShown(watchVideoTxt, false);
    SetShown(price, false);
    SetText(nameSong, title, "nameSong");
    SetText(nameArtist, artist, "nameArtist");
    SetPicture(btnPlayImg, play, "btnPlayImg");
    playTypeBtn = playType::none;
    ShowBestPercent();
}

void ButtonChoseScript::ShowWatchVideo(const std::string& title) {
    SetText(nameSong, title, "nameSong");
    SetShown(nameArtist, false);
    SetShown(StarHolder, false);
    SetShown(highScore, false);
    SetShown(highScoreIcon, false);
    SetShown(watchVideoTxt, true);
    SetText(watchVideoText, ButtonController::kWatchVideoCaption, "watchVideoText");
    SetPicture(btnPlayImg, watchVideo, "btnPlayImg");
    HideBestPercent();
}

void ButtonChoseScript::ShowPay(const std::string& title, int32_t priceSong) {
    SetText(nameSong, title, "nameSong");
    SetShown(nameArtist, false);
    SetShown(StarHolder, false);
    SetShown(highScore, false);
    SetShown(highScoreIcon, false);
    SetShown(watchVideoTxt, true);
    SetShown(price, true);
    SetText(price, std::to_string(priceSong), "price");
    SetText(watchVideoText, ButtonController::kUseCoinCaption, "watchVideoText");
    if (engine::Text* caption = watchVideoText.Get())
        caption->fontSize = ButtonController::kUseCoinFontSize;
    SetPicture(btnPlayImg, buyBtnSprite, "btnPlayImg");
    HideBestPercent();
}

void ButtonChoseScript::ShowDisc(const engine::Sprite& picture) {
    SetPicture(discImg, picture, "discImg");
}

void ButtonChoseScript::SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    // The optional decorations (icons, holders) may be left out of a button's
    // design; the texts and pictures that carry the song are reported instead.
    if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

void ButtonChoseScript::SetShown(const engine::Ref<engine::Text>& text, bool shown) {
    if (engine::Text* t = text.Get()) t->gameObject().SetActive(shown);
}

void ButtonChoseScript::SetText(const engine::Ref<engine::Text>& text, const std::string& value,
                                const char* field) {
    if (engine::Text* t = text.Get(); Has(t != nullptr, field)) t->text = value;
}

void ButtonChoseScript::SetPicture(const engine::Ref<engine::Image>& image,
                                   const engine::Sprite& picture, const char* field) {
    if (engine::Image* i = image.Get(); Has(i != nullptr, field)) i->sprite = picture;
}

bool ButtonChoseScript::Has(bool present, const char* field) {
    if (present) return true;
    return ReportMissingField(*this, "ButtonChoseScript", field, "HomeParts::BuildSongList");
}
