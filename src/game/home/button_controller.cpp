// Song i is button i, asset i, the stored keys ending in i and scene i + 1.
// Playing a song stores it as chosen and hands its level, speed and clip to
// the run manager before the load starts; a song whose score still renders
// waits behind the loading screen (RenderThenPlay). Unlocks (coins or video)
// are stored at once, and a second reward for a song already unlocked is
// not counted twice.
#include "game/home/button_controller.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/game_data.h"
#include "game/core/require_field.h"
#include "game/core/sound_manager.h"
#include "game/core/stored_keys.h"
#include "game/home/achivement_manager.h"
#include "game/home/button_chose_script.h"
#include "game/home/game_controller.h"
#include "game/run/game_manager.h"

namespace {

constexpr char kBuilder[] = "HomeParts::BuildSongList";

engine::Store& SavedData() {
    return engine::World::Current().store();
}

}  // namespace

void ButtonController::OnCreate() {
    if (btnSongs.size() != btnGO.size())
        engine::Log::Error("ButtonController: btnSongs has " + std::to_string(btnSongs.size()) +
                               " songs but btnGO has " + std::to_string(btnGO.size()) +
                               " buttons; only the first " + std::to_string(SongCount()) +
                               " are listed",
                           this);
    for (int i = 0; i < SongCount(); ++i) {
        if (ButtonChoseScript* button = SongButton(i))
            button->id = i;
        else
            ReportMissingField(*this, "ButtonController", "btnGO[" + std::to_string(i) + "]",
                               kBuilder);
        // A hidden card's song was refused by the loader, which said so.
        if (!Song(i) && (!SongButton(i) || SongButton(i)->gameObject().activeSelf()))
            engine::Log::Error("ButtonController: btnSongs[" + std::to_string(i) +
                                   "] has no song (its button stays silent)",
                               this);
    }
    GameData::AllStar(0);
    for (int i = 0; i < SongCount(); ++i)
        if (SavedData().GetInt(stored_keys::PlayBtnType(i)) == i) SetPlayableLook(i);
}

void ButtonController::OnFirstFrame() {
    StartSequence(StarCount());
    for (int i = 0; i < SongCount(); ++i) {
        ButtonChoseScript* button = SongButton(i);
        ButtonSong* song = Song(i);
        if (!button || !song) continue;
        button->ShowDisc(song->discImg);
        switch (button->playTypeBtn) {
            case ButtonChoseScript::playType::none:
                if (engine::Text* t = button->nameSong.Get()) t->text = song->songName;
                if (engine::Text* t = button->nameArtist.Get()) t->text = song->artistName;
                AttachPlay(i);
                break;
            case ButtonChoseScript::playType::watchVideo:
                button->ShowWatchVideo(song->songName);
                if (engine::Button* b = button->playBtn.Get())
                    b->onClick.AddListener([self = engine::Ref<ButtonController>(this), i] {
                        if (ButtonController* c = self.Get()) c->UnlockByVideo(i);
                    });
                break;
            case ButtonChoseScript::playType::pay:
                button->ShowPay(song->songName, song->priceSong);
                if (engine::Button* b = button->playBtn.Get())
                    b->onClick.AddListener([self = engine::Ref<ButtonController>(this), i] {
                        if (ButtonController* c = self.Get()) c->BuyForCoins(i);
                    });
                break;
            default:
                // An offer this list does not know: the button stays silent.
                break;
        }
        if (!button->playBtn.Get())
            engine::Log::Error(
                "ButtonController: song button " + std::to_string(i) + " has no playBtn", this);
    }
    // From a keyboard, Space or Enter plays the song on the disc when it is
    // playable (and its card in view: a covered or scrolled-away card is not).
    if (ButtonChoseScript* button = SongButton(ChosenSong());
        button && button->playTypeBtn == ButtonChoseScript::playType::none)
        if (engine::Button* b = button->playBtn.Get()) b->key = engine::ButtonKey::Submit;
    if (ButtonSong* chosen = Song(ChosenSong())) {
        if (engine::Text* title = TittleSong.Get())
            title->text = chosen->songName + " - " + chosen->artistName;
        else
            ReportMissingField(*this, "ButtonController", "TittleSong", kBuilder);
    }
    CallLater(&ButtonController::PlayHomeMusic, kHomeMusicDelay);
}

void ButtonController::Play(int i) {
    ButtonSong* song = Song(i);
    if (!song) return;
    if (renderInBackground && !song->ClipReady()) {
        // The score renders off the frame thread while the loading screen
        // shows it; the song is chosen and its scene loaded once it is done.
        if (rendering_ >= 0) return;
        rendering_ = i;
        song->StartRender();
        StartSequence(RenderThenPlay(i));
        return;
    }
    GameController* home = GameController::Instance.Get();
    if (!home) {
        engine::Log::Error("ButtonController: no GameController to load song " + std::to_string(i),
                           this);
        return;
    }
    if (!ChooseSong(i)) return;
    if (GameManager* manager = GameManager::instance.Get())
        manager->songNameNArtist = song->songName;
    home->LoadPlayScene(std::to_string(i + 1));
}

engine::Task ButtonController::RenderThenPlay(int i) {
    ButtonSong* song = Song(i);
    while (song && !song->ClipReady()) {
        if (GameController* home = GameController::Instance.Get())
            home->ShowRenderProgress(song->RenderProgress());
        co_await engine::NextFrame();
        song = Song(i);
    }
    rendering_ = -1;
    if (GameController* home = GameController::Instance.Get()) home->ShowRenderProgress(1.f);
    Play(i);
}

void ButtonController::BuyForCoins(int i) {
    ButtonSong* song = Song(i);
    ButtonChoseScript* button = SongButton(i);
    if (!song || !button || button->playTypeBtn == ButtonChoseScript::playType::none) return;
    if (GameData::CoinData() < song->priceSong) return;
    GameData::CoinData(GameData::CoinData() - song->priceSong);
    GameData::PlaySongTimes(SaturatingAdd(GameData::PlaySongTimes(), 1));
    RefreshCoinText();
    SetPlayableLook(i);
    SavedData().SetInt(stored_keys::PlayBtnType(i), i);
    RelistAsPlayable(i);
    ChooseSong(i);
    // Coins were spent: make the unlock durable now rather than at the frame's end.
    SavedData().Save();
}

void ButtonController::UnlockByVideo(int i) {
    GameController* home = GameController::Instance.Get();
    if (!home) {
        engine::Log::Error("ButtonController: no GameController to show the unlock video", this);
        return;
    }
    home->watchAdsShop([self = engine::Ref<ButtonController>(this), i] {
        // The video may end after the home scene has gone.
        if (ButtonController* c = self.Get()) c->Unlocked(i);
    });
}

void ButtonController::Unlocked(int i) {
    ButtonChoseScript* button = SongButton(i);
    // A second reward for a song already unlocked must not count it twice.
    if (!button || !Song(i) || button->playTypeBtn == ButtonChoseScript::playType::none) return;
    SetPlayableLook(i);
    SavedData().SetInt(stored_keys::PlayBtnType(i), i);
    GameData::PlaySongTimes(SaturatingAdd(GameData::PlaySongTimes(), 1));
    ChooseSong(i);
    RelistAsPlayable(i);
    SavedData().Save();
}

bool ButtonController::ChooseSong(int i) {
    ButtonSong* song = Song(i);
    if (!song) return false;
    // The scene on its way reads the run manager, the level and the music when
    // it starts: a later choice would hand it another song's speed and clip.
    if (const GameController* home = GameController::Instance.Get(); home && home->isLoading()) {
        engine::Log::Warning("ButtonController: song " + std::to_string(i) +
                                 " chosen while a play scene loads; the loading song stays",
                             this);
        return false;
    }
    SoundManager* sound = SoundManager::instance.Get();
    // An unlock chooses a song without playing it: its render starts now, off
    // the frame thread, and Play puts the finished clip on the music source.
    if (renderInBackground && !song->ClipReady()) song->StartRender();
    if (engine::AudioSource* music = sound ? sound->music.Get() : nullptr) {
        if (!renderInBackground || song->ClipReady()) music->SetClip(song->Clip());
        sound->songMap = song->Map();
    } else {
        engine::Log::Error("ButtonController: no SoundManager music source for the song's clip",
                           this);
    }
    GameData::SongBackgroundData(i);
    engine::Log::Info(std::to_string(i));
    GameData::LevelData(i + 1);
    if (GameManager* manager = GameManager::instance.Get()) {
        manager->LevelIndex = i;
        manager->speed = song->speedSong;
    } else {
        engine::Log::Error("ButtonController: no GameManager to hand the song to", this);
    }
    return true;
}

void ButtonController::SetPlayableLook(int i) {
    ButtonChoseScript* button = SongButton(i);
    ButtonSong* song = Song(i);
    if (button && song) button->ShowPlayable(song->songName, song->artistName);
}

void ButtonController::RelistAsPlayable(int i) {
    if (ButtonChoseScript* button = SongButton(i))
        if (engine::Button* b = button->playBtn.Get()) b->onClick.RemoveAllListeners();
    // A delayed call rather than a sequence: it still comes if the list is
    // hidden meanwhile, so the song never stays without its Play.
    relisting_.push_back(i);
    CallLater(&ButtonController::AttachDuePlays, kRelistDelay);
}

void ButtonController::AttachDuePlays() {
    if (relisting_.empty()) return;
    const int i = relisting_.front();
    relisting_.erase(relisting_.begin());
    AttachPlay(i);
}

void ButtonController::AttachPlay(int i) {
    ButtonChoseScript* button = SongButton(i);
    engine::Button* b = button ? button->playBtn.Get() : nullptr;
    if (!b) return;
    // An unlock cleared every listener, the scene's colour binding with them;
    // without it the song would start in the colour of the last song played.
    button->RestoreSceneBindings();
    b->onClick.AddListener([self = engine::Ref<ButtonController>(this), i] {
        if (ButtonController* c = self.Get()) c->Play(i);
    });
}

void ButtonController::PlayHomeMusic() {
    ButtonSong* song = Song(ChosenSong());
    GameController* home = GameController::Instance.Get();
    engine::AudioSource* music = home ? home->backGroundMusic.Get() : nullptr;
    if (!music) {
        engine::Log::Error(
            "ButtonController: no home music source (GameController.backGroundMusic)", this);
        return;
    }
    if (!song) return;
    // The home music waits for its render rather than hold the frame up; it
    // starts from the beginning once the clip is there.
    if (renderInBackground && !song->ClipReady()) {
        song->StartRender();
        CallLater(&ButtonController::PlayHomeMusic, kHomeMusicRetry);
        return;
    }
    music->SetClip(song->Clip());
    music->Stop();
    music->Play();
}

void ButtonController::RefreshCoinText() {
    GameController* home = GameController::Instance.Get();
    if (engine::Text* coins = home ? home->totalCoinTxt.Get() : nullptr)
        coins->text = std::to_string(GameData::CoinData());
}

engine::Task ButtonController::StarCount() {
    co_await engine::Seconds(kStarCountDelay);
    for (int i = 0; i < SongCount(); ++i) {
        ButtonChoseScript* button = SongButton(i);
        if (!button || !button->ThreeStarsAchive) continue;
        GameData::AllStar(SaturatingAdd(GameData::AllStar(), 1));
        engine::Log::Info("Star count: " + std::to_string(GameData::AllStar()));
    }
    if (AchivementManager* achievements = AchivementManager::Instance.Get())
        achievements->CheckActiveAchieve();
}

int ButtonController::SongCount() const {
    return int(std::min(btnSongs.size(), btnGO.size()));
}

ButtonChoseScript* ButtonController::SongButton(int i) const {
    if (i < 0 || i >= SongCount()) return nullptr;
    return btnGO[size_t(i)].Get();
}

ButtonSong* ButtonController::Song(int i) const {
    if (i < 0 || i >= SongCount()) return nullptr;
    return btnSongs[size_t(i)].get();
}

int ButtonController::ChosenSong() {
    const int chosen = GameData::SongBackgroundData();
    if (Song(chosen)) return chosen;
    // A save from a longer list (or a broken asset) must not take the home
    // screen down: fall back to the first song.
    if (warnedChosen_) return 0;
    warnedChosen_ = true;
    engine::Log::Warning("ButtonController: the last chosen song " + std::to_string(chosen) +
                             " is not in the list; showing song 0",
                         this);
    return 0;
}
