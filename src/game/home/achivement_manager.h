// AchivementManager: the achievements of the home scene as a whole. It keeps
// the badge on the achievements button, which counts the prizes waiting to be
// claimed, and rebuilds that count with a recount of every row.
//
// Keep it off the achievements panel's own object tree: the panel is hidden
// as its recount starts, and hiding would stop the recount.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/task.h"
#include "engine/ui/text.h"

class Achivement;

class AchivementManager : public engine::Behaviour {
  public:
    static inline engine::Ref<AchivementManager> Instance;

    engine::Ref<engine::SceneObject> noti;
    engine::Ref<engine::Text> notiNumberText;
    int32_t notiNumber = 0;
    std::vector<engine::Ref<engine::SceneObject>> _achivementObj;

    static constexpr float kFirstPause = 0.1f;
    static constexpr float kSecondPause = 0.2f;

    // Starts the recount. A recount still running is stopped first, so two
    // recounts never both add to the badge.
    void CheckActiveAchieve();
    // The recount itself, for a sequence that wants to await it. Only the
    // latest recount started goes on to count; an earlier one still waiting
    // ends at its next step.
    engine::Task CountActiveAchieve();

    // After a claim: one prize fewer on the badge.
    void ClaimCounted();
    void ShowNotiNumber();

  protected:
    void OnCreate() override;

  private:
    // The rows' components, in list order; a row without one is logged once.
    std::vector<engine::Ref<Achivement>> Rows();

    uint64_t recount_ = 0;
    uint64_t recountGeneration_ = 0;
    bool warnedRows_ = false;
};
