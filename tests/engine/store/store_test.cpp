// What every store does, on disk or in memory: each case runs on both back ends.
// "Next session" is the point where the two differ: the file store is closed
// (committing at quit) and opened again as the next run of the game would; the
// memory store commits its frame and carries on.
#include "engine/store/store.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "store_test_support.h"
#include "support/test_identity.h"

namespace engine {
namespace {

using test_support::TestIdentity;

using store_test::RawDb;
using store_test::TempDir;

enum class Backend { Memory, File };
void PrintTo(Backend backend, std::ostream* out) {
    *out << (backend == Backend::File ? "File" : "Memory");
}

class StoreBehaviour : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override { store_ = Open(); }

    std::unique_ptr<Store> Open() {
        return GetParam() == Backend::File
                   ? Store::OpenFile(Store::DefaultFile(dir_.Path()), TestIdentity())
                   : Store::OpenMemory();
    }
    Store& NextSession() {
        if (GetParam() == Backend::File) {
            store_.reset();
            store_ = Open();
        } else {
            store_->CommitFrame();
        }
        return *store_;
    }
    Store& store() { return *store_; }

    TempDir dir_;
    std::unique_ptr<Store> store_;
};

struct Sample {
    std::string key;
    StoreValue value;
};

void Put(Store& store, const Sample& sample) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) store.SetInt(sample.key, v);
            if constexpr (std::is_same_v<T, float>) store.SetFloat(sample.key, v);
            if constexpr (std::is_same_v<T, std::string>) store.SetString(sample.key, v);
        },
        sample.value);
}

// Floats compare by their bits (so -0 is not 0), except NaN, which has many.
void ExpectStored(const Store& store, const Sample& sample) {
    SCOPED_TRACE("key '" + sample.key + "' (" + std::to_string(sample.key.size()) + " bytes)");
    EXPECT_TRUE(store.HasKey(sample.key));
    if (const int* i = std::get_if<int>(&sample.value)) {
        EXPECT_EQ(store.GetInt(sample.key, 12345), *i);
    }
    if (const float* f = std::get_if<float>(&sample.value)) {
        float read = store.GetFloat(sample.key, 12345.f);
        if (std::isnan(*f))
            EXPECT_TRUE(std::isnan(read)) << read;
        else
            EXPECT_EQ(std::memcmp(&read, f, sizeof read), 0) << read << " != " << *f;
    }
    if (const std::string* s = std::get_if<std::string>(&sample.value)) {
        std::string read = store.GetString(sample.key, "<default>");
        EXPECT_EQ(read.size(), s->size());
        EXPECT_TRUE(read == *s) << "first 80 bytes: " << read.substr(0, 80);
    }
}

const std::vector<Sample>& Samples() {
    static const std::vector<Sample> samples = {
        {"zero", 0},
        {"minus one", -1},
        {"int max", INT_MAX},
        {"int min", INT_MIN},
        {"tenth", 0.1f},
        {"whole float", 2.0f},
        {"negative zero", -0.0f},
        {"float max", std::numeric_limits<float>::max()},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"infinity", std::numeric_limits<float>::infinity()},
        {"minus infinity", -std::numeric_limits<float>::infinity()},
        {"not a number", std::numeric_limits<float>::quiet_NaN()},
        {"empty", std::string()},
        {"quotes", std::string("it's \"quoted\" ''; --")},
        {"utf8", std::string("Ünïcødé 音楽 🎵 ça")},
        {"embedded nul", std::string("before\0after", 12)},
        {"looks numeric", std::string("42")},
        {"long", std::string(1 << 20, 'x') + "end"},
        {"", 7},
        {"ключ 音 🎵", std::string("value")},
        {std::string(4096, 'k'), 99},
        {"key\nwith\ttabs and \"quotes\"", 1.5f},
    };
    return samples;
}

TEST_P(StoreBehaviour, ValuesRoundTripExactly) {
    for (const Sample& sample : Samples()) Put(store(), sample);
    for (const Sample& sample : Samples()) ExpectStored(store(), sample);
    NextSession();
    for (const Sample& sample : Samples()) ExpectStored(store(), sample);
}

TEST_P(StoreBehaviour, ValueOfAnotherTypeReadsAsTheDefault) {
    // Whole numbers in both, so that a store that converted between int and float
    // (or let SQLite do it) would read a plausible value instead of the default.
    store().SetInt("int", 2);
    store().SetFloat("float", 2.0f);
    store().SetString("string", "2");
    for (int session = 0; session < 2; ++session) {
        SCOPED_TRACE(session == 0 ? "before commit" : "next session");
        EXPECT_EQ(store().GetFloat("int", -1.f), -1.f);
        EXPECT_EQ(store().GetString("int", "d"), "d");
        EXPECT_EQ(store().GetInt("float", -1), -1);
        EXPECT_EQ(store().GetString("float", "d"), "d");
        EXPECT_EQ(store().GetInt("string", -1), -1);
        EXPECT_EQ(store().GetFloat("string", -1.f), -1.f);
        EXPECT_EQ(store().GetInt("absent", -1), -1);
        EXPECT_EQ(store().GetInt("absent"), 0);
        EXPECT_EQ(store().GetString("absent"), "");
        NextSession();
    }
}

TEST_P(StoreBehaviour, SetOfAnotherTypeReplacesTheValue) {
    store().SetInt("coins", 10);
    NextSession().SetString("coins", "ten");
    EXPECT_EQ(store().GetString("coins"), "ten");
    EXPECT_EQ(store().GetInt("coins", -1), -1);
    NextSession();
    EXPECT_EQ(store().GetString("coins"), "ten");
    EXPECT_EQ(store().GetInt("coins", -1), -1);
    // Within one frame too: only the last value reaches the disk.
    store().SetFloat("coins", 1.5f);
    store().SetInt("coins", 11);
    NextSession();
    EXPECT_EQ(store().GetInt("coins"), 11);
    EXPECT_EQ(store().GetFloat("coins", -1.f), -1.f);
}

TEST_P(StoreBehaviour, DeleteKeyRemovesOnlyThatKey) {
    store().SetInt("a", 1);
    store().SetInt("b", 2);
    NextSession().DeleteKey("a");
    EXPECT_FALSE(store().HasKey("a"));
    EXPECT_EQ(store().GetInt("a", -1), -1);
    NextSession();
    EXPECT_FALSE(store().HasKey("a"));
    EXPECT_EQ(store().GetInt("b"), 2);

    store().DeleteKey("never there");
    EXPECT_EQ(store().PendingChanges(), 0u);

    // Deleted and set again in the same frame: the set wins.
    store().DeleteKey("b");
    store().SetString("b", "back");
    NextSession();
    EXPECT_EQ(store().GetString("b"), "back");
}

TEST_P(StoreBehaviour, DeleteAllRemovesEverythingSetBeforeIt) {
    store().SetInt("a", 1);
    store().SetString("b", "two");
    NextSession().SetFloat("c", 3.f);
    store().DeleteAll();
    store().SetInt("after", 4);  // same frame as the wipe, so it must survive it
    for (int session = 0; session < 2; ++session) {
        SCOPED_TRACE(session == 0 ? "before commit" : "next session");
        EXPECT_FALSE(store().HasKey("a"));
        EXPECT_FALSE(store().HasKey("b"));
        EXPECT_FALSE(store().HasKey("c"));
        EXPECT_EQ(store().GetInt("after"), 4);
        NextSession();
    }
}

TEST_P(StoreBehaviour, PendingChangesCountsChangedKeysUntilCommit) {
    EXPECT_EQ(store().PendingChanges(), 0u);
    store().SetInt("a", 1);
    store().SetInt("a", 2);
    store().SetFloat("b", 1.f);
    store().SetInt("a", 2);  // the value it has: no change
    EXPECT_EQ(store().PendingChanges(), 2u);
    store().CommitFrame();
    EXPECT_EQ(store().PendingChanges(), 0u);
    store().CommitFrame();  // nothing changed
    store().SetInt("a", 2);
    EXPECT_EQ(store().PendingChanges(), 0u);
    store().DeleteKey("a");
    store().SetString("a", "x");
    EXPECT_EQ(store().PendingChanges(), 1u);
    store().Save();
    EXPECT_EQ(store().PendingChanges(), 0u);
    EXPECT_EQ(NextSession().GetString("a"), "x");
    EXPECT_EQ(store().GetFloat("b"), 1.f);
}

// Room made for a key a run may write later stores nothing: the key reads as
// absent, no change is pending, nothing lands on disk, and a later Set, a
// delete or a wipe behave as for any key.
TEST_P(StoreBehaviour, AReservedKeyStaysAbsentUntilItIsSet) {
    store().SetInt("kept", 5);
    store().CommitFrame();
    store().Reserve("star");
    store().Reserve("kept");  // a key that has a value keeps it
    store().Reserve("star");
    EXPECT_FALSE(store().HasKey("star"));
    EXPECT_EQ(store().GetInt("star", -1), -1);
    EXPECT_EQ(store().GetInt("kept"), 5);
    EXPECT_EQ(store().PendingChanges(), 0u);
    EXPECT_FALSE(NextSession().HasKey("star"));

    store().Reserve("star");
    store().SetInt("star", 2);
    EXPECT_EQ(store().PendingChanges(), 1u);
    EXPECT_EQ(NextSession().GetInt("star"), 2);

    store().Reserve("gone");
    store().DeleteKey("gone");
    store().Reserve("wiped");
    store().DeleteAll();
    EXPECT_EQ(store().GetInt("kept", -1), -1);
    EXPECT_FALSE(NextSession().HasKey("wiped"));
    EXPECT_FALSE(store().HasKey("gone"));
}

TEST_P(StoreBehaviour, SqlInKeysAndValuesIsPlainText) {
    const std::string key = "x'); DROP TABLE kv; DROP TABLE meta;--";
    const std::string value = "'); DELETE FROM kv; --\"";
    store().SetString(key, value);
    store().SetInt("x", 1);
    NextSession();
    EXPECT_EQ(store().GetString(key), value);
    EXPECT_EQ(store().GetInt("x"), 1);
    store().DeleteKey(key);
    NextSession();
    EXPECT_FALSE(store().HasKey(key));
    EXPECT_EQ(store().GetInt("x"), 1);
    if (GetParam() == Backend::File) {
        store_.reset();
        RawDb raw(Store::DefaultFile(dir_.Path()));
        EXPECT_EQ(raw.Text("SELECT count(*) FROM kv"), "1");
        EXPECT_EQ(raw.Text("PRAGMA integrity_check"), "ok");
    }
}

INSTANTIATE_TEST_SUITE_P(StoreBackends, StoreBehaviour,
                         testing::Values(Backend::Memory, Backend::File),
                         [](const testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::File ? "File" : "Memory";
                         });

}  // namespace
}  // namespace engine
