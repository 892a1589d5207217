// StorageArea: a flat map of text keys to text values that outlives the page,
// as the browser's localStorage is; the browser save is written into one.
//
// LocalStorageArea (local_storage_web.cpp, the web build only) is the page's
// localStorage; MemoryStorageArea stands in for it in tests, and can be told
// to refuse writes as a full quota does.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class StorageArea {
  public:
    virtual ~StorageArea() = default;
    virtual std::optional<std::string> Get(const std::string& key) const = 0;
    // False when the value was not stored (the quota is full, storage is off).
    virtual bool Set(const std::string& key, const std::string& value) = 0;
    virtual void Remove(const std::string& key) = 0;
    // Every key of the area, also those of other users of the same origin.
    virtual std::vector<std::string> Keys() const = 0;
};

class MemoryStorageArea final : public StorageArea {
  public:
    std::optional<std::string> Get(const std::string& key) const override;
    bool Set(const std::string& key, const std::string& value) override;
    void Remove(const std::string& key) override;
    std::vector<std::string> Keys() const override;

    // Sets after this many more succeed fail (-1: never), as a quota running out.
    int setsBeforeFull = -1;
    std::map<std::string, std::string> items;
};

// The page's localStorage, or null (logged) where the browser gives none (a
// private mode that forbids it, storage turned off).
std::unique_ptr<StorageArea> LocalStorageArea();

}  // namespace engine
