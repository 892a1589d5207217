/*
 * Keeps the key-value area in an in-memory map, with a countdown that can make writes start to
 * fail.
 */
#include "engine/store/storage_area.h"

namespace engine {

std::optional<std::string> MemoryStorageArea::Get(const std::string& key) const {
    auto it = items.find(key);
    if (it == items.end()) return std::nullopt;
    return it->second;
}

bool MemoryStorageArea::Set(const std::string& key, const std::string& value) {
    // At 0 the write is refused and any old value stays; a negative count passes both tests
    // unchanged, so it never runs out.
    if (setsBeforeFull == 0) return false;
    if (setsBeforeFull > 0) --setsBeforeFull;
    items[key] = value;
    return true;
}

void MemoryStorageArea::Remove(const std::string& key) {
    items.erase(key);
}

std::vector<std::string> MemoryStorageArea::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(items.size());
    for (const auto& [key, value] : items) keys.push_back(key);
    return keys;
}

}  // namespace engine
