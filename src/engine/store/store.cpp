// The store's map and its change tracking.
//
// Each key has one map entry holding its value and a "pending" flag; the keys of
// pending entries are also listed in `pending_`, so that a commit walks only what
// changed this frame, not the whole save. A deleted key keeps its entry, with no
// value, until the deletion is committed, so that a commit can tell "deleted" from
// "never there" without a second container. Lookups hash a string_view directly
// (transparent hash), so reads and writes of existing keys never allocate.
#include "engine/store/store.h"

#include <pwd.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cstdlib>
#include <utility>

#include "engine/core/log.h"
#if defined(__EMSCRIPTEN__)
#include "engine/store/browser_store_backend.h"
#else
#include "engine/store/sqlite_store_backend.h"
#endif

namespace engine {

namespace {

// The home directory from the environment, or from the password database when
// HOME is unset (as under some service managers).
std::filesystem::path HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
        result->pw_dir)
        return result->pw_dir;
    return {};
}

}  // namespace

std::unique_ptr<Store> Store::OpenFile(const std::filesystem::path& file,
                                       const AppIdentity& identity) {
    if (std::string fault = identity.SaveMarkerFault(); !fault.empty())
        throw Error("Cannot open the save '" + file.string() + "': " + fault);
    std::vector<StoreRow> rows;
#if defined(__EMSCRIPTEN__)
    // In a page the save lives in the browser's storage, named by the path.
    auto backend = BrowserStoreBackend::Open(LocalStorageArea(), file.generic_string(),
                                             identity.browserSaveFormat, rows);
#else
    auto backend = SqliteStoreBackend::Open(file, identity.sqliteApplicationId, rows);
#endif
    std::unique_ptr<Store> store(new Store(file, std::move(backend)));
    store->entries_.reserve(rows.size());
    for (auto& row : rows) store->entries_[std::move(row.key)].value = std::move(row.value);
    return store;
}

std::unique_ptr<Store> Store::OpenMemory() {
    return std::unique_ptr<Store>(new Store({}, nullptr));
}

std::filesystem::path Store::DefaultDirectory(const AppIdentity& identity) {
    const std::string& name = identity.saveFolderName;
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        throw Error("The save folder name '" + name +
                    "' is not one plain folder name: set AppIdentity::saveFolderName");
    // Relative values of XDG_DATA_HOME are to be ignored: they would move the save
    // with the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        std::filesystem::path base(xdg);
        if (base.is_absolute()) return base / name;
    }
    auto home = HomeDirectory();
    if (home.empty()) return name;
    return home / ".local" / "share" / name;
}

std::filesystem::path Store::DefaultFile(const std::filesystem::path& dir) {
    return dir / "save.db";
}

Store::Store(std::filesystem::path file, std::unique_ptr<StoreBackend> backend)
    : file_(std::move(file)), backend_(std::move(backend)) {}

Store::~Store() {
    CommitFrame();
    // The write failure itself was logged when it began; what quitting costs is news.
    if (!pending_.empty())
        Log::Error(fmt::format("Quitting with {} changes that could not be saved to '{}'",
                               pending_.size(), file_.string()));
}

const StoreValue* Store::Find(std::string_view key) const {
    auto it = entries_.find(key);
    if (it == entries_.end() || !it->second.value) return nullptr;
    return &*it->second.value;
}

int Store::GetInt(std::string_view key, int defaultValue) const {
    const StoreValue* value = Find(key);
    const int* stored = value ? std::get_if<int>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

float Store::GetFloat(std::string_view key, float defaultValue) const {
    const StoreValue* value = Find(key);
    const float* stored = value ? std::get_if<float>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

std::string Store::GetString(std::string_view key, std::string_view defaultValue) const {
    const StoreValue* value = Find(key);
    const std::string* stored = value ? std::get_if<std::string>(value) : nullptr;
    return stored ? *stored : std::string(defaultValue);
}

bool Store::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void Store::Reserve(std::string_view key) {
    // An entry without a value that is not pending reads as absent (Find) and
    // is never committed; pending_ gets room for it as well.
    if (entries_.find(key) == entries_.end()) entries_.emplace(std::string(key), Entry{});
    if (pending_.capacity() < pending_.size() + 1) pending_.reserve(pending_.size() + 8);
}

void Store::SetInt(std::string_view key, int value) {
    Set(key, StoreValue(value));
}
void Store::SetFloat(std::string_view key, float value) {
    Set(key, StoreValue(value));
}
void Store::SetString(std::string_view key, std::string_view value) {
    Set(key, StoreValue(std::in_place_type<std::string>, value));
}

void Store::Set(std::string_view key, StoreValue value) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        it = entries_.emplace(std::string(key), Entry{}).first;
    } else if (it->second.value == value) {
        // Optional and variant equality both compare the type first, so a type
        // change, or a set after a delete, is a change.
        return;
    }
    it->second.value = std::move(value);
    MarkPending(*it);
}

void Store::DeleteKey(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end() || !it->second.value) return;
    it->second.value.reset();
    MarkPending(*it);
}

void Store::DeleteAll() {
    for (auto& entry : entries_) {
        entry.second.value.reset();
        MarkPending(entry);
    }
    // The wipe also takes rows the map never held (rows of a kind this version
    // could not load), so that "delete all" leaves nothing behind on disk.
    clearAll_ = true;
}

void Store::MarkPending(EntryMap::value_type& entry) {
    if (entry.second.pending) return;
    entry.second.pending = true;
    pending_.push_back(entry.first);
}

void Store::CommitFrame() {
    if (pending_.empty() && !clearAll_) return;
    if (backend_) {
        std::vector<StoreChange>& changes = changes_;
        changes.clear();
        for (std::string_view key : pending_) {
            const Entry& entry = entries_.find(key)->second;
            // After a wipe, a deleted key is already gone.
            if (!entry.value && clearAll_) continue;
            changes.push_back({key, entry.value ? &*entry.value : nullptr});
        }
        if (!backend_->Commit(clearAll_, changes)) return;
    }
    for (std::string_view key : pending_) {
        auto it = entries_.find(key);
        if (it->second.value)
            it->second.pending = false;
        else
            entries_.erase(it);
    }
    pending_.clear();
    clearAll_ = false;
}

void Store::Save() {
    CommitFrame();
    if (backend_ && pending_.empty()) backend_->Flush();
}

size_t Store::PendingChanges() const {
    return pending_.size();
}

const std::filesystem::path& Store::File() const {
    return file_;
}

}  // namespace engine
