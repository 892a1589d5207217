// The browser save over a storage area like the page's localStorage: values
// come back as they went in, a frame's commit counts whole or not at all even
// when the page goes between two item writes, and a save that cannot be read
// is kept aside byte for byte before a fresh one starts.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/browser_store_backend.h"
#include "support/test_identity.h"

namespace engine {
namespace {

using test_support::TestIdentity;

constexpr const char* kName = "chromaroll/save";

// Hands the backend a view of an area the test keeps, as the browser keeps
// localStorage when the page goes.
class Borrowed final : public StorageArea {
  public:
    explicit Borrowed(MemoryStorageArea& area) : area_(area) {}
    std::optional<std::string> Get(const std::string& key) const override { return area_.Get(key); }
    bool Set(const std::string& key, const std::string& value) override {
        return area_.Set(key, value);
    }
    void Remove(const std::string& key) override { area_.Remove(key); }
    std::vector<std::string> Keys() const override { return area_.Keys(); }

  private:
    MemoryStorageArea& area_;
};

class BrowserStore : public ::testing::Test {
  protected:
    std::unique_ptr<BrowserStoreBackend> Open(std::vector<StoreRow>& rows) {
        return BrowserStoreBackend::Open(std::make_unique<Borrowed>(area), kName,
                                         TestIdentity().browserSaveFormat, rows);
    }
    std::map<std::string, StoreValue> Reopen() {
        std::vector<StoreRow> rows;
        EXPECT_NE(Open(rows), nullptr);
        std::map<std::string, StoreValue> values;
        for (auto& row : rows) values.emplace(row.key, row.value);
        return values;
    }
    static bool Commit(
        BrowserStoreBackend& backend, bool clearAll,
        const std::vector<std::pair<std::string, std::optional<StoreValue>>>& changes) {
        std::vector<StoreChange> list;
        for (const auto& [key, value] : changes) list.push_back({key, value ? &*value : nullptr});
        return backend.Commit(clearAll, list);
    }
    // The save's own items, without the format mark.
    std::map<std::string, std::string> Rows() const {
        std::map<std::string, std::string> rows;
        for (const auto& [key, value] : area.items)
            if (key.starts_with(std::string(kName) + "/k/")) rows.emplace(key, value);
        return rows;
    }

    MemoryStorageArea area;
    LogCapture log;
};

TEST_F(BrowserStore, EveryKindOfValueComesBackExactly) {
    const std::vector<std::pair<std::string, StoreValue>> values = {
        {"coin", 1234},
        {"lowest", std::numeric_limits<int>::min()},
        {"highest", std::numeric_limits<int>::max()},
        {"tenth", 0.1f},
        {"tiny", 1e-38f},
        {"negative", -2.5f},
        {"ballcolor", std::string("Yellow")},
        {"empty", std::string()},
        // Text that looks like the journal's own syntax, and more than ASCII.
        {"tricky", std::string("S3:abc\nD1:x 12:34 \xE2\x98\x85")},
        {"key with/slash and: colon", 7},
    };
    {
        std::vector<StoreRow> rows;
        auto backend = Open(rows);
        ASSERT_NE(backend, nullptr);
        EXPECT_TRUE(rows.empty());
        std::vector<std::pair<std::string, std::optional<StoreValue>>> changes;
        for (const auto& [key, value] : values) changes.emplace_back(key, value);
        ASSERT_TRUE(Commit(*backend, false, changes));
    }
    const auto read = Reopen();
    ASSERT_EQ(read.size(), values.size());
    for (const auto& [key, value] : values) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(read.contains(key));
        EXPECT_EQ(read.at(key), value);
    }
    EXPECT_FALSE(area.items.contains(std::string(kName) + "/journal"));
}

TEST_F(BrowserStore, DeletesAndClearingTouchOnlyThisSave) {
    area.items["another-game/coin"] = "99";
    area.items["chromaroll/save-other/x"] = "1";
    std::vector<StoreRow> rows;
    auto backend = Open(rows);
    ASSERT_TRUE(Commit(*backend, false, {{"a", 1}, {"b", 2}, {"c", 3}}));
    ASSERT_TRUE(Commit(*backend, false, {{"b", std::nullopt}}));
    EXPECT_EQ(Reopen(), (std::map<std::string, StoreValue>{{"a", 1}, {"c", 3}}));
    ASSERT_TRUE(Commit(*backend, true, {{"d", 4}}));
    EXPECT_EQ(Reopen(), (std::map<std::string, StoreValue>{{"d", 4}}));
    EXPECT_EQ(area.items.at("another-game/coin"), "99");
    EXPECT_EQ(area.items.at("chromaroll/save-other/x"), "1");
}

// The page is closed, or the quota runs out, part way through a commit.
TEST_F(BrowserStore, ACommitCountsWholeOrNotAtAll) {
    struct Case {
        const char* what;
        int setsBeforeFull;  // sets that get through during the second commit
        std::map<std::string, StoreValue> afterReopen;
    };
    const std::vector<Case> cases = {
        // Not even the journal: the save reads as before the commit.
        {"refused at once", 0, {{"coin", 10}, {"level", 1}, {"song", std::string("a")}}},
        // The journal and one row: the save reads as after it.
        {"refused after the journal and one row", 2, {{"coin", 20}, {"level", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        area.items.clear();
        std::vector<StoreRow> rows;
        auto backend = Open(rows);
        ASSERT_TRUE(
            Commit(*backend, false, {{"coin", 10}, {"level", 1}, {"song", std::string("a")}}));
        area.setsBeforeFull = c.setsBeforeFull;
        EXPECT_FALSE(Commit(*backend, false, {{"coin", 20}, {"level", 2}, {"song", std::nullopt}}));
        area.setsBeforeFull = -1;
        backend.reset();
        EXPECT_EQ(Reopen(), c.afterReopen);
        // The unfinished commit was finished when the save opened.
        EXPECT_FALSE(area.items.contains(std::string(kName) + "/journal"));
    }
    EXPECT_TRUE(log.Contains("storage full", LogLevel::Error));
}

TEST_F(BrowserStore, AFailedCommitIsOfferedAgainAndThenLands) {
    std::vector<StoreRow> rows;
    auto backend = Open(rows);
    area.setsBeforeFull = 0;
    EXPECT_FALSE(Commit(*backend, false, {{"coin", 5}}));
    EXPECT_FALSE(Commit(*backend, false, {{"coin", 6}}));
    // Logged once, not once a frame.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    area.setsBeforeFull = -1;
    EXPECT_TRUE(Commit(*backend, false, {{"coin", 6}}));
    EXPECT_EQ(Reopen(), (std::map<std::string, StoreValue>{{"coin", 6}}));
}

TEST_F(BrowserStore, AnUnreadableSaveIsKeptAsideAndAFreshOneStarts) {
    const std::string mark = std::string(kName) + "/format";
    const std::string row = std::string(kName) + "/k/coin";
    const std::string journal = std::string(kName) + "/journal";
    struct Case {
        const char* what;
        std::map<std::string, std::string> items;
        const char* fault;
    };
    const std::vector<Case> cases = {
        {"another format", {{mark, "test-bench-save 9"}, {row, "i5"}}, "test-bench-save 9"},
        {"a row that is no value",
         {{mark, TestIdentity().browserSaveFormat}, {row, "i12x"}},
         "i12x"},
        {"a row of an unknown kind", {{mark, TestIdentity().browserSaveFormat}, {row, "q1"}}, "q1"},
        {"a journal cut short",
         {{mark, TestIdentity().browserSaveFormat}, {row, "i5"}, {journal, "S4:coin9:i1"}},
         "unfinished commit"},
        {"rows without a mark", {{row, "i5"}}, "no format mark"},
        {"an item that is none of a save's",
         {{mark, TestIdentity().browserSaveFormat}, {std::string(kName) + "/x", "1"}},
         "none of a save's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        area.items = c.items;
        area.items["another-game/coin"] = "99";
        log.Clear();
        std::vector<StoreRow> rows;
        auto backend = Open(rows);
        ASSERT_NE(backend, nullptr);
        EXPECT_TRUE(rows.empty());
        // Every item of the save, as it was, under the aside name.
        const std::string aside = backend->keptAside();
        ASSERT_TRUE(aside.starts_with(std::string(kName) + "-aside-"));
        for (const auto& [key, value] : c.items) {
            const std::string kept = aside + key.substr(std::string(kName).size() + 1);
            ASSERT_TRUE(area.items.contains(kept)) << kept;
            EXPECT_EQ(area.items.at(kept), value);
            EXPECT_FALSE(area.items.contains(key) && key != mark) << key;
        }
        EXPECT_EQ(area.items.at(mark), TestIdentity().browserSaveFormat);
        EXPECT_EQ(area.items.at("another-game/coin"), "99");
        EXPECT_TRUE(log.Contains(c.fault, LogLevel::Warning));
        EXPECT_TRUE(log.Contains(aside, LogLevel::Warning));
        // The fresh save works.
        ASSERT_TRUE(Commit(*backend, false, {{"coin", 1}}));
        EXPECT_EQ(Reopen(), (std::map<std::string, StoreValue>{{"coin", 1}}));
    }
}

TEST_F(BrowserStore, ASecondSaveKeptAsideInTheSameSecondGetsItsOwnName) {
    std::vector<std::string> asides;
    for (int i = 0; i < 2; ++i) {
        area.items[std::string(kName) + "/format"] = "broken";
        std::vector<StoreRow> rows;
        auto backend = Open(rows);
        ASSERT_NE(backend, nullptr);
        asides.push_back(backend->keptAside());
    }
    EXPECT_NE(asides[0], asides[1]);
    EXPECT_EQ(area.items.at(asides[0] + "format"), "broken");
    EXPECT_EQ(area.items.at(asides[1] + "format"), "broken");
}

TEST_F(BrowserStore, ASaveThatCannotBeKeptAsideIsLeftAsItIs) {
    area.items = {{std::string(kName) + "/format", "broken"},
                  {std::string(kName) + "/k/coin", "i5000"}};
    const auto before = area.items;
    area.setsBeforeFull = 1;  // the copy's first item gets through, the second does not
    std::vector<StoreRow> rows;
    EXPECT_EQ(Open(rows), nullptr);
    EXPECT_EQ(area.items, before);
    EXPECT_TRUE(log.Contains("left as it is", LogLevel::Error));
}

TEST(BrowserStoreValues, TextThatIsNoValueIsRefused) {
    for (const char* text :
         {"", "i", "i1.5", "i99999999999", "f", "fnan", "finf", "f1e99", "f1.0x", "x1"}) {
        SCOPED_TRACE(text);
        StoreValue value;
        EXPECT_FALSE(BrowserStoreBackend::Decode(text, value));
    }
}

}  // namespace
}  // namespace engine
