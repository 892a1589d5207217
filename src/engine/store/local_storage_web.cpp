// The page's localStorage behind StorageArea. Every call is synchronous, so a
// value set is in the browser's storage before the frame goes on; the browser
// keeps it over a reload, a closed tab and a page sent to the background.
#include <emscripten.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/store/storage_area.h"

namespace engine {
namespace {

// clang-format off
EM_JS(int, JsStorageUsable, (), {
    try {
        return typeof localStorage !== "undefined" && localStorage !== null ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// A copy of the value in the module's memory (freed by the caller), or null.
// clang-format off
EM_JS(char*, JsStorageGet, (const char* key), {
    let value = null;
    try {
        value = localStorage.getItem(UTF8ToString(key));
    } catch (e) {
        return 0;
    }
    if (value === null) return 0;
    const size = lengthBytesUTF8(value) + 1;
    const text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
});
// clang-format on

// clang-format off
EM_JS(int, JsStorageSet, (const char* key, const char* value), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(void, JsStorageRemove, (const char* key), {
    try {
        localStorage.removeItem(UTF8ToString(key));
    } catch (e) {
    }
});
// clang-format on

// clang-format off
EM_JS(int, JsStorageLength, (), {
    try {
        return localStorage.length;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(char*, JsStorageKey, (int index), {
    const key = localStorage.key(index);
    if (key === null) return 0;
    const size = lengthBytesUTF8(key) + 1;
    const text = _malloc(size);
    stringToUTF8(key, text, size);
    return text;
});
// clang-format on

std::optional<std::string> Take(char* text) {
    if (!text) return std::nullopt;
    std::string value(text);
    std::free(text);
    return value;
}

class LocalStorage final : public StorageArea {
  public:
    std::optional<std::string> Get(const std::string& key) const override {
        return Take(JsStorageGet(key.c_str()));
    }
    bool Set(const std::string& key, const std::string& value) override {
        return JsStorageSet(key.c_str(), value.c_str()) != 0;
    }
    void Remove(const std::string& key) override { JsStorageRemove(key.c_str()); }
    std::vector<std::string> Keys() const override {
        std::vector<std::string> keys;
        const int n = JsStorageLength();
        for (int i = 0; i < n; ++i)
            if (auto key = Take(JsStorageKey(i))) keys.push_back(std::move(*key));
        return keys;
    }
};

}  // namespace

std::unique_ptr<StorageArea> LocalStorageArea() {
    if (!JsStorageUsable()) {
        Log::Error(
            "Saved data: this browser gives the page no localStorage; progress lasts this visit "
            "only");
        return nullptr;
    }
    return std::make_unique<LocalStorage>();
}

}  // namespace engine
