// The fuzzers' seed corpus as a regression test: every committed input goes
// through the same entry the fuzzer calls, in the ordinary (sanitizer) build,
// so damage that once crashed a reader keeps being refused without a crash.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "fuzz_entries.h"

namespace {

namespace fs = std::filesystem;

struct Target {
    const char* folder;
    void (*entry)(const uint8_t*, size_t);
};

class FuzzCorpus : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzCorpus, EveryInputIsReadOrRefusedWithoutACrash) {
    const fs::path dir = fs::path(CHROMA_FUZZ_CORPUS) / GetParam().folder;
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    engine::LogCapture quiet;
    bool any = false;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        SCOPED_TRACE(e.path().string());
        std::ifstream in(e.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        GetParam().entry(bytes.data(), bytes.size());
        any = true;
    }
    EXPECT_TRUE(any) << "the corpus of " << GetParam().folder << " is empty";
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzCorpus,
                         ::testing::Values(Target{"chart", FuzzEntry::Chart},
                                           Target{"song", FuzzEntry::Song},
                                           Target{"assets", FuzzEntry::Assets}),
                         [](const auto& info) { return std::string(info.param.folder); });

}  // namespace
