// Saves that cannot be used as they are: each is kept aside, byte for byte, and
// the player starts from defaults in a fresh save at the usual path.
#include <sqlite3.h>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/store/sqlite_store_backend.h"
#include "engine/store/store.h"
#include "store_test_support.h"
#include "support/test_identity.h"

namespace engine {
namespace {

using test_support::TestIdentity;

using store_test::RawDb;
using store_test::ReadBytes;
using store_test::TempDir;
using store_test::WriteBytes;

std::string Garbage(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 16);
    }
    return bytes;
}

void WriteGarbage(const std::filesystem::path& file) {
    WriteBytes(file, Garbage(8192, 7));
}

// A real save of ours whose values page is overwritten: the header still says
// SQLite, so only reading the rows shows the damage.
void WriteDamagedSave(const std::filesystem::path& file) {
    {
        auto store = Store::OpenFile(file, TestIdentity());
        for (int i = 0; i < 50; ++i) store->SetInt("score" + std::to_string(i), i);
    }
    std::string bytes = ReadBytes(file);
    ASSERT_GE(bytes.size(), 8192u);
    std::fill(bytes.begin() + 4096, bytes.end(), '\xff');
    WriteBytes(file, bytes);
}

void WriteForeignTable(const std::filesystem::path& file) {
    RawDb raw(file);
    raw.Exec("CREATE TABLE foo(x); INSERT INTO foo VALUES('their data')");
}

// Marked as ours, but by a later version whose format this one cannot read.
void WriteNewerFormat(const std::filesystem::path& file) {
    RawDb raw(file);
    raw.Exec(
        "CREATE TABLE kv(key TEXT PRIMARY KEY, value, extra); "
        "PRAGMA application_id = " +
        std::to_string(TestIdentity().sqliteApplicationId) + "; PRAGMA user_version = 2;");
}

// Marked as ours and of our format, but its values table is not ours: made by a
// tool, or by hand, with other columns.
void WriteMarked(const std::filesystem::path& file, const std::string& table) {
    RawDb raw(file);
    raw.Exec(table +
             "; PRAGMA application_id = " + std::to_string(TestIdentity().sqliteApplicationId) +
             "; PRAGMA user_version = " + std::to_string(SqliteStoreBackend::kSchemaVersion) + ";");
}
void WriteExtraColumn(const std::filesystem::path& file) {
    WriteMarked(file,
                "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value ANY, note TEXT) STRICT");
}
void WriteOtherColumns(const std::filesystem::path& file) {
    WriteMarked(file, "CREATE TABLE kv(k, v); INSERT INTO kv VALUES('score0', 1)");
}

// A real save of several pages, cut short in the middle of its last page, as a
// copy interrupted part way would leave it. The header still counts the pages.
void WriteCutSave(const std::filesystem::path& file) {
    {
        auto store = Store::OpenFile(file, TestIdentity());
        for (int i = 0; i < 400; ++i)
            store->SetString("score" + std::to_string(i), std::string(40, char('a' + i % 26)));
    }
    std::string bytes = ReadBytes(file);
    ASSERT_GE(bytes.size(), 4u * 4096u);
    bytes.resize(bytes.size() - 4096 / 2);
    WriteBytes(file, bytes);
}

struct BadSave {
    const char* name;
    std::function<void(const std::filesystem::path&)> write;
    const char* asidePrefix;  // what the kept file's name starts with
};

// The kept databases themselves, without the -wal/-shm files that went with them.
std::vector<std::filesystem::path> KeptSaves(const TempDir& dir, const std::string& prefix) {
    auto found = dir.Find(prefix);
    std::erase_if(found, [](const std::filesystem::path& p) {
        std::string name = p.filename().string();
        return name.ends_with("-wal") || name.ends_with("-shm");
    });
    return found;
}

void PrintTo(const BadSave& save, std::ostream* out) {
    *out << save.name;
}

class StoreRecovery : public testing::TestWithParam<BadSave> {
  protected:
    std::filesystem::path SaveFile() const { return Store::DefaultFile(dir_.Path()); }
    TempDir dir_;
};

TEST_P(StoreRecovery, BadSaveIsKeptAsideAndAFreshOneStarted) {
    GetParam().write(SaveFile());
    const std::string original = ReadBytes(SaveFile());
    ASSERT_FALSE(original.empty());

    LogCapture log;
    {
        auto store = Store::OpenFile(SaveFile(), TestIdentity());
        EXPECT_FALSE(store->HasKey("score0"));
        EXPECT_EQ(store->GetInt("score0", -1), -1);
        store->SetInt("score0", 500);
    }
    auto kept = KeptSaves(dir_, GetParam().asidePrefix);
    ASSERT_EQ(kept.size(), 1u) << "nothing named " << GetParam().asidePrefix << "*";
    EXPECT_TRUE(ReadBytes(kept[0]) == original) << "the kept file was changed";

    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    auto entries = log.Entries();
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                            [&](const LogEntry& e) {
                                return e.level == LogLevel::Warning &&
                                       e.text.find(SaveFile().string() + "'") !=
                                           std::string::npos &&
                                       e.text.find(kept[0].string()) != std::string::npos;
                            }))
        << "no warning names both " << SaveFile() << " and " << kept[0];

    log.Clear();
    EXPECT_EQ(Store::OpenFile(SaveFile(), TestIdentity())->GetInt("score0"), 500);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(KeptSaves(dir_, GetParam().asidePrefix).size(), 1u);
    EXPECT_EQ(RawDb(SaveFile()).Text("PRAGMA integrity_check"), "ok");
}

INSTANTIATE_TEST_SUITE_P(
    StoreBadSaves, StoreRecovery,
    testing::Values(BadSave{"Garbage", WriteGarbage, "save.db.corrupt-"},
                    BadSave{"DamagedPages", WriteDamagedSave, "save.db.corrupt-"},
                    BadSave{"ForeignTable", WriteForeignTable, "save.db.foreign-"},
                    BadSave{"NewerFormat", WriteNewerFormat, "save.db.foreign-"},
                    BadSave{"ExtraColumn", WriteExtraColumn, "save.db.foreign-"},
                    BadSave{"OtherColumns", WriteOtherColumns, "save.db.foreign-"},
                    BadSave{"CutInsideADataPage", WriteCutSave, "save.db.corrupt-"}),
    [](const testing::TestParamInfo<BadSave>& info) { return info.param.name; });

class StoreRecoveryFiles : public testing::Test {
  protected:
    std::filesystem::path SaveFile() const { return Store::DefaultFile(dir_.Path()); }
    TempDir dir_;
};

TEST_F(StoreRecoveryFiles, EachBadSaveKeepsItsOwnFile) {
    // Three in a row land in the same second, so their names need telling apart.
    std::vector<std::string> written;
    for (unsigned i = 0; i < 3; ++i) {
        written.push_back(Garbage(4096, i + 1));
        WriteBytes(SaveFile(), written.back());
        Store::OpenFile(SaveFile(), TestIdentity())->SetInt("run", static_cast<int>(i));
    }
    std::vector<std::string> kept;
    for (const auto& file : KeptSaves(dir_, "save.db.corrupt-")) kept.push_back(ReadBytes(file));
    std::sort(kept.begin(), kept.end());
    std::sort(written.begin(), written.end());
    EXPECT_TRUE(kept == written) << kept.size() << " kept files";
}

TEST_F(StoreRecoveryFiles, WriteAheadLogGoesAsideWithItsDatabase) {
    {
        // A foreign database in WAL mode whose last writes are still in its log.
        RawDb raw(SaveFile());
        raw.Exec("PRAGMA journal_mode = WAL; CREATE TABLE foo(x); INSERT INTO foo VALUES(1);");
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(SaveFile().c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_exec(db, "INSERT INTO foo VALUES('only in the log')", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    auto wal = SaveFile();
    wal += "-wal";
    ASSERT_TRUE(std::filesystem::exists(wal));
    const std::string walBytes = ReadBytes(wal);

    Store::OpenFile(SaveFile(), TestIdentity())->SetInt("mine", 1);

    auto kept = KeptSaves(dir_, "save.db.foreign-");
    ASSERT_EQ(kept.size(), 1u);
    auto keptWal = kept[0];
    keptWal += "-wal";
    EXPECT_TRUE(ReadBytes(keptWal) == walBytes);
    // The kept pair still opens as one database, log included.
    EXPECT_EQ(RawDb(kept[0]).Text("SELECT count(*) FROM foo"), "2");
    // And the new save did not replay the foreign log.
    EXPECT_EQ(RawDb(SaveFile()).Text("SELECT count(*) FROM sqlite_schema WHERE name = 'foo'"), "0");
    EXPECT_EQ(Store::OpenFile(SaveFile(), TestIdentity())->GetInt("mine"), 1);
}

}  // namespace
}  // namespace engine
