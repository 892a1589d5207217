// The save file on disk: when writes reach it, where it lives, and what happens
// when it cannot be written.
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <optional>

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
using store_test::TempDir;
using store_test::WriteBytes;

// Runs the store against real files in a temporary folder and checks the outcome through a raw
// database connection or by opening the same path again. Setters change values in memory, a frame
// commit moves them to the file, and destroying the store writes what is still pending. Many tests
// rely on that last step and close a store just by ending its scope. The two helper classes change
// process-wide state, the environment and the file size limit, and undo it in their destructors,
// so their scopes decide which calls are affected.
class StoreFile : public testing::Test {
  protected:
    std::filesystem::path SaveFile() const { return Store::DefaultFile(dir_.Path()); }
    TempDir dir_;
};

TEST_F(StoreFile, ChangesReachTheFileAtCommitInAMarkedWalSave) {
    auto store = Store::OpenFile(SaveFile(), TestIdentity());
    EXPECT_EQ(store->File(), SaveFile());
    store->SetInt("score", 10);
    {
        RawDb raw(SaveFile());
        // The row is missing because the new value is still only in the store's memory.
        EXPECT_EQ(raw.Text("SELECT value FROM kv WHERE key = 'score'"), "<none>");
    }
    store->CommitFrame();
    RawDb raw(SaveFile());
    EXPECT_EQ(raw.Text("SELECT value FROM kv WHERE key = 'score'"), "10");
    EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.Text("PRAGMA application_id"),
              std::to_string(TestIdentity().sqliteApplicationId));
    EXPECT_EQ(raw.Text("PRAGMA user_version"), std::to_string(SqliteStoreBackend::kSchemaVersion));
}

TEST_F(StoreFile, EmptyFileIsANewSave) {
    WriteBytes(SaveFile(), "");
    LogCapture log;
    {
        auto store = Store::OpenFile(SaveFile(), TestIdentity());
        EXPECT_FALSE(store->HasKey("anything"));
        // No commit follows; the end of the scope destroys the store, and that writes the name.
        store->SetString("name", "Ada");
    }
    EXPECT_EQ(Store::OpenFile(SaveFile(), TestIdentity())->GetString("name"), "Ada");
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
    // The trailing dot matches names such as save.db.foreign, given to saves kept aside, but not
    // the database's own save.db-wal and save.db-shm.
    EXPECT_EQ(dir_.Find("save.db.").size(), 0u);
}

TEST_F(StoreFile, CreatesMissingFolders) {
    auto file = dir_.Path() / "a" / "b" / "save.db";
    // The temporary store dies at the end of this statement, so the value is on disk before the
    // next line opens the file.
    Store::OpenFile(file, TestIdentity())->SetInt("x", 3);
    EXPECT_EQ(Store::OpenFile(file, TestIdentity())->GetInt("x"), 3);
}

// Restores an environment variable when the test ends.
class EnvOverride {
  public:
    // A null value unsets the variable, which differs from setting it to an empty string. The name
    // is kept as a pointer and must outlive this object.
    EnvOverride(const char* name, const char* value) : name_(name) {
        // The old value is copied because setenv may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvOverride() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(StoreDefaultFile, FollowsXdgDataHomeElseHome) {
    EnvOverride home("HOME", "/home/player");
    struct Case {
        const char* xdg;
        std::filesystem::path expected;
    };
    // Only an absolute XDG_DATA_HOME counts; unset, empty and relative values fall back to the
    // folder under HOME.
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/test-bench"},
        {nullptr, "/home/player/.local/share/test-bench"},
        {"", "/home/player/.local/share/test-bench"},
        {"relative/dir", "/home/player/.local/share/test-bench"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // Destroyed at the end of each pass, so one case's value does not leak into the next.
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(Store::DefaultDirectory(TestIdentity()), c.expected);
    }
    EXPECT_EQ(Store::DefaultFile("/d"), std::filesystem::path("/d/save.db"));
}

TEST_F(StoreFile, UnusablePathLogsAnErrorAndPlaysOnInMemory) {
    WriteBytes(dir_.Path() / "plain-file", "not a folder");
    const std::filesystem::path cases[] = {
        dir_.Path() / "plain-file" / "save.db",  // its folder cannot be created
        dir_.Path(),                             // a folder, not a file
    };
    for (const auto& path : cases) {
        SCOPED_TRACE(path.string());
        LogCapture log;
        auto store = Store::OpenFile(path, TestIdentity());
        EXPECT_TRUE(log.Contains(path.string(), LogLevel::Error));
        store->SetInt("level", 4);
        // The commit has no file behind it, and the value must still be readable afterwards.
        store->CommitFrame();
        EXPECT_EQ(store->GetInt("level"), 4);
    }
    EXPECT_EQ(store_test::ReadBytes(dir_.Path() / "plain-file"), "not a folder");
}

// Lowers the size limit for files this process writes, the way a full disk stops
// a write half-way. Writing past the limit then fails with EFBIG instead of
// raising SIGXFSZ.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // The signal is ignored before the limit drops, since its default action would end the
        // test process.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        // Only the soft limit is lowered. The hard limit stays, because an unprivileged process
        // could not raise it again.
        limit.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit() {
        // The limit goes back up before the old handler returns, so no write can meet the low
        // limit with the default action in place.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(StoreFile, FailedWriteIsLoggedOnceAndRetriedNextFrame) {
    auto store = Store::OpenFile(SaveFile(), TestIdentity());
    store->SetInt("before", 1);
    store->CommitFrame();

    LogCapture log;
    {
        // At a limit of 0 bytes the commit cannot write to the file, while the values in memory
        // stay readable.
        FileSizeLimit full(0);
        store->SetString("during", "kept in memory");
        store->CommitFrame();
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(SaveFile().string(), LogLevel::Error));
        EXPECT_EQ(store->GetString("during"), "kept in memory");
        EXPECT_EQ(store->PendingChanges(), 1u);

        store->SetInt("also during", 2);
        store->CommitFrame();
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << "one error per failure, not one per frame";
        // The failed change stays queued and the new one joins it, so the count goes from 1 to 2.
        EXPECT_EQ(store->PendingChanges(), 2u);
    }
    // Nothing new was set since the failure; this commit writes the two changes still pending.
    store->CommitFrame();
    EXPECT_EQ(store->PendingChanges(), 0u);
    EXPECT_TRUE(log.Contains("written again", LogLevel::Info));
    store.reset();

    EXPECT_EQ(RawDb(SaveFile()).Text("PRAGMA integrity_check"), "ok");
    store = Store::OpenFile(SaveFile(), TestIdentity());
    EXPECT_EQ(store->GetInt("before"), 1);
    EXPECT_EQ(store->GetString("during"), "kept in memory");
    EXPECT_EQ(store->GetInt("also during"), 2);

    // Quitting while the disk is still full loses that frame, says so, and leaves
    // the save as it was.
    log.Clear();
    {
        FileSizeLimit full(0);
        store->SetInt("at quit", 3);
        // The store has to be destroyed inside this scope, so that its last write meets the limit.
        // One change is pending then, which gives the 1 in the message.
        store.reset();
    }
    EXPECT_TRUE(log.Contains("Quitting with 1 changes", LogLevel::Error));
    EXPECT_EQ(RawDb(SaveFile()).Text("PRAGMA integrity_check"), "ok");
    store = Store::OpenFile(SaveFile(), TestIdentity());
    EXPECT_FALSE(store->HasKey("at quit"));
    EXPECT_EQ(store->GetInt("also during"), 2);
}

}  // namespace
}  // namespace engine
