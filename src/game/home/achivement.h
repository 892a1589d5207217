// Achivement: one row of the achievements panel. It follows one of the
// player's counters towards a goal; once reached the goal stays reached (its
// ID is stored as 1) and the prize can be claimed, once, with a coin flight
// into the coin total.
//
// Every designer field may be empty: the row then logs one error naming the
// field and goes on without it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/task.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

class Achivement : public engine::Behaviour {
  public:
    // The counter a row follows.
    enum class AchiveType : int32_t {
        Score = 0,
        Replay = 1,
        Revive = 2,
        PlayTime = 3,
        GetAllStar = 4,
        BuyABall = 5,
        BuyARoad = 6,
    };

    engine::Ref<engine::Text> DescriptionText;
    engine::Ref<engine::Text> progress;
    engine::Ref<engine::Text> bonusCoin;
    engine::Ref<engine::Button> claim;
    engine::Ref<engine::SceneObject> Tick;
    engine::Ref<engine::SceneObject> claimHolder;
    AchiveType typeAchive = AchiveType::Score;
    engine::Ref<engine::SceneObject> coinStartPos;
    int32_t coinBonusAmount = 0;
    std::string description;
    std::string ID;
    int32_t current = 0;
    int32_t goal = 0;
    bool unlocked = false;

    static constexpr int kFlightCoins = 10;
    static constexpr float kTickDelay = 0.1f;

    // Bound to the claim button.
    void OnClaimClick();

    // The counter of `type` as the player data holds it now.
    static int32_t CounterOf(AchiveType type);
    // "Score", "Replay" ...; nullptr for a value outside the enumeration.
    static const char* TypeName(AchiveType type);

    // Shared with the manager's recount ---------------------------------------
    // For a row not yet claimed: follows the counter and, once it reaches the
    // goal, stores the row as reached and makes its prize claimable.
    void CheckReached();
    // The stored flags of this row.
    bool IsClaimed() const;
    bool IsReached() const;
    // Shows the claimed look: tick on, claim holder off.
    void ShowClaimed();
    void SetClaimInteractable(bool on);
    void WriteProgress();

  protected:
    void OnEnable() override;
    void OnFirstFrame() override;

  private:
    void ShowRow();
    engine::Task FinishShowing();
    void ShowTick();
    bool Require(bool present, const char* field) const;
};
