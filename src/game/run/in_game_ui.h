// InGameUI: the play scene's overlay.
//
// It fades the scene in, waits for the first tap that starts the run, keeps the
// coin total and the run's score on screen, pops up short texts ("Miss!",
// speed texts), runs the continue countdown after the first wrong-colour hit,
// slides the win and lose panels in, and hands the continue back to the player.
// The star images the player lights and the two coin-flight animators live here
// so the player and the end screens find them in one place.
//
// It listens on the bus for the outcome and coin events and posts the start and
// continue events; the player calls ScoreCurrentUpdate and TextSpeedPop directly.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/task.h"
#include "engine/core/template.h"
#include "engine/math/vec.h"
#include "engine/ui/sprite.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
class UiAnimation;
}  // namespace engine

class CameraFollow;
class CoinManager;
class DragPlayer;
class GameManager;
class SoundManager;

class InGameUI : public engine::Behaviour {
  public:
    // The scene's HUD; the first one created stays.
    static inline engine::Ref<InGameUI> instance;

    static constexpr const char* kScoreTrigger = "scoreC";
    static constexpr const char* kMissText = "Miss!";
    static constexpr float kFadeInSeconds = 1.5f;
    static constexpr float kFirstTapHideDelay = 0.1f;
    static constexpr float kMusicFadeSeconds = 0.2f;
    static constexpr int kCountdownSeconds = 5;
    static constexpr float kCountdownEdgeWait = 0.1f;
    static constexpr float kNoThanksDelay = 3.f;
    static constexpr float kNoThanksFadeSeconds = 0.7f;
    static constexpr float kPanelSlideSeconds = 0.3f;
    // Pop-up texts are never given back: past this many on screen the pool
    // hands the oldest one out again, so a run of misses cannot pile them up.
    static constexpr int kPopTextCapacity = 5;
    static constexpr engine::Vec2 kPanelShown{0.f, 0.f};
    static constexpr engine::Vec2 kPanelParked{-1000.f, 1000.f};

    // Set by the designer -------------------------------------------------------
    // The hold-and-drag hint shown before the first tap.
    engine::Ref<engine::SceneObject> holdNDrag;
    // The stored coin total.
    engine::Ref<engine::Text> coinTxt;
    // The run's score; its object carries a UiAnimation with the trigger "scoreC".
    engine::Ref<engine::Text> scoreCurrent;
    // The pop-up text: an object with a Text.
    engine::TemplatePtr MissTxtPrefab;
    // Pop-up texts appear under it.
    engine::Ref<engine::SceneObject> MissTxtTrf;
    // Tap to start; its click calls FisrtTap.
    engine::Ref<engine::SceneObject> firstTapBtn;
    engine::Ref<engine::SceneObject> losePanel;
    engine::Ref<engine::SceneObject> winPanel;
    // Shown at anchored position (0, 0).
    engine::Ref<engine::RectTransform> losePanelTrf;
    engine::Ref<engine::RectTransform> winPanelTrf;
    // Full-screen cover faded out as the scene starts.
    engine::Ref<engine::Image> fadeIn;
    // Holds the continue button, whose click calls ContinueOnClick.
    engine::Ref<engine::SceneObject> countdownPanel;
    engine::Ref<engine::Text> countdownText;
    // Hidden until 3 s into the countdown.
    engine::Ref<engine::SceneObject> noThanks;
    engine::Ref<engine::Button> noThanksBtn;
    engine::Ref<engine::Text> noThanksBtnText;
    // Seconds left on the countdown.
    int countdownTime = kCountdownSeconds;
    // Picture of a won star.
    engine::Sprite starOn;
    // The three star images, in star order.
    std::vector<engine::Ref<engine::Image>> starOff;
    // Flies one coin for each star point the player reaches.
    engine::Ref<CoinManager> coinManager;
    // Where those star coins start.
    engine::Ref<engine::SceneObject> collectedCoinPos;
    // Used by the win and lose screens.
    engine::Ref<CoinManager> coinManager2;

    // Run-time -----------------------------------------------------------------
    engine::Ref<GameManager> gameManager;
    engine::Ref<SoundManager> soundManager;
    engine::Ref<CameraFollow> camFollow;
    engine::Ref<DragPlayer> dragPlayer;
    engine::Ref<engine::UiAnimation> scoreAnim;

    // Bound to the first-tap button.
    void FisrtTap();
    // Bound to the continue button.
    void ContinueOnClick();
    // The run's score after a scoring hit or coin.
    void ScoreCurrentUpdate();
    // Pops up a short text (a plane's speed text, "Cool!").
    void TextSpeedPop(const std::string& textInput);

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnFirstFrame() override;

  private:
    // Bus handlers.
    void WinGameP();
    void LoseGameP();
    void UpdateCoin();
    void CountdownContinue();
    void TextMissPop();

    void PopText(const std::string& text);
    // The colour's mark over a pop-up that names a colour ("Blue!"), in the
    // colour symbols' shapes: Red a bar, Blue a ring, Yellow a triangle.
    void ShowMark(engine::SceneObject& popped, std::string_view text);
    static constexpr const char* kMarkIcons[3] = {"markBar", "markRing", "markTriangle"};
    engine::Task HideFirstTapButton();
    engine::Task NoThanksTimer();
    engine::Task Countdown();

    // Says whether a designer field is set; an empty one is reported once by name.
    template <class T>
    bool Has(const engine::Ref<T>& field, const char* name);
    bool HasTemplate(const engine::TemplatePtr& field, const char* name);
    void ReportOnce(const char* field);
};
