// The SQLite save file.
//
// Schema (version 1):
//   CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT, WITHOUT ROWID
//   PRAGMA application_id = 0x43524F4C ("CROL"), PRAGMA user_version = 1
// A STRICT table's ANY column keeps each value's own storage class, so the row's
// type needs no column of its own: INTEGER is an int, REAL a float, TEXT a string.
// SQLite turns a NaN into NULL, so NULL stands for a NaN float. WITHOUT ROWID
// keeps the rows in the key's b-tree itself: one b-tree walk per upsert, not two.
//
// Opening, in order: create the directory; open; read the marker (the first read
// of the file, where SQLite notices a file that is not a database); switch to WAL
// with synchronous=NORMAL, which keeps every committed frame through a crash of
// the game; create the schema inside one transaction when the file is new
// (empty); prepare every statement; read all rows. A corrupt file, or one that is
// not our save, is renamed aside and the whole sequence runs once more on a new
// file. Every key and value reaches SQLite as a bound parameter; the only SQL
// text is the constant text below.
#include "engine/store/sqlite_store_backend.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/store/move_save_aside.h"

namespace engine {

namespace {

constexpr const char* kCreateSchema =
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT, WITHOUT ROWID;"
    "PRAGMA application_id = 1129467724;"
    "PRAGMA user_version = 1;";
static_assert(SqliteStoreBackend::kApplicationId == 1129467724 &&
                  SqliteStoreBackend::kSchemaVersion == 1,
              "kCreateSchema writes the marker as literal text: keep the two in step");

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

void SqliteStoreBackend::DbCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void SqliteStoreBackend::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteStoreBackend::SqliteStoreBackend(std::filesystem::path file) : file_(std::move(file)) {}

// Statements are finalised (members, in reverse order) before db_ closes; closing
// the last connection checkpoints the WAL into the file.
SqliteStoreBackend::~SqliteStoreBackend() = default;

std::unique_ptr<SqliteStoreBackend> SqliteStoreBackend::Open(const std::filesystem::path& file,
                                                             std::vector<StoreRow>& rows) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        Log::Error(
            fmt::format("Could not create the folder of the save file '{}' ({}); this "
                        "session's progress stays in memory and will not be saved",
                        PathText(file), ec.message()));
        return nullptr;
    }
    for (int attempt = 0;; ++attempt) {
        std::unique_ptr<SqliteStoreBackend> backend(new SqliteStoreBackend(file));
        Outcome outcome = backend->Connect(rows);
        if (outcome.verdict == Verdict::Ready) return backend;
        // The file must be closed before it is renamed, and nothing it held is kept.
        backend.reset();
        rows.clear();
        if (outcome.verdict == Verdict::Failed || attempt > 0) {
            Log::Error(
                fmt::format("Could not open the save file '{}' ({}); this session's "
                            "progress stays in memory and will not be saved",
                            PathText(file), outcome.detail));
            return nullptr;
        }
        bool corrupt = outcome.verdict == Verdict::Corrupt;
        std::filesystem::path aside = MoveSaveAside(file, corrupt ? "corrupt" : "foreign");
        if (aside.empty()) return nullptr;
        Log::Warning(
            fmt::format("The save file '{}' {} ({}); kept it as '{}' and started a new "
                        "save",
                        PathText(file), corrupt ? "is damaged" : "is not a save of this game",
                        outcome.detail, PathText(aside)));
    }
}

SqliteStoreBackend::Outcome SqliteStoreBackend::Classify(int code) const {
    std::string detail = db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(code);
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return {Verdict::Corrupt, "SQLite: " + detail};
        default:
            return {Verdict::Failed, "SQLite: " + detail};
    }
}

SqliteStoreBackend::Outcome SqliteStoreBackend::Connect(std::vector<StoreRow>& rows) {
    sqlite3* raw = nullptr;
    int code =
        sqlite3_open_v2(PathText(file_).c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    db_.reset(raw);
    if (code != SQLITE_OK) return Classify(code);
    sqlite3_extended_result_codes(db_.get(), 1);
    // Closing the last connection checkpoints its log into the file. Until the file
    // is known to be ours it must go aside exactly as it was found.
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    Outcome outcome = ReadMarker();
    if (outcome.verdict != Verdict::Ready && outcome.verdict != Verdict::Empty) return outcome;
    const bool isNew = outcome.verdict == Verdict::Empty;

    // WAL before the schema is written, so that even the first transaction of a
    // new save goes through the log.
    Statement journal;
    if (outcome = Prepare("PRAGMA journal_mode = WAL", journal); outcome.verdict != Verdict::Ready)
        return outcome;
    if (sqlite3_step(journal.get()) != SQLITE_ROW) return Classify(sqlite3_errcode(db_.get()));
    const unsigned char* modeText = sqlite3_column_text(journal.get(), 0);
    std::string_view mode = modeText ? reinterpret_cast<const char*>(modeText) : "";
    if (mode != "wal")
        Log::Warning(
            fmt::format("The save file '{}' cannot use a write-ahead log and stays in "
                        "journal mode '{}'; commits will be slower",
                        PathText(file_), mode));
    journal.reset();
    if (char* error = nullptr; sqlite3_exec(db_.get(), "PRAGMA synchronous = NORMAL", nullptr,
                                            nullptr, &error) != SQLITE_OK) {
        sqlite3_free(error);
        return Classify(sqlite3_errcode(db_.get()));
    }

    if (isNew) {
        if (outcome = CreateSchema(); outcome.verdict != Verdict::Ready) return outcome;
    }

    const std::pair<const char*, Statement*> statements[] = {
        {"BEGIN", &begin_},
        {"COMMIT", &commit_},
        {"ROLLBACK", &rollback_},
        {"INSERT INTO kv(key, value) VALUES(?1, ?2) "
         "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
         &upsert_},
        {"DELETE FROM kv WHERE key = ?1", &erase_},
        {"DELETE FROM kv", &eraseAll_},
        {"PRAGMA wal_checkpoint(PASSIVE)", &checkpoint_},
    };
    for (auto& [sql, statement] : statements)
        if (outcome = Prepare(sql, *statement); outcome.verdict != Verdict::Ready) return outcome;

    if (outcome = LoadRows(rows); outcome.verdict != Verdict::Ready) return outcome;
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {};
}

// Reads the marker: our save, an empty file (ours to set up), or anything else.
SqliteStoreBackend::Outcome SqliteStoreBackend::ReadMarker() {
    auto readInt = [this](const char* sql, int& value) -> Outcome {
        Statement statement;
        if (Outcome outcome = Prepare(sql, statement); outcome.verdict != Verdict::Ready)
            return outcome;
        if (sqlite3_step(statement.get()) != SQLITE_ROW)
            return Classify(sqlite3_errcode(db_.get()));
        value = sqlite3_column_int(statement.get(), 0);
        return {};
    };
    int applicationId = 0, version = 0, objects = 0, tables = 0;
    const std::pair<const char*, int*> queries[] = {
        {"PRAGMA application_id", &applicationId},
        {"PRAGMA user_version", &version},
        {"SELECT count(*) FROM sqlite_schema", &objects},
        {"SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'kv'", &tables},
    };
    for (auto& [sql, value] : queries)
        if (Outcome outcome = readInt(sql, *value); outcome.verdict != Verdict::Ready)
            return outcome;

    if (applicationId == 0 && version == 0 && objects == 0) return {Verdict::Empty, ""};
    if (applicationId != kApplicationId)
        return {Verdict::Foreign,
                fmt::format("application id {}, {} schema objects", applicationId, objects)};
    if (version != kSchemaVersion)
        return {Verdict::Foreign,
                fmt::format("save format {}, this version reads {}", version, kSchemaVersion)};
    if (tables != 1) return {Verdict::Foreign, "marked as a save but has no values table"};
    return {};
}

SqliteStoreBackend::Outcome SqliteStoreBackend::CreateSchema() {
    // In one transaction, so that a crash leaves either an empty file or a marked
    // save with its table, never a marker without the table.
    char* error = nullptr;
    std::string sql = std::string("BEGIN;") + kCreateSchema + "COMMIT;";
    if (sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return {};
    sqlite3_free(error);
    Outcome outcome = Classify(sqlite3_errcode(db_.get()));
    if (!sqlite3_get_autocommit(db_.get()))
        sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    return outcome;
}

SqliteStoreBackend::Outcome SqliteStoreBackend::Prepare(const char* sql, Statement& statement) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    if (code != SQLITE_OK) return Classify(code);
    return {};
}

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
        if (!keyText) {
            ++skipped;
            continue;
        }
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
    // A checkpoint syncs the log, copies it into the file and syncs the file.
    if (!Run(checkpoint_.get()))
        Log::Warning(fmt::format("Could not checkpoint the save file '{}' ({})", PathText(file_),
                                 sqlite3_errmsg(db_.get())));
}

}  // namespace engine
