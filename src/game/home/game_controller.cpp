// The home screen's controller.
//
// Ads answer in a later frame, maybe after the home scene has gone (a video
// survives scene loads), so every ad callback holds the controller by Ref and
// only touches the screen while it lives. The coins of a completed bonus video
// are paid in any case: the player watched it.
#include "game/home/game_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/store/store.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/tween/ui_tweens.h"
#include "game/ads/advertisment_synthetic.h"
#include "game/core/game_data.h"
#include "game/core/require_field.h"
#include "game/core/sound_manager.h"
#include "game/core/stored_keys.h"
#include "game/home/achivement_manager.h"
#include "game/home/game_calendar.h"
#include "game/run/coin_manager.h"
#include "game/run/game_manager.h"

using VariRivove::Ads::AdvertismentSynthetic;
using VariRivove::Ads::TypeAds;

namespace {

// The raw load value that counts as complete: ShowProgress divides by it, so 0.45 reads as half
// and 0.9 as full.
constexpr float kReadyProgress = 0.9f;
constexpr float kFadeInSeconds = 1.f;
constexpr float kDiscShakeSeconds = 0.3f;
constexpr float kDiscShakeDegrees = 20.f;
constexpr int kDiscShakeVibrato = 5;
constexpr float kDiscShakeRandomness = 10.f;
constexpr int kHomeBuildIndex = 1;

// An odd draw from 1..99 asks the placement network first, an even one the
// first network.
TypeAds DrawNetwork() {
    return engine::Random::Range(1, 100) % 2 == 1 ? TypeAds::PlacementAds : TypeAds::Admob;
}

// A free function rather than a method, so the ad callbacks can call it after the controller has
// gone; it needs only the GameManager.
void ShowNoVideoNotice() {
    if (GameManager* manager = GameManager::instance.Get())
        manager->ShowNoti(GameController::kNoVideoText);
    else
        engine::Log::Error("GameController: no GameManager in service to show the notice \"" +
                           std::string(GameController::kNoVideoText) + "\"");
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

// Serves both as a guard, where the caller stops on false, and as a plain report when called with
// false. The field name is compared as a string_view, by its text and not by its address.
bool GameController::Require(bool present, const char* field) const {
    if (present) return true;
    // The shop's builder hands the controller the panel's slide; the home
    // scene's own builder sets every other field.
    const std::string_view setBy =
        field == std::string_view("shopPanelTrf") ? "HomeParts::BuildShop" : "HomeScene::Build";
    return ReportMissingField(*this, "GameController", field, setBy);
}

// Null has two causes, each with its own message: the panel is not set, or it has no Image.
// Callers then skip only the fade; the panel still opens or closes.
engine::Image* GameController::PanelImage(const engine::Ref<engine::SceneObject>& panel,
                                          const char* field) {
    engine::SceneObject* object = panel.Get();
    if (!Require(object != nullptr, field)) return nullptr;
    engine::Image* image = object->GetComponent<engine::Image>();
    if (!image)
        engine::Log::Error(std::string("GameController: '") + field + "' carries no Image to fade",
                           this);
    return image;
}

void GameController::PlayEffect(EffectClip clip) {
    const int id = effect_clip::Number(clip);
    if (SoundManager* sound = SoundManager::instance.Get())
        sound->PlaySound(id);
    else
        engine::Log::Error(
            "GameController: no SoundManager in service to play effect " + std::to_string(id),
            this);
}

void GameController::ShowCoins() {
    if (engine::Text* text = totalCoinTxt.Get()) text->text = std::to_string(GameData::CoinData());
}

// Lifecycle -------------------------------------------------------------------

void GameController::OnEnable() {
    // Only the controller of the shown home scene is paid: the listener goes
    // with the controller's activity.
    prizeListener_ = chroma::GameCalendar().AddPrizeClaimedListener(
        [this](int32_t day) { OnClaimPrizeDailyRewards(day); });
}

// The listener holds a bare this, so it has to be removed before the controller goes. An id of 0
// means none is registered, which makes a second call harmless.
void GameController::OnDisable() {
    if (prizeListener_ == 0) return;
    // Looks for an existing calendar instead of calling GameCalendar(), which would set one up on
    // first use just to remove a listener from it.
    if (auto* calendar = world().FindService<plugins::DailyRewardCalendar>())
        calendar->RemovePrizeClaimedListener(prizeListener_);
    prizeListener_ = 0;
}

void GameController::OnFirstFrame() {
    // A controller that is still alive keeps the place. Once it has gone the Ref tests false, and
    // the controller of the next home scene takes over.
    if (!Instance) Instance = this;

    if (Require(bool(totalCoinTxt), "totalCoinTxt")) ShowCoins();

    if (engine::SceneObject* disc = bigDisk.Get()) {
        // The disc is a flat picture: only a turn about its own axis shows.
        engine::DoShakeRotation(disc->transform(), kDiscShakeSeconds,
                                engine::Vec3(0.f, 0.f, kDiscShakeDegrees), kDiscShakeVibrato,
                                kDiscShakeRandomness, false)
            .SetLoops(-1, engine::LoopType::Incremental)
            .SetEase(engine::Ease::Linear);
    } else {
        Require(false, "bigDisk");
    }

    // The stored music volume goes to both the SoundManager's music source and this scene's own
    // home music, so the two stay equally loud; the effects volume goes only to the sound source.
    const float music = float(GameData::MusicData());
    const float effects = float(GameData::SoundData());
    if (SoundManager* sound = SoundManager::instance.Get()) {
        if (engine::AudioSource* source = sound->music.Get()) source->SetVolume(music);
        if (engine::AudioSource* source = sound->sound.Get()) source->SetVolume(effects);
    }
    if (engine::AudioSource* home = backGroundMusic.Get())
        home->SetVolume(music);
    else
        Require(false, "backGroundMusic");

    if (engine::Image* image = fadeIn.Get()) {
        // The fade ends a second later, perhaps after the scene has gone, so the callback holds
        // the object by Ref. Hiding it at the end keeps a fully transparent picture from staying
        // active over the screen.
        engine::Ref<engine::SceneObject> fadeObject(&image->gameObject());
        engine::DoFade(*image, 0.f, kFadeInSeconds).OnComplete([fadeObject] {
            if (engine::SceneObject* o = fadeObject.Get()) o->SetActive(false);
        });
    }

    // These are snapshots taken on the first frame. The methods here look up the instances afresh
    // on each call, so they also notice a manager that has gone since.
    soundManager = SoundManager::instance;
    gameManager = GameManager::instance;
    achivementManager = AchivementManager::Instance;
}

// Panels ----------------------------------------------------------------------

void GameController::OnSetttingBtnClick() {
    PlayEffect(EffectClip::PanelOpen);
    if (!Require(bool(settingPanel), "settingPanel")) return;
    settingPanel->SetActive(true);
    if (engine::Image* image = PanelImage(settingPanel, "settingPanel")) {
        // An earlier fade on the same image must end first, or two tweens would write its alpha at
        // once. The new fade starts from the current alpha, which OnCloseSetting leaves at 0.
        engine::Tweens::Kill(image);
        engine::DoFade(*image, 1.f, kPanelSeconds);
    }
}

void GameController::OnCloseSetting() {
    if (!Require(bool(settingPanel), "settingPanel")) return;
    // The panel disappears at once, with no fade out; the alpha is put back to 0 below so that the
    // next opening fades in from nothing.
    settingPanel->SetActive(false);
    // A fade still under way would bring the hidden panel's image back.
    if (engine::Image* image = PanelImage(settingPanel, "settingPanel")) {
        engine::Tweens::Kill(image);
        image->SetAlpha(0.f);
    }
    PlayEffect(EffectClip::PanelClose);
}

void GameController::OnShopBtnClick() {
    PlayEffect(EffectClip::PanelOpen);
    // Opened again before an earlier close has hidden it: that hide must not
    // take the panel away now.
    CancelCalls(&GameController::CloseShop);
    SetActive(shopPanel, true);
    Require(bool(shopPanel), "shopPanel");
    if (engine::RectTransform* rect = shopPanelTrf.Get()) {
        // Stops a closing slide that is still running. The panel then slides in from wherever it
        // stands, not from the closed position.
        engine::Tweens::Kill(rect);
        engine::DoAnchorPos(*rect, engine::Vec2(kShopOpenX, 0.f), kPanelSeconds);
    } else {
        Require(false, "shopPanelTrf");
    }
}

void GameController::OnCloseShop() {
    // The panel has to stay active while it slides out, so hiding it is left to a delayed
    // CloseShop. A delay shorter than kPanelSeconds would make the panel vanish in the middle of
    // its slide. OnShopBtnClick cancels this call.
    CallLater(&GameController::CloseShop, kCloseShopDelay);
    if (engine::RectTransform* rect = shopPanelTrf.Get()) {
        engine::Tweens::Kill(rect);
        engine::DoAnchorPos(*rect, engine::Vec2(kShopClosedX, kShopClosedY), kPanelSeconds);
    } else {
        Require(false, "shopPanelTrf");
    }
    PlayEffect(EffectClip::PanelClose);
}

void GameController::CloseShop() {
    SetActive(shopPanel, false);
}

void GameController::OpenDailyReward() {
    if (Require(bool(DailyRewardCanvas), "DailyRewardCanvas")) DailyRewardCanvas->SetActive(true);
}

void GameController::AchiveBtnOn() {
    if (!Require(bool(AchievePanel), "AchievePanel")) return;
    AchievePanel->SetActive(true);
    PlayEffect(EffectClip::PanelOpen);
    if (engine::Image* image = PanelImage(AchievePanel, "AchievePanel")) {
        engine::Tweens::Kill(image);
        engine::DoFade(*image, 1.f, kPanelSeconds);
    }
}

void GameController::AchieveBtnOff() {
    if (AchivementManager* achievements = AchivementManager::Instance.Get()) {
        // The count is cleared before the check so that it starts again from zero. This happens
        // ahead of the panel test below, so the badge is refreshed even when the panel is not set.
        achievements->notiNumber = 0;
        achievements->CheckActiveAchieve();
    } else {
        engine::Log::Error("GameController: no AchivementManager in service to recount the badge",
                           this);
    }
    if (!Require(bool(AchievePanel), "AchievePanel")) return;
    AchievePanel->SetActive(false);
    if (engine::Image* image = PanelImage(AchievePanel, "AchievePanel")) {
        engine::Tweens::Kill(image);
        image->SetAlpha(0.f);
    }
    PlayEffect(EffectClip::PanelClose);
}

void GameController::reloadScene() {
    engine::SceneManager::LoadScene(kHomeBuildIndex);
}

// Prizes and videos -----------------------------------------------------------

void GameController::OnClaimPrizeDailyRewards(int32_t day) {
    // The reward is looked up by the claimed day. A day without a record pays nothing and leaves
    // both the coins and the stored total as they were.
    const plugins::DailyRewardRecord* record = chroma::GameCalendar().GetReward(day);
    if (!record) {
        engine::Log::Error("GameController: the daily-reward calendar has no reward for day " +
                               std::to_string(day) + "; nothing paid",
                           this);
        return;
    }
    engine::Log::Info(record->unit + " " + std::to_string(record->reward));
    engine::Store& store = world().store();
    // kReward keeps a running total of daily rewards beside the coin balance. With 100 coins, a
    // total of 40 and a reward of 25, the balance becomes 125 and the total 65.
    const int paidSoFar = store.GetInt(stored_keys::kReward, 0);
    GameData::CoinData(SaturatingAdd(GameData::CoinData(), record->reward));
    ShowCoins();
    store.SetInt(stored_keys::kReward, SaturatingAdd(paidSoFar, record->reward));
    // Saves after both values are written, so the balance and the total reach the disk together.
    store.Save();
}

void GameController::WatchVideoBtn() {
    watchAdsBonus();
}

void GameController::watchAdsBonus() {
    engine::Ref<GameController> self(this);
    AdvertismentSynthetic::ShowVideoReward(
        DrawNetwork(),
        [self] {
            // Paying comes before the test of self: the balance belongs to the stored data, not to
            // this screen. Everything after the test only updates what is shown.
            GameData::CoinData(SaturatingAdd(GameData::CoinData(), kBonusCoins));
            GameController* controller = self.Get();
            if (!controller) return;
            controller->ShowCoins();
            CoinManager* coins = controller->coinManagerH.Get();
            engine::SceneObject* from = controller->watchVideoBtnPos.Get();
            // The coin flight needs both the manager and a starting point. If both are missing,
            // only coinManagerH is reported.
            if (coins && from)
                coins->AddCoins(from->transform().position(), kBonusFlightCoins);
            else
                controller->Require(false, coins ? "watchVideoBtnPos" : "coinManagerH");
        },
        [] { ShowNoVideoNotice(); });
}

// Unlike the bonus video, this one pays nothing itself: the reward is whatever onDone does, and it
// runs only while this controller lives. When no video can be shown the player gets the notice and
// onDone is not called.
void GameController::watchAdsShop(std::function<void()> onDone) {
    engine::Ref<GameController> self(this);
    AdvertismentSynthetic::ShowVideoReward(
        DrawNetwork(),
        [self, onDone = std::move(onDone)] {
            // The callback belongs to this home scene's buttons; once the scene
            // has gone there is nothing left for it to unlock on screen.
            if (!self) {
                engine::Log::Warning(
                    "GameController: the unlock video ended after its home scene had gone");
                return;
            }
            // Calling an empty std::function throws, so a caller may pass none.
            if (onDone) onDone();
            engine::Log::Info("get ball");
        },
        [] { ShowNoVideoNotice(); });
}

// Loading a play scene --------------------------------------------------------

void GameController::LoadPlayScene(const std::string& sceneIndex) {
    // The first request wins. A second tap while a scene loads must not start another load or
    // touch the progress already on screen.
    if (loading_) {
        engine::Log::Warning("GameController: scene '" + sceneIndex + "' asked for while '" +
                                 loading_->sceneName() + "' is loading; ignored",
                             this);
        return;
    }
    SetActive(loadingScreen, true);
    std::shared_ptr<engine::AsyncLoad> load = engine::SceneManager::LoadSceneAsync(sceneIndex);
    if (!load) {
        // The engine has said which name is unknown; give the home screen back.
        SetActive(loadingScreen, false);
        // A render shown before this may have left the bar starting at kRenderShare; the next
        // attempt has to start from 0 again.
        progressFrom_ = 0.f;
        return;
    }
    // Keep a copy before the next line moves load away; the guard at the top depends on it.
    loading_ = load;
    StartSequence(LoadSceneSequence(std::move(load)));
}

// The load is taken by value, so the coroutine owns a share of it and it stays valid across every
// wait. Progress is drawn once per frame until the load is done.
engine::Task GameController::LoadSceneSequence(std::shared_ptr<engine::AsyncLoad> load) {
    while (!load->isDone()) {
        ShowProgress(load->progress());
        co_await engine::NextFrame();
    }
}

void GameController::ShowRenderProgress(float progress) {
    SetActive(loadingScreen, true);
    // The start is set to 0 while drawing, since the render share is already part of the value
    // passed on, and to kRenderShare afterwards, so that the scene load continues where the render
    // stopped. If the share were 0.5, a half-finished render would pass 0.9 * 0.5 * 0.5 = 0.225,
    // which ShowProgress turns back into 0.25, or 25%.
    progressFrom_ = 0.f;
    // As a raw load value, so the one display path below draws it.
    ShowProgress(kReadyProgress * kRenderShare *
                 (std::isfinite(progress) ? std::clamp(progress, 0.f, 1.f) : 0.f));
    progressFrom_ = kRenderShare;
}

// Maps a raw load value onto the part of the bar from progressFrom_ to 1. With a start of 0.5, a
// raw 0.45 is half loaded and gives 0.5 + 0.5 * 0.5 = 0.75, shown as 75%. A value that is not
// finite counts as 0, because clamp lets NaN through and turning NaN into an int is undefined.
void GameController::ShowProgress(float rawProgress) {
    const float loaded =
        std::isfinite(rawProgress) ? std::clamp(rawProgress / kReadyProgress, 0.f, 1.f) : 0.f;
    const float progress = progressFrom_ + (1.f - progressFrom_) * loaded;
    // The picture, the slider and the text are each optional, and all of them take the same value,
    // so they cannot disagree.
    if (engine::Image* image = loadingImg.Get()) image->SetFillAmount(progress);
    if (engine::Slider* bar = slider.Get()) bar->SetValue(progress);
    // A load that stops a hair below 0.9 still reads 100%, never 99%.
    const int percent = std::clamp(int(std::floor(progress * 100.f + 1e-3f)), 0, 100);
    if (engine::Text* text = Percent.Get()) text->text = std::to_string(percent) + "%";
}
