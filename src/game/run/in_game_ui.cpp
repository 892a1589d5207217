// The HUD is built on the bus: it listens for the run's outcome and coin events
// and posts the start and continue events, so the player, the camera and the
// HUD never wait on each other's first frames. The countdown and the no-thanks
// timer are sequences of the HUD itself, so a continue can stop both with one
// call before they reach the lose panel.
#include "game/run/in_game_ui.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/pool/object_pool.h"
#include "engine/render/particle_system.h"
#include "engine/tween/audio_tweens.h"
#include "engine/tween/ui_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_animation.h"
#include "game/core/colour_names.h"
#include "game/core/event_dispatcher.h"
#include "game/core/event_dispatcher_extension.h"
#include "game/core/game_data.h"
#include "game/core/require_field.h"
#include "game/core/sound_manager.h"
#include "game/run/camera_follow.h"
#include "game/run/color_symbols.h"
#include "game/run/drag_player.h"
#include "game/run/game_manager.h"
#include "game/run/simple_cam_follow.h"

using Observer::Callback;
using Observer::EventDispatcher;
using Observer::EventDispatcherExtension;
using Observer::EventID;

namespace {
void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

template <class T>
bool InGameUI::Has(const engine::Ref<T>& field, const char* name) {
    if (field) return true;
    ReportOnce(name);
    return false;
}

bool InGameUI::HasTemplate(const engine::TemplatePtr& field, const char* name) {
    if (field) return true;
    ReportOnce(name);
    return false;
}

void InGameUI::ReportOnce(const char* field) {
    ReportMissingField(*this, "InGameUI", field,
                       std::strchr(field, '.') ? "" : "RunTemplates::MakeHud");
}

void InGameUI::OnCreate() {
    if (!instance) instance = this;
    gameManager = GameManager::instance;
    soundManager = SoundManager::instance;
}

void InGameUI::OnEnable() {
    // Registered on every activation, but never twice: a HUD switched off and
    // on again would otherwise pop every "Miss!" twice and run two countdowns.
    const std::pair<EventID, Callback> handlers[] = {
        {EventID::WinGame, Callback::Bind(this, &InGameUI::WinGameP)},
        {EventID::LoseGame, Callback::Bind(this, &InGameUI::LoseGameP)},
        {EventID::UpdateCoin, Callback::Bind(this, &InGameUI::UpdateCoin)},
        {EventID::CountDown, Callback::Bind(this, &InGameUI::CountdownContinue)},
        {EventID::TextMiss, Callback::Bind(this, &InGameUI::TextMissPop)},
    };
    for (const auto& [id, callback] : handlers) {
        EventDispatcher::Instance().RemoveListener(id, callback);
        EventDispatcherExtension::RegisterListener(*this, id, callback);
    }
}

void InGameUI::OnFirstFrame() {
    // The run manager is made before the scene; a scene built out of order
    // still finds it here.
    if (!gameManager) gameManager = GameManager::instance;
    if (!soundManager) soundManager = SoundManager::instance;
    if (Has(scoreCurrent, "scoreCurrent"))
        scoreAnim = scoreCurrent->gameObject().GetComponent<engine::UiAnimation>();

    if (Has(gameManager, "gameManager")) GameData::SpeedBallSave(gameManager->speed);

    if (Has(coinTxt, "coinTxt")) coinTxt->text = std::to_string(GameData::CoinData());

    if (Has(fadeIn, "fadeIn")) {
        engine::Ref<engine::Image> cover = fadeIn;
        engine::DoFade(*fadeIn, 0.f, kFadeInSeconds).OnComplete([cover] {
            if (cover) cover->gameObject().SetActive(false);
        });
    }

    if (MissTxtPrefab) {
        engine::ObjectPool& pool = world().Service<engine::ObjectPool>();
        pool.SetCapacity(MissTxtPrefab, kPopTextCapacity);
        // Made now, so that the first pop-ups of a run do not build copies mid-run.
        pool.Prewarm(MissTxtPrefab, kPopTextCapacity);
        if (MissTxtTrf) MissTxtTrf->ReserveChildren(kPopTextCapacity);
    }

    camFollow = CameraFollow::instance;
    dragPlayer = DragPlayer::instance;
}

void InGameUI::FisrtTap() {
    // A tap that beats our first frame still finds its neighbours.
    if (!camFollow) camFollow = CameraFollow::instance;
    if (!dragPlayer) dragPlayer = DragPlayer::instance;

    if (Has(camFollow, "camFollow")) {
        camFollow->followPlayer = true;
        if (camFollow->simpCamFollow)
            camFollow->simpCamFollow->SetEnabled(true);
        else
            ReportOnce("camFollow.simpCamFollow");
    }
    Show(holdNDrag, false);
    EventDispatcherExtension::PostEvent(*this, EventID::OnStartGame);
    StartSequence(HideFirstTapButton());

    if (Has(dragPlayer, "dragPlayer")) {
        if (dragPlayer->particalRespawn)
            dragPlayer->particalRespawn->gameObject().SetActive(false);
        else
            ReportOnce("dragPlayer.particalRespawn");
    }

    if (!soundManager) soundManager = SoundManager::instance;
    if (Has(soundManager, "soundManager")) {
        if (engine::AudioSource* music = soundManager->music.Get()) {
            music->Play();
            engine::DoFade(*music, float(GameData::MusicData()), kMusicFadeSeconds);
        } else {
            ReportOnce("soundManager.music");
        }
    }
}

engine::Task InGameUI::HideFirstTapButton() {
    co_await engine::Seconds(kFirstTapHideDelay);
    Show(firstTapBtn, false);
}

void InGameUI::ScoreCurrentUpdate() {
    if (!gameManager) gameManager = GameManager::instance;
    if (!Has(gameManager, "gameManager") || !Has(scoreCurrent, "scoreCurrent")) return;
    scoreCurrent->text = std::to_string(gameManager->bonusCoin);
    if (!scoreAnim) scoreAnim = scoreCurrent->gameObject().GetComponent<engine::UiAnimation>();
    if (scoreAnim)
        scoreAnim->SetTrigger(kScoreTrigger);
    else
        ReportOnce("scoreAnim");
}

void InGameUI::UpdateCoin() {
    if (Has(coinTxt, "coinTxt")) coinTxt->text = std::to_string(GameData::CoinData());
}

void InGameUI::TextMissPop() {
    PopText(kMissText);
}

void InGameUI::TextSpeedPop(const std::string& textInput) {
    PopText(textInput);
}

void InGameUI::PopText(const std::string& text) {
    if (!HasTemplate(MissTxtPrefab, "MissTxtPrefab") || !Has(MissTxtTrf, "MissTxtTrf")) return;
    // The pool places by local values under the parent, so the anchor's own
    // local position lands the text that far again from the anchor.
    engine::SceneObject& popped = world().Service<engine::ObjectPool>().Take(
        MissTxtPrefab, MissTxtTrf->transform().localPosition(), engine::Quat(1.f, 0.f, 0.f, 0.f),
        MissTxtTrf.Get());
    engine::Text* label = popped.GetComponent<engine::Text>();
    if (!label) label = popped.GetComponentInChildren<engine::Text>(true);
    if (label)
        label->text = text;
    else
        ReportOnce("MissTxtPrefab's Text");
    ShowMark(popped, text);
}

void InGameUI::ShowMark(engine::SceneObject& popped, std::string_view text) {
    // A pooled copy keeps its last mark: set it, or hide it, every time.
    engine::Image* mark = popped.GetComponentInChildren<engine::Image>(true);
    if (!mark) return;
    const int colour = colour_names::IndexOfPopText(text);
    const bool show = colour >= 0 && ColorSymbols::On(world().store());
    if (show) mark->sprite.iconName = kMarkIcons[colour];
    mark->gameObject().SetActive(show);
}

void InGameUI::CountdownContinue() {
    Show(countdownPanel, true);
    StartSequence(NoThanksTimer());
    StartSequence(Countdown());
}

engine::Task InGameUI::NoThanksTimer() {
    co_await engine::Seconds(kNoThanksDelay);
    Show(noThanks, true);
    if (Has(noThanksBtnText, "noThanksBtnText"))
        engine::DoFade(*noThanksBtnText, 1.f, kNoThanksFadeSeconds);
    if (Has(noThanksBtn, "noThanksBtn")) {
        engine::Ref<InGameUI> self(this);
        noThanksBtn->onClick.AddListener([self] {
            if (self) self->LoseGameP();
        });
    }
}

engine::Task InGameUI::Countdown() {
    countdownTime = kCountdownSeconds;
    co_await engine::Seconds(kCountdownEdgeWait);
    while (countdownTime > 0) {
        if (Has(countdownText, "countdownText"))
            countdownText->text = std::to_string(countdownTime);
        co_await engine::Seconds(1.f);
        --countdownTime;
    }
    co_await engine::Seconds(kCountdownEdgeWait);
    Show(countdownPanel, false);
    LoseGameP();
}

void InGameUI::LoseGameP() {
    if (Has(losePanel, "losePanel")) losePanel->SetActive(true);
    Show(countdownPanel, false);
    if (Has(losePanelTrf, "losePanelTrf"))
        engine::DoAnchorPos(*losePanelTrf, kPanelShown, kPanelSlideSeconds);
    if (!gameManager) gameManager = GameManager::instance;
    if (Has(gameManager, "gameManager")) gameManager->showRate = true;
}

void InGameUI::WinGameP() {
    if (Has(winPanel, "winPanel")) winPanel->SetActive(true);
    if (Has(winPanelTrf, "winPanelTrf"))
        engine::DoAnchorPos(*winPanelTrf, kPanelShown, kPanelSlideSeconds);
}

void InGameUI::ContinueOnClick() {
    StopAllSequences();
    EventDispatcherExtension::PostEvent(*this, EventID::ContinueCheckPoint);
    EventDispatcherExtension::PostEvent(*this, EventID::ResetPosAfterRevive);
    Show(holdNDrag, true);
    Show(firstTapBtn, true);
    Show(losePanel, false);
    if (Has(losePanelTrf, "losePanelTrf"))
        engine::DoAnchorPos(*losePanelTrf, kPanelParked, kPanelSlideSeconds);
    Show(countdownPanel, false);
    GameData::ReviveTimes(SaturatingAdd(GameData::ReviveTimes(), 1));
}
