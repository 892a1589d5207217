// The values the store keeps, and the shape of one frame's changes as a back end
// receives them. Shared by the store and its back ends only.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace engine {

// A stored value. The variant's index is the value's type: a Get of another type
// reads as absent and returns the caller's default.
using StoreValue = std::variant<int, float, std::string>;

// One row of a save, as read when the store opens.
struct StoreRow {
    std::string key;
    StoreValue value;
};

// One changed key of a frame. `value` points into the store's own map and stays
// valid for the duration of the commit call; null means the key was deleted.
struct StoreChange {
    std::string_view key;
    const StoreValue* value = nullptr;
};

}  // namespace engine
