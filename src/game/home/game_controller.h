// GameController: the home screen. It shows the coin total, opens and closes
// the settings, shop, achievements and daily-reward panels, pays the daily
// calendar's prizes and the bonus video, offers the unlock video to the song
// list and the shop, and loads a song's play scene behind the loading screen.
//
// One per home scene; the other home components reach it through Instance.
// Every designer field may be empty: what needs it logs one error naming the
// field and goes on without it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/core/task.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/effect_clip.h"

class AchivementManager;
class CoinManager;
class GameManager;
class SoundManager;

class GameController : public engine::Behaviour {
  public:
    static inline engine::Ref<GameController> Instance;

    engine::Ref<SoundManager> soundManager;
    engine::Ref<GameManager> gameManager;
    engine::Ref<AchivementManager> achivementManager;
    engine::Ref<engine::SceneObject> bigDisk;
    engine::Ref<engine::SceneObject> settingPanel;
    engine::Ref<engine::SceneObject> shopPanel;
    engine::Ref<engine::SceneObject> AchievePanel;
    engine::Ref<engine::SceneObject> watchVideoBtnPos;
    engine::Ref<engine::RectTransform> shopPanelTrf;
    engine::Ref<engine::AudioSource> backGroundMusic;
    engine::Ref<engine::SceneObject> loadingScreen;
    engine::Ref<engine::Image> loadingImg;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> Percent;
    engine::Ref<engine::Text> totalCoinTxt;
    engine::Ref<engine::SceneObject> DailyRewardCanvas;
    engine::Ref<CoinManager> coinManagerH;
    engine::Ref<engine::Image> fadeIn;

    static constexpr const char* kNoVideoText = "Something is error. Please check it later.";
    static constexpr int kBonusCoins = 50;
    static constexpr int kBonusFlightCoins = 7;
    static constexpr float kPanelSeconds = 0.3f;
    static constexpr float kCloseShopDelay = 0.2f;
    static constexpr float kShopOpenX = 0.f;
    static constexpr float kShopClosedX = -1958.f;
    static constexpr float kShopClosedY = 1958.f;

    // Home screen controls.
    void OnSetttingBtnClick();
    void OnCloseSetting();
    void OnShopBtnClick();
    void OnCloseShop();
    void OpenDailyReward();
    void AchiveBtnOn();
    void AchieveBtnOff();
    void WatchVideoBtn();
    void watchAdsBonus();
    void reloadScene();

    // For the song list and the shop: runs `onDone` once the unlock video has
    // been watched to the end; shows the no-video notice when none is ready.
    void watchAdsShop(std::function<void()> onDone);
    // Loads the play scene named `sceneIndex` behind the loading screen and
    // returns at once. A second call while a load runs is ignored.
    void LoadPlayScene(const std::string& sceneIndex);
    // The daily-reward calendar's prize: pays the reward of `day`.
    void OnClaimPrizeDailyRewards(int32_t day);

    // Writes the stored coin count into totalCoinTxt.
    void ShowCoins();
    // Whether a play scene is being loaded.
    bool isLoading() const { return loading_ != nullptr; }
    // Shows the loading screen with a song's render `progress` (0..1) done:
    // the render fills the first kRenderShare of the bar and the scene load
    // that follows it the rest.
    void ShowRenderProgress(float progress);
    static constexpr float kRenderShare = 0.6f;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

  private:
    void CloseShop();
    engine::Task LoadSceneSequence(std::shared_ptr<engine::AsyncLoad> load);
    void ShowProgress(float rawProgress);
    void PlayEffect(EffectClip clip);
    // The image of a panel whose transparency is animated; logs when absent.
    engine::Image* PanelImage(const engine::Ref<engine::SceneObject>& panel, const char* field);
    bool Require(bool present, const char* field) const;

    int prizeListener_ = 0;
    std::shared_ptr<engine::AsyncLoad> loading_;
    // Where the scene load's part of the bar starts: past a render, or 0.
    float progressFrom_ = 0.f;
};
