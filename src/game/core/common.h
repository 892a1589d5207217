// Common: logging and assertion helpers of the bus's namespace.
//
// Formats use numbered placeholders, "{0}", "{1}" ..., the same text on every
// platform. A format that does not match its arguments raises engine::Error
// naming the format, rather than logging something half-formed.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace engine {
class Object;
}

namespace Observer {

class Common {
  public:
    Common() = delete;

    static void Log(std::string_view message);
    template <class... Args>
    requires(sizeof...(Args) > 0) static void Log(std::string_view format, Args&&... args) {
        Log(Compose(format, std::forward<Args>(args)...));
    }

    static void LogWarning(std::string_view message, const engine::Object* context);
    template <class... Args>
    requires(sizeof...(Args) > 0) static void LogWarning(const engine::Object* context,
                                                         std::string_view format, Args&&... args) {
        LogWarning(Compose(format, std::forward<Args>(args)...), context);
    }

    // Warns when `condition` is false; says nothing when it holds.
    static void Warning(bool condition, std::string_view message);
    static void Warning(bool condition, std::string_view message, const engine::Object* context);
    template <class... Args>
    requires(sizeof...(Args) > 0) static void Warning(bool condition, const engine::Object* context,
                                                      std::string_view format, Args&&... args) {
        if (!condition) LogWarning(Compose(format, std::forward<Args>(args)...), context);
    }

    // Raises engine::Error when `condition` is false.
    static void Assert(bool condition);
    static void Assert(bool condition, std::string_view message);
    template <class... Args>
    requires(sizeof...(Args) > 0) static void Assert(bool condition, std::string_view format,
                                                     Args&&... args) {
        if (!condition) throw engine::Error(Compose(format, std::forward<Args>(args)...));
    }

    template <class... Args>
    static std::string Compose(std::string_view format, Args&&... args) {
        try {
            return fmt::format(fmt::runtime(format), std::forward<Args>(args)...);
        } catch (const fmt::format_error& e) {
            throw engine::Error("Bad format \"" + std::string(format) + "\": " + e.what());
        }
    }
};

}  // namespace Observer
