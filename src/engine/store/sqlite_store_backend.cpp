// The SQLite save file.
//
// Schema (version 1):
//   CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT, WITHOUT ROWID
//   PRAGMA application_id = the app's marker (its identity), PRAGMA user_version = 1
// A STRICT table's ANY column keeps each value's own storage class, so the row's
// type needs no column of its own: INTEGER is an int, REAL a float, TEXT a string.
// SQLite turns a NaN into NULL, so NULL stands for a NaN float. WITHOUT ROWID
// keeps the rows in the key's b-tree itself: one b-tree walk per upsert, not two.
//
// Opening, in order: create the directory; open; read the marker (the first read
// of the file, where SQLite notices a file that is not a database), check that the
// values table has our two columns, run a quick check of every page and read all
// rows. Up to here nothing is written, so a file found corrupt or foreign goes
// aside exactly as it was found; it is renamed and the whole sequence runs once
// more on a new file. Only then: switch to WAL with synchronous=NORMAL, which
// keeps every committed frame through a crash of the game; create the schema
// inside one transaction when the file is new (empty); prepare every statement.
//
// When the file cannot be opened for writing, the same reads run on a read-only
// connection (then an immutable one, which needs no -shm beside the file) and the
// backend keeps no commits. Every key and value reaches SQLite as a bound
// parameter; the only SQL text is the constant text below and the app's numeric
// marker. The rows themselves, read at open and written a frame at a time, are
// sqlite_store_backend_rows.cpp.
#include "engine/store/sqlite_store_backend.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/store/move_save_aside.h"

namespace engine {

namespace {

// A pragma takes no bound parameters, so the marker is written into the text;
// it is a number the app compiled in, formatted as a decimal, never outside text.
std::string CreateSchemaSql(int32_t applicationId) {
    return fmt::format(
        "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value ANY) STRICT, WITHOUT ROWID;"
        "PRAGMA application_id = {};"
        "PRAGMA user_version = {};",
        applicationId, SqliteStoreBackend::kSchemaVersion);
}

std::string PathText(const std::filesystem::path& path) {
    return path.string();
}

// A path as the path part of an SQLite "file:" URI: every byte but the
// unreserved ones and '/' percent-encoded, so that '?', '#' or '%' in a folder
// name stay part of the name.
std::string UriPath(const std::filesystem::path& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : std::filesystem::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

void SqliteStoreBackend::DbCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void SqliteStoreBackend::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteStoreBackend::SqliteStoreBackend(std::filesystem::path file, int32_t applicationId, Mode mode)
    : file_(std::move(file)), applicationId_(applicationId), mode_(mode) {}

// Statements are finalised (members, in reverse order) before db_ closes; closing
// the last connection checkpoints the WAL into the file.
SqliteStoreBackend::~SqliteStoreBackend() = default;

std::unique_ptr<SqliteStoreBackend> SqliteStoreBackend::Open(const std::filesystem::path& file,
                                                             int32_t applicationId,
                                                             std::vector<StoreRow>& rows) {
    // Zero is every unmarked database's id: with it a foreign file would pass.
    if (applicationId == 0)
        throw Error("SqliteStoreBackend::Open needs the app's nonzero application id");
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
        std::unique_ptr<SqliteStoreBackend> backend(
            new SqliteStoreBackend(file, applicationId, Mode::ReadWrite));
        Outcome outcome = backend->Connect(rows);
        if (outcome.verdict == Verdict::Ready) return backend;
        // The file must be closed before it is renamed, and nothing it held is kept.
        backend.reset();
        rows.clear();
        if (outcome.verdict == Verdict::ReadOnly || outcome.verdict == Verdict::Failed) {
            // Whatever stops the writing (a read-only disk, a file of another
            // user, a lock held elsewhere), the saved progress may still be read.
            for (Mode mode : {Mode::ReadOnly, Mode::Immutable}) {
                std::unique_ptr<SqliteStoreBackend> reader(
                    new SqliteStoreBackend(file, applicationId, mode));
                Outcome read = reader->Connect(rows);
                if (read.verdict == Verdict::Ready || read.verdict == Verdict::Empty) {
                    Log::Warning(fmt::format(
                        "The save file '{}' cannot be written ({}); playing with its saved "
                        "progress, but this session's progress will not be saved",
                        PathText(file), outcome.detail));
                    return reader;
                }
                rows.clear();
                if (read.verdict == Verdict::Corrupt || read.verdict == Verdict::Foreign) {
                    // Damaged and not writable: it cannot even be moved aside, so it
                    // is left exactly as it is.
                    outcome = read;
                    break;
                }
            }
        }
        if (outcome.verdict == Verdict::ReadOnly || outcome.verdict == Verdict::Failed ||
            attempt > 0) {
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

SqliteStoreBackend::Outcome SqliteStoreBackend::OpenDatabase() {
    sqlite3* raw = nullptr;
    int code;
    if (mode_ == Mode::ReadWrite) {
        code = sqlite3_open_v2(PathText(file_).c_str(), &raw,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                               nullptr);
    } else {
        const std::string uri =
            "file:" + UriPath(file_) + (mode_ == Mode::Immutable ? "?immutable=1" : "?mode=ro");
        code =
            sqlite3_open_v2(uri.c_str(), &raw,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    }
    db_.reset(raw);
    if (code != SQLITE_OK) return Classify(code);
    sqlite3_extended_result_codes(db_.get(), 1);
    // Closing the last connection checkpoints its log into the file. Until the file
    // is known to be ours it must go aside exactly as it was found.
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // SQLite quietly opens a file it may not write read-only.
    if (mode_ == Mode::ReadWrite && sqlite3_db_readonly(db_.get(), "main") == 1)
        return {Verdict::ReadOnly, "the file or its folder is read-only"};
    return {};
}

SqliteStoreBackend::Outcome SqliteStoreBackend::Connect(std::vector<StoreRow>& rows) {
    Outcome outcome = OpenDatabase();
    if (outcome.verdict != Verdict::Ready) return outcome;

    // Reads only, until the file is known to be a sound save of ours.
    outcome = ReadMarker();
    if (outcome.verdict != Verdict::Ready && outcome.verdict != Verdict::Empty) return outcome;
    const bool isNew = outcome.verdict == Verdict::Empty;
    if (!isNew) {
        if (outcome = CheckSchemaShape(); outcome.verdict != Verdict::Ready) return outcome;
        if (outcome = QuickCheck(); outcome.verdict != Verdict::Ready) return outcome;
        if (outcome = LoadRows(rows); outcome.verdict != Verdict::Ready) return outcome;
    }
    if (mode_ != Mode::ReadWrite) return isNew ? Outcome{Verdict::Empty, ""} : Outcome{};

    if (outcome = SwitchToWal(); outcome.verdict != Verdict::Ready) return outcome;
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

    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {};
}

SqliteStoreBackend::Outcome SqliteStoreBackend::SwitchToWal() {
    // WAL before the schema is written, so that even the first transaction of a
    // new save goes through the log.
    Statement journal;
    if (Outcome outcome = Prepare("PRAGMA journal_mode = WAL", journal);
        outcome.verdict != Verdict::Ready)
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
    return {};
}

// The values table as this version made it: exactly a text primary key "key"
// and a "value". A table of that name with other columns is somebody else's.
SqliteStoreBackend::Outcome SqliteStoreBackend::CheckSchemaShape() {
    Statement columns;
    if (Outcome outcome = Prepare("SELECT name, type, pk FROM pragma_table_info('kv')", columns);
        outcome.verdict != Verdict::Ready)
        return outcome;
    std::string found;
    bool ours = true;
    int count = 0, code;
    while ((code = sqlite3_step(columns.get())) == SQLITE_ROW) {
        const unsigned char* nameText = sqlite3_column_text(columns.get(), 0);
        const unsigned char* typeText = sqlite3_column_text(columns.get(), 1);
        std::string name = nameText ? reinterpret_cast<const char*>(nameText) : "";
        std::string type = typeText ? reinterpret_cast<const char*>(typeText) : "";
        const int pk = sqlite3_column_int(columns.get(), 2);
        found += (found.empty() ? "" : ", ") + name;
        if (count == 0) ours = ours && name == "key" && type == "TEXT" && pk == 1;
        if (count == 1) ours = ours && name == "value" && pk == 0;
        ++count;
    }
    if (code != SQLITE_DONE) return Classify(code);
    if (!ours || count != 2)
        return {Verdict::Foreign,
                fmt::format("its values table has the columns ({}), not (key, value)", found)};
    return {};
}

// Every page the game reads, checked once at open: a file cut short inside a
// page, or a page overwritten, would otherwise read as a save with rows missing.
// A few milliseconds for a save of this size.
SqliteStoreBackend::Outcome SqliteStoreBackend::QuickCheck() {
    Statement check;
    if (Outcome outcome = Prepare("PRAGMA quick_check(1)", check);
        outcome.verdict != Verdict::Ready)
        return outcome;
    const int code = sqlite3_step(check.get());
    if (code != SQLITE_ROW) return Classify(code);
    const unsigned char* text = sqlite3_column_text(check.get(), 0);
    std::string verdict = text ? reinterpret_cast<const char*>(text) : "";
    if (verdict == "ok") return {};
    // SQLite's report spans lines; a warning is one.
    for (char& c : verdict)
        if (c == '\n') c = ' ';
    return {Verdict::Corrupt, fmt::format("quick check: {}", verdict)};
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
    if (applicationId != applicationId_)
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
    std::string sql = "BEGIN;" + CreateSchemaSql(applicationId_) + "COMMIT;";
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

}  // namespace engine
