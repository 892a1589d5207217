// The win screen. Everything the screen changes outside itself goes through
// the run manager (speed, counters, scene loads, the doubled-coin video), the
// saved values (best score, coins, replay count) and the sound manager's
// sources, so the next scene starts from what this one left in them.
//
// The doubled reward is worked out when the button is pressed and paid when
// the video has been watched, on the main thread in a later frame. If the
// screen has gone by then, the coins are still paid: the player watched for
// them.

#include "game/run/win_controller.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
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

void WinController::ReportOnce(const char* field) {
    ReportMissingField(*this, "WinController", field,
                       std::strchr(field, '.') ? "" : "RunTemplates::MakeHud");
}

void WinController::OnFirstFrame() {
    GameManager* manager = GameManager::instance.Get();
    if (!manager) ReportOnce("GameManager.instance");

    if (manager) {
        engine::Store& store = world().store();
        const stored_keys::IndexedKey key = stored_keys::HighScore(manager->LevelIndex);
        if (store.GetInt(key, 0) < manager->bonusCoin) {
            store.SetInt(key, manager->bonusCoin);
            engine::Log::Info(kHighScoreLog + std::to_string(store.GetInt(key, 0)));
        }
    }

    if (coinBonus && manager)
        coinBonus->text = std::to_string(manager->bonusCoin);
    else if (!coinBonus)
        ReportOnce("coinBonus");

    if (RunProgress* progress = RunProgress::instance.Get()) {
        progress->KeepBest();
        if (percentTxt) percentTxt->text = RunProgress::PercentText(progress->PercentReached());
        if (percentBar) percentBar->SetFillAmount(progress->Reached());
    }

    StartSequence(FlyCoin());
    CallLater(&WinController::StopMusic, kStopMusicDelay);

    if (SongName && manager)
        SongName->text = manager->songNameNArtist;
    else if (!SongName)
        ReportOnce("SongName");

    // Offered at the second end screen left since launch, won or lost.
    if (manager && manager->playTimeCount == kRatePlayTimeCount) StartSequence(RateSequence());

    if (SoundManager* sounds = SoundManager::instance.Get())
        sounds->PlaySound(kCelebrationSound);
    else
        ReportOnce("SoundManager.instance");
}

engine::Task WinController::FlyCoin() {
    co_await engine::Seconds(kCoinFlightDelay);
    // Only a show: the run's coins reached the balance one by one as they were won.
    FlyCoins();
    co_await engine::Seconds(kParticleDelay);
    if (ParticalUI)
        ParticalUI->SetActive(true);
    else
        ReportOnce("ParticalUI");
}

engine::Task WinController::RateSequence() {
    co_await engine::Seconds(kRateDelay);
    VariRivove::UI::FrameShow::ShowRatePopup({}, {});
}

void WinController::StopMusic() {
    if (SoundManager* sounds = SoundManager::instance.Get())
        sounds->StopMusic();
    else
        ReportOnce("SoundManager.instance");
}

void WinController::FlyCoins() {
    InGameUI* hud = InGameUI::instance.Get();
    CoinManager* flight = hud ? hud->coinManager2.Get() : nullptr;
    if (!flight) return ReportOnce("InGameUI.coinManager2");
    if (!coinPos) return ReportOnce("coinPos");
    flight->AddCoins(coinPos->transform().position(), kFlightCoins);
}

void WinController::Replay() {
    if (leaving_) return;
    GameManager* manager = GameManager::instance.Get();
    if (!manager) return ReportOnce("GameManager.instance");
    leaving_ = true;
    end_screen::ReplayAfterAd(*manager);
}

void WinController::BackHome() {
    if (leaving_) return;
    GameManager* manager = GameManager::instance.Get();
    if (!manager) return ReportOnce("GameManager.instance");
    leaving_ = true;

    end_screen::GoHome(*manager);
}

void WinController::GetCoinOnClick() {
    if (rewardPaid_ || leaving_) return;
    GameManager* manager = GameManager::instance.Get();
    if (!manager) return ReportOnce("GameManager.instance");
    end_screen::OfferDoubledCoins(*manager, *this, &WinController::PayDoubledReward);
}

void WinController::PayDoubledReward(int reward) {
    if (rewardPaid_) return;
    rewardPaid_ = true;

    // With the run's own coins, already paid, the run has brought three times them.
    end_screen::PayIntoBalance(reward);
    if (coinBonus)
        coinBonus->text = std::to_string(reward);
    else
        ReportOnce("coinBonus");
    FlyCoins();
    Observer::EventDispatcherExtension::PostEvent(*this, Observer::EventID::UpdateCoin);
    if (x2Btn)
        x2Btn->interactable = false;
    else
        ReportOnce("x2Btn");
    if (flashy)
        flashy->SetActive(false);
    else
        ReportOnce("flashy");
}
