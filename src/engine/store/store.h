// The key-value store behind the game's saved data: 32-bit integers, floats and
// strings by key. Main thread only.
//
// An in-memory map is the truth once the store is open: every row is loaded at
// open, reads never touch the disk, and a write is visible to the next read at
// once. Changed keys are remembered and written together, in one transaction, by
// CommitFrame (the frame loop calls it at the end of every frame), by Save, and
// when the store is destroyed (quit). A crash of the game therefore loses at most
// the frame it happened in.
//
// Nothing here throws at the player: a save that cannot be read is kept aside and
// a fresh one started; a save that cannot be written is logged once and the values
// stay in memory until a later commit gets through.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/platform/app_identity.h"
#include "engine/store/store_backend.h"
#include "engine/store/store_value.h"

namespace engine {

class Store {
  public:
    // Opens (or creates) the save at `file`, creating its directory when missing.
    // A file SQLite finds corrupt, or a database that is not a save of the app
    // `identity` names (its markers), is renamed aside (with its -wal/-shm files)
    // and a fresh save is started in its place; a warning names both paths. When
    // the file cannot be used at all (say its directory cannot be created) an
    // error is logged and the store runs in memory for the session. Never returns
    // null. An identity without its save markers is a programming error (throws).
    static std::unique_ptr<Store> OpenFile(const std::filesystem::path& file,
                                           const AppIdentity& identity);
    // The same store with nothing on disk: for tests and tools.
    static std::unique_ptr<Store> OpenMemory();
    // $XDG_DATA_HOME/<saveFolderName> when that is set to an absolute path, else
    // ~/.local/share/<saveFolderName>. Throws when the name is not one plain
    // folder name (empty, a separator, "." or ".."), which would put the save
    // somewhere the app never meant.
    static std::filesystem::path DefaultDirectory(const AppIdentity& identity);
    static std::filesystem::path DefaultFile(const std::filesystem::path& dir);

    // Writes any pending changes, as at quit.
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // A key that is absent, or holds a value of another type, reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    // A Set replaces whatever the key held, of any type. Setting the value a key
    // already holds is not a change.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    // Makes room for `key` without storing anything (it still reads as absent
    // and nothing is written), so that its first Set later allocates nothing:
    // for a key a run may write mid-play.
    void Reserve(std::string_view key);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits every changed key now, then makes the save durable against power loss
    // as well (a checkpoint with file syncs: a few milliseconds). For moments such as
    // a purchase; the frame loop's CommitFrame already protects against crashes.
    void Save();
    // Commits the changed keys of this frame in one transaction; does nothing when
    // nothing changed. On a write failure the changes stay pending for the next call.
    void CommitFrame();
    // Keys set or deleted since the last successful commit.
    size_t PendingChanges() const;
    // The save's path; empty for a memory store.
    const std::filesystem::path& File() const;

  private:
    // Lets lookups by string_view find std::string keys without building one.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    struct Entry {
        // Empty while a deletion waits for its commit.
        std::optional<StoreValue> value;
        bool pending = false;
    };
    using EntryMap = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    Store(std::filesystem::path file, std::unique_ptr<StoreBackend> backend);
    const StoreValue* Find(std::string_view key) const;
    void Set(std::string_view key, StoreValue value);
    void MarkPending(EntryMap::value_type& entry);

    std::filesystem::path file_;
    std::unique_ptr<StoreBackend> backend_;
    EntryMap entries_;
    // Keys of the entries marked pending. The views point at the map's own key
    // strings, which stay put until the entry is erased after a commit.
    std::vector<std::string_view> pending_;
    // CommitFrame's list for the backend, kept so that a commit mid-run does
    // not go to the heap for it.
    std::vector<StoreChange> changes_;
    // DeleteAll happened since the last commit: the next one wipes the save first.
    bool clearAll_ = false;
};

}  // namespace engine
