// Whose save a file is: the store recognises a save by the markers of the app
// identity it is opened with, so one app never writes into another's save. A
// save of another app goes aside whole, a save of its own keeps opening, and
// an identity without markers or with a folder name that is not one plain name
// is refused before anything is touched.
#include <map>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/browser_store_backend.h"
#include "engine/store/store.h"
#include "store_test_support.h"
#include "support/test_identity.h"

namespace engine {
namespace {

using store_test::RawDb;
using store_test::ReadBytes;
using store_test::TempDir;
using test_support::OtherIdentity;
using test_support::TestIdentity;

struct Apps {
    const char* name;
    const AppIdentity& writer;
    const AppIdentity& reader;
};

void PrintTo(const Apps& apps, std::ostream* out) {
    *out << apps.name;
}

class StoreIdentity : public testing::TestWithParam<Apps> {
  protected:
    std::filesystem::path SaveFile() const { return Store::DefaultFile(dir_.Path()); }
    // A world of `identity` that saves `coin` and quits.
    void PlayAndQuit(const AppIdentity& identity, int coin) {
        WorldOptions options;
        options.saveFile = SaveFile();
        options.identity = identity;
        World world(options);
        world.store().SetInt("coin", coin);
        world.Step();
    }
    TempDir dir_;
};

TEST_P(StoreIdentity, AnotherAppsSaveIsKeptAsideAndTheAppsOwnKeepsOpening) {
    const Apps& apps = GetParam();
    PlayAndQuit(apps.writer, 41);
    const std::string written = ReadBytes(SaveFile());

    // The writer itself finds its save as it left it.
    EXPECT_EQ(Store::OpenFile(SaveFile(), apps.writer)->GetInt("coin"), 41);

    // The other app starts fresh and keeps the writer's save aside, unchanged.
    LogCapture log;
    {
        WorldOptions options;
        options.saveFile = SaveFile();
        options.identity = apps.reader;
        World world(options);
        EXPECT_FALSE(world.store().HasKey("coin"));
        world.store().SetInt("coin", 7);
    }
    EXPECT_TRUE(log.Contains("is not a save of this game", LogLevel::Warning));
    const auto kept = dir_.Find("save.db.foreign");
    ASSERT_FALSE(kept.empty());
    std::filesystem::path keptSave;
    for (const auto& path : kept)
        if (!path.string().ends_with("-wal") && !path.string().ends_with("-shm")) keptSave = path;
    ASSERT_FALSE(keptSave.empty());
    EXPECT_EQ(ReadBytes(keptSave), written);
    EXPECT_EQ(RawDb(keptSave).Text("PRAGMA application_id"),
              std::to_string(apps.writer.sqliteApplicationId));
    EXPECT_EQ(RawDb(SaveFile()).Text("PRAGMA application_id"),
              std::to_string(apps.reader.sqliteApplicationId));
    // The new save is the reader's own from now on.
    EXPECT_EQ(Store::OpenFile(SaveFile(), apps.reader)->GetInt("coin"), 7);
}

TEST_P(StoreIdentity, AnotherAppsBrowserSaveIsKeptAside) {
    const Apps& apps = GetParam();
    MemoryStorageArea area;
    struct Borrowed final : StorageArea {
        explicit Borrowed(MemoryStorageArea& a) : area(a) {}
        std::optional<std::string> Get(const std::string& key) const override {
            return area.Get(key);
        }
        bool Set(const std::string& key, const std::string& value) override {
            return area.Set(key, value);
        }
        void Remove(const std::string& key) override { area.Remove(key); }
        std::vector<std::string> Keys() const override { return area.Keys(); }
        MemoryStorageArea& area;
    };
    auto open = [&](const AppIdentity& identity, std::vector<StoreRow>& rows) {
        return BrowserStoreBackend::Open(std::make_unique<Borrowed>(area), "game/save",
                                         identity.browserSaveFormat, rows);
    };
    std::vector<StoreRow> rows;
    {
        auto writer = open(apps.writer, rows);
        ASSERT_NE(writer, nullptr);
        const StoreValue coin = 41;
        const StoreChange change{"coin", &coin};
        ASSERT_TRUE(writer->Commit(false, std::span(&change, 1)));
    }
    ASSERT_EQ(open(apps.writer, rows)->keptAside(), "");
    ASSERT_EQ(rows.size(), 1u);

    LogCapture log;
    rows.clear();
    auto reader = open(apps.reader, rows);
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(rows.empty());
    ASSERT_FALSE(reader->keptAside().empty());
    EXPECT_EQ(area.items.at(reader->keptAside() + "format"), apps.writer.browserSaveFormat);
    EXPECT_EQ(area.items.at("game/save/format"), apps.reader.browserSaveFormat);
    EXPECT_TRUE(log.Contains(apps.writer.browserSaveFormat, LogLevel::Warning));
}

INSTANTIATE_TEST_SUITE_P(
    BothWays, StoreIdentity,
    testing::Values(Apps{"TestAppsSaveOpenedByTheOther", TestIdentity(), OtherIdentity()},
                    Apps{"OtherAppsSaveOpenedByTheTestApp", OtherIdentity(), TestIdentity()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreIdentityFaults, AnIdentityWithoutSaveMarkersIsRefusedBeforeTheFileIsMade) {
    TempDir dir;
    const AppIdentity blank;
    AppIdentity noId = TestIdentity();
    noId.sqliteApplicationId = 0;
    AppIdentity noFormat = TestIdentity();
    noFormat.browserSaveFormat.clear();
    for (const AppIdentity& identity : {noId, noFormat, blank})
        EXPECT_THROW(Store::OpenFile(Store::DefaultFile(dir.Path()), identity), Error);
    EXPECT_TRUE(dir.Find("").empty());

    // A world that saves to a file says so when it is given no identity.
    WorldOptions options;
    options.saveFile = Store::DefaultFile(dir.Path());
    World world(options);
    try {
        world.store();
        ADD_FAILURE() << "a world with a save file and no identity opened its store";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("WorldOptions::identity"), std::string::npos)
            << e.what();
    }
}

TEST(StoreIdentityFaults, TheSaveFolderMustBeOnePlainName) {
    for (const char* name : {"", ".", "..", "a/b", "/abs"}) {
        AppIdentity identity = TestIdentity();
        identity.saveFolderName = name;
        EXPECT_THROW(Store::DefaultDirectory(identity), Error) << "'" << name << "'";
    }
    EXPECT_EQ(Store::DefaultDirectory(OtherIdentity()).filename(), "other-app");
}

}  // namespace
}  // namespace engine
