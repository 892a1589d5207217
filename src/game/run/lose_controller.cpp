// The lose screen. Like the win screen it changes the world outside itself only
// through the run manager, the saved values and the sound manager's sources.
//
// Showing the panel again in the same scene repeats only what a player would
// miss: the coin text, the particle effect and the best-score check. The
// music fade and the rate popup belong to the first showing.
//
// The doubled reward is worked out when the button is pressed and paid when
// the video has been watched, on the main thread in a later frame. If the
// screen has gone by then, the coins are still paid: the player watched for
// them.

#include "game/run/lose_controller.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/tween/audio_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/event_dispatcher_extension.h"
#include "game/core/game_data.h"
#include "game/core/require_field.h"
#include "game/core/sound_manager.h"
#include "game/run/coin_manager.h"
#include "game/run/end_screen_actions.h"
#include "game/run/game_manager.h"
#include "game/run/in_game_ui.h"
#include "game/run/run_progress.h"
#include "game/ui/frame_show.h"

void LoseController::ReportOnce(const char* field) {
    ReportMissingField(*this, "LoseController", field,
                       std::strchr(field, '.') ? "" : "RunTemplates::MakeHud");
}

void LoseController::OnEnable() {
    ShowRunCoins();
    ShowProgress();
    // A run that went on after the panel was first shown may have ended higher.
    if (shownBefore_) KeepBestScore();
    StartSequence(Bats());
}

void LoseController::OnDisable() {
    if (ParticleUI) ParticleUI->SetActive(false);
}

void LoseController::OnFirstFrame() {
    shownBefore_ = true;
    GameManager* manager = GameManager::instance.Get();
    if (!manager) ReportOnce("GameManager.instance");

    KeepBestScore();
    ShowRunCoins();

    SoundManager* sounds = SoundManager::instance.Get();
    if (!sounds) ReportOnce("SoundManager.instance");
    if (sounds && sounds->music)
        musicFade_ = engine::DoFade(*sounds->music, 0.f, kMusicFadeSeconds);

    if (SongName && manager)
        SongName->text = manager->songNameNArtist;
    else if (!SongName)
        ReportOnce("SongName");

    CallLater(&LoseController::StopMusic, kStopMusicDelay);
    StartSequence(RateSequence());
}

void LoseController::KeepBestScore() {
    GameManager* manager = GameManager::instance.Get();
    if (!manager) return;
    engine::Store& store = world().store();
    const stored_keys::IndexedKey key = stored_keys::HighScore(manager->LevelIndex);
    if (store.GetInt(key, 0) < manager->bonusCoin) store.SetInt(key, manager->bonusCoin);
}

// Kept at every showing: a run that went on after a continue may have come farther.
void LoseController::ShowProgress() {
    RunProgress* progress = RunProgress::instance.Get();
    if (!progress) return;
    progress->KeepBest();
    if (percentTxt) percentTxt->text = RunProgress::PercentText(progress->PercentReached());
    if (percentBar) percentBar->SetFillAmount(progress->Reached());
}

void LoseController::ShowRunCoins() {
    if (!coinBonus) return ReportOnce("coinBonus");
    if (GameManager* manager = GameManager::instance.Get())
        coinBonus->text = std::to_string(manager->bonusCoin);
}

engine::Task LoseController::Bats() {
    co_await engine::Seconds(kParticleDelay);
    if (ParticleUI)
        ParticleUI->SetActive(true);
    else
        ReportOnce("ParticleUI");
}

engine::Task LoseController::RateSequence() {
    co_await engine::Seconds(kRateDelay);
    // Read now, not at the showing: the flag may change during the wait.
    GameManager* manager = GameManager::instance.Get();
    if (manager && manager->playTimeCount == kRatePlayTimeCount && manager->showRate)
        VariRivove::UI::FrameShow::ShowRatePopup({}, {});
}

void LoseController::StopMusic() {
    if (SoundManager* sounds = SoundManager::instance.Get())
        sounds->StopMusic();
    else
        ReportOnce("SoundManager.instance");
}

void LoseController::Replay() {
    if (leaving_) return;
    GameManager* manager = GameManager::instance.Get();
    if (!manager) return ReportOnce("GameManager.instance");
    leaving_ = true;
    // The music fade must not undo the volume the replay puts back.
    musicFade_.Kill();
    end_screen::ReplayAfterAd(*manager);
}

void LoseController::BackHome() {
    if (leaving_) return;
    GameManager* manager = GameManager::instance.Get();
    if (!manager) return ReportOnce("GameManager.instance");
    leaving_ = true;

    engine::Ref<GameManager> keep(manager);
    manager->ShowAdsFull([keep] {
        if (GameManager* m = keep.Get()) end_screen::GoHome(*m);
    });
}

void LoseController::GetX2CoinOnClick() {
    if (rewardPaid_ || leaving_) return;
    GameManager* manager = GameManager::instance.Get();
    if (!manager) return ReportOnce("GameManager.instance");
    end_screen::OfferDoubledCoins(*manager, *this, &LoseController::PayDoubledReward);
}

void LoseController::PayDoubledReward(int reward) {
    if (rewardPaid_) return;
    rewardPaid_ = true;

    // With the run's own coins, already paid, the run has brought three times them.
    end_screen::PayIntoBalance(reward);
    if (coinBonus)
        coinBonus->text = std::to_string(reward);
    else
        ReportOnce("coinBonus");
    Observer::EventDispatcherExtension::PostEvent(*this, Observer::EventID::UpdateCoin);

    InGameUI* hud = InGameUI::instance.Get();
    CoinManager* flight = hud ? hud->coinManager2.Get() : nullptr;
    if (!flight)
        ReportOnce("InGameUI.coinManager2");
    else if (!btnX2)
        ReportOnce("btnX2");
    else
        flight->AddCoins(btnX2->transform().position(), kFlightCoins);

    if (x2Btn)
        x2Btn->interactable = false;
    else
        ReportOnce("x2Btn");
    if (flashy)
        flashy->SetActive(false);
    else
        ReportOnce("flashy");
}
