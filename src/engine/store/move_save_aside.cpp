// Keeping an unusable save aside. Renames are used, never copies: they are atomic
// on one file system, cost nothing for a large file, and leave the bytes exactly as
// found. The companions are moved before the database because a -wal left beside
// the new, empty save would be replayed into it by SQLite.
#include "engine/store/move_save_aside.h"

#include <fmt/format.h>

#include <ctime>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() !=
           std::filesystem::file_type::not_found;
}

constexpr std::string_view kCompanions[] = {"-wal", "-shm"};

}  // namespace

std::filesystem::path MoveSaveAside(const std::filesystem::path& file, std::string_view reason) {
    std::filesystem::path base = WithSuffix(file, fmt::format(".{}-{}", reason, Timestamp()));
    std::filesystem::path aside = base;
    auto taken = [](const std::filesystem::path& candidate) {
        if (Exists(candidate)) return true;
        for (std::string_view companion : kCompanions)
            if (Exists(WithSuffix(candidate, companion))) return true;
        return false;
    };
    for (int n = 2; taken(aside); ++n) aside = WithSuffix(base, fmt::format("-{}", n));

    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> moved;
    std::error_code ec;
    auto move = [&](const std::filesystem::path& from, const std::filesystem::path& to) {
        std::filesystem::rename(from, to, ec);
        if (!ec) moved.emplace_back(from, to);
        return !ec;
    };
    bool ok = true;
    for (std::string_view companion : kCompanions) {
        std::filesystem::path from = WithSuffix(file, companion);
        if (Exists(from) && !move(from, WithSuffix(aside, companion))) {
            ok = false;
            break;
        }
    }
    if (ok) ok = move(file, aside);
    if (ok) return aside;

    std::string reasonText = ec.message();
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
        std::error_code ignored;
        std::filesystem::rename(it->second, it->first, ignored);
    }
    Log::Error(
        fmt::format("The save file '{}' cannot be read and could not be moved aside to "
                    "'{}' ({}); it is left as it is, and this session's progress stays in "
                    "memory and will not be saved",
                    file.string(), aside.string(), reasonText));
    return {};
}

}  // namespace engine
