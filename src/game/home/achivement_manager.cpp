// The badge counts the rows whose claim button is interactable at the end of
// a recount. Only the latest recount may count: closing the panel twice in a
// row, or closing it while the start-up recount still waits, would otherwise
// add every claimable prize once per recount.
#include "game/home/achivement_manager.h"

#include "engine/core/log.h"
#include "game/home/achivement.h"

void AchivementManager::OnCreate() {
    if (!Instance) Instance = this;
}

std::vector<engine::Ref<Achivement>> AchivementManager::Rows() {
    std::vector<engine::Ref<Achivement>> rows;
    rows.reserve(_achivementObj.size());
    bool missing = false;
    for (const auto& object : _achivementObj) {
        Achivement* row = object ? object->GetComponent<Achivement>() : nullptr;
        if (row)
            rows.emplace_back(row);
        else
            missing = true;
    }
    if (missing && !warnedRows_) {
        warnedRows_ = true;
        engine::Log::Error(
            "AchivementManager: an entry of '_achivementObj' is empty or has no Achivement; "
            "skipped",
            this);
    }
    return rows;
}

void AchivementManager::CheckActiveAchieve() {
    if (recount_ != 0) StopSequence(recount_);
    recount_ = StartSequence(CountActiveAchieve());
}

engine::Task AchivementManager::CountActiveAchieve() {
    const uint64_t generation = ++recountGeneration_;
    const auto superseded = [this, generation] { return generation != recountGeneration_; };

    for (const auto& ref : Rows()) {
        Achivement& row = *ref;
        if (row.IsClaimed()) {
            row.current = row.goal;
            row.SetClaimInteractable(false);
        } else {
            row.CheckReached();
        }
    }

    co_await engine::Seconds(kFirstPause);
    if (superseded()) co_return;

    for (const auto& ref : Rows()) {
        Achivement& row = *ref;
        if (row.IsClaimed()) {
            row.ShowClaimed();
        } else if (row.IsReached()) {
            // A goal once reached stays claimable, even with its counter
            // fallen again (coins spent).
            row.current = row.goal;
            row.SetClaimInteractable(true);
            row.unlocked = true;
        }
    }

    co_await engine::Seconds(kSecondPause);
    if (superseded()) co_return;

    for (const auto& ref : Rows()) {
        engine::Button* button = ref->claim.Get();
        if (!button || !button->interactable) continue;
        if (engine::SceneObject* badge = noti.Get()) badge->SetActive(true);
        ++notiNumber;
        ShowNotiNumber();
    }
}

void AchivementManager::ClaimCounted() {
    // Never below zero: a prize reached after the last recount was not
    // counted, and its claim must not leave the next count one short.
    notiNumber = notiNumber > 0 ? notiNumber - 1 : 0;
    if (notiNumber <= 0)
        if (engine::SceneObject* badge = noti.Get()) badge->SetActive(false);
    ShowNotiNumber();
}

void AchivementManager::ShowNotiNumber() {
    if (engine::Text* text = notiNumberText.Get()) text->text = std::to_string(notiNumber);
}
