// RoadBorderColor: picks, once per play scene, the border colour that every
// road piece wears and the side colour that every ship wears.
//
// The pick is made when the picker is created, so that it stands before the
// first frame of any road piece or ship of the scene (creation hooks of a
// loaded scene all run before its first-frame hooks).
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"
#include "engine/math/color.h"

class RoadBorderColor : public engine::Behaviour {
  public:
    // Only the first three candidates can be picked.
    static constexpr int kPickedFrom = 3;

    // The scene's picker: the first one created stays.
    static inline engine::Ref<RoadBorderColor> Instance;

    // Candidate border colours; at least three.
    std::vector<engine::Color32> listColor;
    // Candidate ship side colours; at least three.
    std::vector<engine::Color32> listColorSS;
    // White until the pick (and when a list is empty).
    engine::Color32 colorRandom{255, 255, 255, 255};
    engine::Color32 colorRandomSS{255, 255, 255, 255};

  protected:
    void OnCreate() override;

  private:
    void Pick();
    engine::Color32 PickFrom(const std::vector<engine::Color32>& list, const char* field);
};
