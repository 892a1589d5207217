// The stored keys' lookup: a key is a table entry itself, or an indexed
// prefix followed by digits only.
#include "game/core/stored_keys.h"

namespace stored_keys {

const Entry* Find(std::string_view key) {
    for (const Entry& e : kTable) {
        if (!e.indexed) {
            if (key == e.key) return &e;
            continue;
        }
        // "ball" and "ballcolor" share a start: only digits may follow a prefix.
        if (key.size() > e.key.size() && key.starts_with(e.key) &&
            key.find_first_not_of("0123456789", e.key.size()) == std::string_view::npos)
            return &e;
    }
    return nullptr;
}

}  // namespace stored_keys
