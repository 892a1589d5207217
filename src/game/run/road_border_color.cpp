#include "game/run/road_border_color.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

void RoadBorderColor::OnCreate() {
    if (!Instance) Instance = this;
    Pick();
}

void RoadBorderColor::Pick() {
    colorRandom = PickFrom(listColor, "listColor");
    colorRandomSS = PickFrom(listColorSS, "listColorSS");
}

engine::Color32 RoadBorderColor::PickFrom(const std::vector<engine::Color32>& list,
                                          const char* field) {
    // The draw is made even for a short list, so that a designer's mistake here
    // does not shift every later random draw of the run.
    const int r = world().random().Range(0, kPickedFrom);
    if (list.empty()) {
        engine::Log::Error(
            std::string("RoadBorderColor: '") + field + "' is empty; the colour stays white",
            &gameObject());
        return {255, 255, 255, 255};
    }
    if (int(list.size()) < kPickedFrom) {
        engine::Log::Error(std::string("RoadBorderColor: '") + field + "' has " +
                               std::to_string(list.size()) +
                               " colours, needs at least 3; picking among those it has",
                           &gameObject());
        return list[size_t(r) % list.size()];
    }
    return list[size_t(r)];
}
