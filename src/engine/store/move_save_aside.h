// Moves an unusable save out of the way without losing a byte of it.
#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// Renames `file`, and its -wal and -shm files when present, to
// "<file>.<reason>-<yyyymmdd-hhmmss>" (plus "-2", "-3"… when that name is taken;
// nothing is ever overwritten). The companions keep their suffix after the new
// name, so the set still opens as one database. Returns the new path of `file`;
// on failure logs an error and returns empty, with every file back where it was.
std::filesystem::path MoveSaveAside(const std::filesystem::path& file, std::string_view reason);

}  // namespace engine
