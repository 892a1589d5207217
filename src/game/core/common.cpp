/*
 * Hands plain messages to the engine log and turns a false condition into a warning or a thrown
 * engine::Error; the header's formatting overloads of Log and LogWarning end here too.
 */
#include "game/core/common.h"

namespace Observer {

void Common::Log(std::string_view message) {
    engine::Log::Info(message);
}

void Common::LogWarning(std::string_view message, const engine::Object* context) {
    engine::Log::Warning(message, context);
}

void Common::Warning(bool condition, std::string_view message) {
    if (!condition) engine::Log::Warning(message);
}

void Common::Warning(bool condition, std::string_view message, const engine::Object* context) {
    if (!condition) engine::Log::Warning(message, context);
}

void Common::Assert(bool condition) {
    if (!condition) throw engine::Error("");
}

void Common::Assert(bool condition, std::string_view message) {
    // Copies the text, as a view may not outlive the throw.
    if (!condition) throw engine::Error(std::string(message));
}

}  // namespace Observer
