// The desktop save: one SQLite file in WAL mode, one row per key.
//
// The file is marked as the app's save by PRAGMA application_id (the number the
// app's identity gives) and its schema version by PRAGMA user_version, so that opening some other
// database by mistake (or a file SQLite cannot read at all) is noticed and the file kept aside
// rather than written into. Before anything is written the file must show its marker, the values
// table of our own shape and a clean quick check of its pages, so that a save that goes aside goes
// with its bytes exactly as they were found.
//
// A save that cannot be opened for writing (a read-only disk, a file the player
// cannot write) is opened read-only, or as immutable when even its log cannot be
// read: the player keeps the saved progress, is told once that nothing of this
// session will be saved, and commits then write nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/store/store_backend.h"
#include "engine/store/store_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStoreBackend final : public StoreBackend {
  public:
    static constexpr int kSchemaVersion = 1;

    // Opens the save at `file` (creating it and its directory when missing) and
    // appends every row to `rows`. A corrupt file, or one not marked with
    // `applicationId` (nonzero), is renamed aside with its -wal/-shm files and a
    // fresh save created in its place, with one warning naming both paths.
    // Returns null, after logging an error, when no save can be used (the file is
    // then left untouched).
    static std::unique_ptr<SqliteStoreBackend> Open(const std::filesystem::path& file,
                                                    int32_t applicationId,
                                                    std::vector<StoreRow>& rows);

    ~SqliteStoreBackend() override;
    SqliteStoreBackend(const SqliteStoreBackend&) = delete;
    SqliteStoreBackend& operator=(const SqliteStoreBackend&) = delete;

    bool Commit(bool clearAll, std::span<const StoreChange> changes) override;
    void Flush() override;
    // Opened read-only: commits keep nothing.
    bool readOnly() const { return mode_ != Mode::ReadWrite; }

  private:
    enum class Verdict { Ready, Empty, Corrupt, Foreign, ReadOnly, Failed };
    // How the file is opened: for writing; read-only with its log; immutable,
    // which needs nothing beside the file but cannot see an unmerged log.
    enum class Mode { ReadWrite, ReadOnly, Immutable };
    struct Outcome {
        Verdict verdict = Verdict::Ready;
        std::string detail;
    };
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    SqliteStoreBackend(std::filesystem::path file, int32_t applicationId, Mode mode);
    Outcome Connect(std::vector<StoreRow>& rows);
    Outcome OpenDatabase();
    Outcome CheckSchemaShape();
    Outcome QuickCheck();
    Outcome SwitchToWal();
    Outcome Classify(int code) const;
    Outcome ReadMarker();
    Outcome CreateSchema();
    Outcome Prepare(const char* sql, Statement& statement);
    Outcome LoadRows(std::vector<StoreRow>& rows);
    bool Run(sqlite3_stmt* statement);
    bool Fail(std::string_view what, size_t changeCount);

    std::filesystem::path file_;
    int32_t applicationId_;
    Mode mode_;
    // Declared before the statements so that it is closed after they are finalised.
    std::unique_ptr<sqlite3, DbCloser> db_;
    Statement begin_, commit_, rollback_, upsert_, erase_, eraseAll_, checkpoint_;
    // A write has failed and no commit has succeeded since: log the failure once,
    // not once a frame.
    bool failing_ = false;
};

}  // namespace engine
