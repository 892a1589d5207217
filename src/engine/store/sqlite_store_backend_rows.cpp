// The SQLite save's rows: read all at open, written a frame at a time. A
// value's storage class is its type (INTEGER an int, REAL a float, TEXT a
// string, NULL a NaN float); a row of any other kind, or an integer outside
// 32 bits, is a value of some later version and reads as absent. Writes are
// one transaction per frame of changes, every key and value a bound parameter
// of a statement prepared at open. A write that
// fails rolls its transaction back, so the changes can be offered again whole
// next frame, and is logged once until a commit gets through again. Flush is
// a checkpoint of the log into the file (with the syncs that involves), for
// the moments the player would hate to lose.
#include <fmt/format.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/store/sqlite_store_backend.h"

namespace engine {

namespace {

std::string PathText(const std::filesystem::path& path) {
    return path.string();
}

// SQLite reads a null pointer with a length as NULL, so an empty key or value must
// still point somewhere.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(),
                               SQLITE_STATIC, SQLITE_UTF8);
}

int BindValue(sqlite3_stmt* statement, int index, const StoreValue& value) {
    if (const int* i = std::get_if<int>(&value)) return sqlite3_bind_int(statement, index, *i);
    if (const float* f = std::get_if<float>(&value)) {
        if (std::isnan(*f)) return sqlite3_bind_null(statement, index);
        return sqlite3_bind_double(statement, index, static_cast<double>(*f));
    }
    return BindText(statement, index, std::get<std::string>(value));
}

}  // namespace

SqliteStoreBackend::Outcome SqliteStoreBackend::LoadRows(std::vector<StoreRow>& rows) {
    Statement select;
    if (Outcome outcome = Prepare("SELECT key, value FROM kv", select);
        outcome.verdict != Verdict::Ready)
        return outcome;
    int skipped = 0;
    int code;
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = select.get();
        const unsigned char* keyText = sqlite3_column_text(row, 0);
        // The key column is NOT NULL: a NULL key is a damaged page, not a value
        // of a later version.
        if (!keyText) return {Verdict::Corrupt, "a value without its key"};
        std::string key(reinterpret_cast<const char*>(keyText),
                        static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        switch (sqlite3_column_type(row, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 value = sqlite3_column_int64(row, 1);
                if (value < std::numeric_limits<int>::min() ||
                    value > std::numeric_limits<int>::max()) {
                    ++skipped;
                    break;
                }
                rows.push_back({std::move(key), StoreValue(static_cast<int>(value))});
                break;
            }
            case SQLITE_FLOAT:
                rows.push_back({std::move(key),
                                StoreValue(static_cast<float>(sqlite3_column_double(row, 1)))});
                break;
            case SQLITE_NULL:
                rows.push_back(
                    {std::move(key), StoreValue(std::numeric_limits<float>::quiet_NaN())});
                break;
            case SQLITE_TEXT:
                rows.push_back(
                    {std::move(key),
                     StoreValue(std::in_place_type<std::string>,
                                reinterpret_cast<const char*>(sqlite3_column_text(row, 1)),
                                static_cast<size_t>(sqlite3_column_bytes(row, 1)))});
                break;
            default:
                ++skipped;
                break;
        }
    }
    if (code != SQLITE_DONE) return Classify(code);
    if (skipped > 0)
        Log::Warning(
            fmt::format("The save file '{}' has {} values this version cannot read; "
                        "they read as absent",
                        PathText(file_), skipped));
    return {};
}

bool SqliteStoreBackend::Run(sqlite3_stmt* statement) {
    int code = sqlite3_step(statement);
    sqlite3_reset(statement);
    return code == SQLITE_DONE || code == SQLITE_ROW;
}

bool SqliteStoreBackend::Commit(bool clearAll, std::span<const StoreChange> changes) {
    // The player was told at open that this session is not saved; the values live
    // on in the store's memory.
    if (readOnly()) return true;
    if (!Run(begin_.get())) return Fail("begin", changes.size());
    if (clearAll && !Run(eraseAll_.get())) return Fail("clear", changes.size());
    for (const StoreChange& change : changes) {
        sqlite3_stmt* statement = change.value ? upsert_.get() : erase_.get();
        int code = BindText(statement, 1, change.key);
        if (code == SQLITE_OK && change.value) code = BindValue(statement, 2, *change.value);
        if (code != SQLITE_OK || !Run(statement)) return Fail("write", changes.size());
    }
    if (!Run(commit_.get())) return Fail("commit", changes.size());
    if (failing_) {
        failing_ = false;
        Log::Info(fmt::format("The save file '{}' is written again", PathText(file_)));
    }
    return true;
}

bool SqliteStoreBackend::Fail(std::string_view what, size_t changeCount) {
    std::string reason = sqlite3_errmsg(db_.get());
    // A failed statement leaves the transaction open (a failed COMMIT too); the
    // changes are offered again next frame, so none of this one may linger.
    if (!sqlite3_get_autocommit(db_.get())) Run(rollback_.get());
    if (!failing_) {
        failing_ = true;
        Log::Error(
            fmt::format("Could not save to '{}' ({} failed: {}); keeping {} changes in "
                        "memory and trying again every frame",
                        PathText(file_), what, reason, changeCount));
    }
    return false;
}

void SqliteStoreBackend::Flush() {
    if (readOnly()) return;
    // A checkpoint syncs the log, copies it into the file and syncs the file.
    if (!Run(checkpoint_.get()))
        Log::Warning(fmt::format("Could not checkpoint the save file '{}' ({})", PathText(file_),
                                 sqlite3_errmsg(db_.get())));
}

}  // namespace engine
