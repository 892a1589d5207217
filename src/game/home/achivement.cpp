// One achievement row. Its progress moves one way only:
//   in progress -> reached (stored ID = 1, claim interactable) -> claimed
//   (stored ID + "claimed" = 1, tick shown, claim holder hidden).
// A claimed row never runs the reached test again: its counter may have
// fallen (coins spent) and it must keep showing goal/goal with its tick.
#include "game/home/achivement.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/effect_clip.h"
#include "game/core/game_data.h"
#include "game/core/require_field.h"
#include "game/core/sound_manager.h"
#include "game/core/stored_keys.h"
#include "game/home/achivement_manager.h"
#include "game/home/game_controller.h"
#include "game/run/coin_manager.h"

namespace {

// The claim button's tint while its prize cannot be claimed yet.
constexpr engine::Color kUnclaimableTint{0.45f, 0.47f, 0.55f, 0.8f};

engine::Store& Saved() {
    return engine::World::Current().store();
}

}  // namespace

int32_t Achivement::CounterOf(AchiveType type) {
    switch (type) {
        case AchiveType::Score:
            return GameData::CoinData();
        case AchiveType::Replay:
            return GameData::ReplayTimes();
        case AchiveType::Revive:
            return GameData::ReviveTimes();
        case AchiveType::PlayTime:
            return GameData::PlaySongTimes();
        case AchiveType::GetAllStar:
            return GameData::AllStar();
        case AchiveType::BuyABall:
            return GameData::BuyOneBallData();
        case AchiveType::BuyARoad:
            return GameData::BuyOneRoadData();
    }
    return 0;
}

const char* Achivement::TypeName(AchiveType type) {
    switch (type) {
        case AchiveType::Score:
            return "Score";
        case AchiveType::Replay:
            return "Replay";
        case AchiveType::Revive:
            return "Revive";
        case AchiveType::PlayTime:
            return "PlayTime";
        case AchiveType::GetAllStar:
            return "GetAllStar";
        case AchiveType::BuyABall:
            return "BuyABall";
        case AchiveType::BuyARoad:
            return "BuyARoad";
    }
    return nullptr;
}

bool Achivement::Require(bool present, const char* field) const {
    if (present) return true;
    // The row's ID names it in the line: a panel has many rows of one kind.
    return ReportMissingField(*this, "Achivement '" + ID + "'", field,
                              "HomeParts::BuildAchievements");
}

bool Achivement::IsClaimed() const {
    return !ID.empty() && Saved().GetInt(stored_keys::AchievementClaimed(ID), 0) == 1;
}

bool Achivement::IsReached() const {
    return !ID.empty() && Saved().GetInt(ID, 0) == 1;
}

void Achivement::SetClaimInteractable(bool on) {
    engine::Button* button = claim.Get();
    if (!button) return;
    button->interactable = on;
    // A claim that cannot be pressed must not look like one that can.
    if (engine::Image* look = button->GetComponent<engine::Image>())
        look->SetColor(on ? engine::Color::White() : kUnclaimableTint);
}

void Achivement::WriteProgress() {
    if (engine::Text* text = progress.Get())
        text->text = std::to_string(current) + "/" + std::to_string(goal);
}

void Achivement::ShowClaimed() {
    if (engine::SceneObject* tick = Tick.Get()) tick->SetActive(true);
    if (engine::SceneObject* holder = claimHolder.Get()) holder->SetActive(false);
}

void Achivement::CheckReached() {
    if (ID.empty()) {
        // Without a key the row can neither remember nor pay anything.
        Require(false, "ID");
        return;
    }
    current = CounterOf(typeAchive);
    if (current >= goal) {
        Saved().SetInt(ID, 1);
        current = goal;
        SetClaimInteractable(true);
        unlocked = true;
    }
}

// Showing the row -------------------------------------------------------------

void Achivement::OnEnable() {
    WriteProgress();
    ShowRow();
}

void Achivement::OnFirstFrame() {
    ShowRow();
}

void Achivement::ShowRow() {
    if (engine::Text* text = bonusCoin.Get()) text->text = std::to_string(coinBonusAmount);
    if (engine::Text* text = DescriptionText.Get()) text->text = description;
    if (engine::SceneObject* tick = Tick.Get(); tick && tick->activeSelf()) {
        current = goal;
        return;
    }
    StartSequence(FinishShowing());
}

engine::Task Achivement::FinishShowing() {
    co_await engine::NextFrame();
    if (IsClaimed()) {
        current = goal;
        SetClaimInteractable(false);
        ShowClaimed();
    } else {
        CheckReached();
    }
    WriteProgress();
}

// Claiming --------------------------------------------------------------------

void Achivement::OnClaimClick() {
    // The button only answers while the prize waits; a tap that still gets
    // here for a claimed or unreached row must not pay twice or early.
    if (IsClaimed() || !(IsReached() || unlocked)) {
        engine::Log::Warning("Achivement '" + ID + "': nothing to claim", this);
        return;
    }
    Saved().SetInt(stored_keys::AchievementClaimed(ID), 1);

    GameData::CoinData(SaturatingAdd(GameData::CoinData(), coinBonusAmount));
    GameController* home = GameController::Instance.Get();
    if (home) home->ShowCoins();

    SetClaimInteractable(false);
    if (AchivementManager* manager = AchivementManager::Instance.Get()) manager->ClaimCounted();

    CoinManager* coins = home ? home->coinManagerH.Get() : nullptr;
    if (coins && Require(bool(coinStartPos), "coinStartPos"))
        coins->AddCoins(coinStartPos->transform().position(), kFlightCoins);
    else if (!coins)
        engine::Log::Error(
            "Achivement '" + ID + "': no home coin flight (GameController.coinManagerH)", this);

    if (SoundManager* sound = SoundManager::instance.Get())
        sound->PlaySound(effect_clip::Number(EffectClip::Star));

    CallLater(&Achivement::ShowTick, kTickDelay);
}

void Achivement::ShowTick() {
    ShowClaimed();
}
