// ReportMissingField's memory of what it already said (see require_field.h).
#include "game/core/require_field.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "engine/core/log.h"

// Keeps one process-wide set of owner id and field name pairs, and builds and logs the line only
// when the pair is new.
bool ReportMissingField(const engine::Object& owner, std::string_view component,
                        std::string_view field, std::string_view setBy) {
    static std::set<std::pair<uint64_t, std::string>, std::less<>> reported;
    std::pair<uint64_t, std::string> made(owner.InstanceId(), std::string(field));
    // The insert both tests and records; component and setBy are not part of the key.
    if (!reported.insert(std::move(made)).second) return false;
    std::string line = std::string(component) + ": field '" + std::string(field) + "' is not set";
    if (!setBy.empty()) line += " (set by " + std::string(setBy) + ")";
    engine::Log::Error(line, &owner);
    return false;
}
