// A save on a disk the game may not write: the saved progress is played with, the
// player is told once that nothing of this session is saved, and the file is left
// exactly as it was. The disk is made read-only by marking the folder and the file
// immutable (chattr +i), which stops root as well; where the file system or the
// process cannot set that mark, the tests skip.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/store/sqlite_store_backend.h"
#include "engine/store/store.h"
#include "store_test_support.h"
#include "support/test_identity.h"

namespace engine {
namespace {

using test_support::TestIdentity;

using store_test::ReadBytes;
using store_test::TempDir;

bool SetImmutable(const std::filesystem::path& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// The folder and everything in it read-only while it lives.
class ReadOnlyDisk {
  public:
    explicit ReadOnlyDisk(const std::filesystem::path& dir) : dir_(dir) {
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            files_.push_back(entry.path());
        ok_ = true;
        for (const auto& file : files_) ok_ = ok_ && SetImmutable(file, true);
        ok_ = ok_ && SetImmutable(dir_, true);
    }
    ~ReadOnlyDisk() {
        SetImmutable(dir_, false);
        for (const auto& file : files_) SetImmutable(file, false);
    }
    bool ok() const { return ok_; }

  private:
    std::filesystem::path dir_;
    std::vector<std::filesystem::path> files_;
    bool ok_ = false;
};

class StoreReadOnly : public testing::Test {
  protected:
    std::filesystem::path SaveFile() const { return Store::DefaultFile(dir_.Path()); }
    TempDir dir_;
};

TEST_F(StoreReadOnly, PlaysWithTheSavedProgressAndSaysOnceThatNothingIsSaved) {
    {
        auto store = Store::OpenFile(SaveFile(), TestIdentity());
        store->SetInt("coin", 1234);
        store->SetString("ballcolor", "Red");
    }
    const std::string before = ReadBytes(SaveFile());
    ReadOnlyDisk disk(dir_.Path());
    if (!disk.ok()) GTEST_SKIP() << "cannot mark files immutable here";

    LogCapture log;
    {
        auto store = Store::OpenFile(SaveFile(), TestIdentity());
        EXPECT_EQ(store->GetInt("coin"), 1234) << "the saved progress is read";
        EXPECT_EQ(store->GetString("ballcolor"), "Red");
        for (int frame = 0; frame < 5; ++frame) {
            store->SetInt("coin", 1235 + frame);
            store->CommitFrame();
        }
        EXPECT_EQ(store->GetInt("coin"), 1239) << "this session's values live on in memory";
        store->Save();
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("will not be saved", LogLevel::Warning));
    EXPECT_TRUE(log.Contains(SaveFile().string(), LogLevel::Warning));
    EXPECT_TRUE(ReadBytes(SaveFile()) == before) << "the save was changed";
}

// The game wrote while it ran: a save that lives in its write-ahead log at a crash
// is still read on a read-only disk (the log is read beside it).
TEST_F(StoreReadOnly, ReadsWhatTheWriteAheadLogHolds) {
    {
        auto store = Store::OpenFile(SaveFile(), TestIdentity());
        store->SetInt("coin", 5);
    }
    {
        // A crash: the last commit is in the log, never checkpointed.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(SaveFile().c_str(), &db), SQLITE_OK);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ASSERT_EQ(sqlite3_exec(db, "UPDATE kv SET value = 77 WHERE key = 'coin'", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    ReadOnlyDisk disk(dir_.Path());
    if (!disk.ok()) GTEST_SKIP() << "cannot mark files immutable here";
    LogCapture log;
    auto store = Store::OpenFile(SaveFile(), TestIdentity());
    EXPECT_EQ(store->GetInt("coin"), 77);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(StoreReadOnly, ADamagedSaveThatCannotBeMovedAsideIsLeftAsItIs) {
    store_test::WriteBytes(SaveFile(), std::string(8192, '\x5a'));
    const std::string before = ReadBytes(SaveFile());
    ReadOnlyDisk disk(dir_.Path());
    if (!disk.ok()) GTEST_SKIP() << "cannot mark files immutable here";
    LogCapture log;
    {
        auto store = Store::OpenFile(SaveFile(), TestIdentity());
        EXPECT_FALSE(store->HasKey("coin"));
        store->SetInt("coin", 3);
    }
    EXPECT_GE(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(ReadBytes(SaveFile()) == before);
}

}  // namespace
}  // namespace engine
