// The store's costs as the game meets them: reads and writes of keys already in
// memory (the frame-to-frame case), and the end-of-frame commit of a busy frame
// to a real file.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/store/store.h"
#include "game/game_identity.h"

namespace {

constexpr size_t kKeyCount = 1024;  // a power of two: the key index wraps with a mask

std::vector<std::string> MakeKeys(size_t count) {
    std::vector<std::string> keys;
    for (size_t i = 0; i < count; ++i) keys.push_back("player.progress.song" + std::to_string(i));
    return keys;
}

void BM_StoreGetInt(benchmark::State& state) {
    auto store = engine::Store::OpenMemory();
    const auto keys = MakeKeys(kKeyCount);
    for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i));
    std::vector<std::string_view> views(keys.begin(), keys.end());
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetInt(views[i]));
        i = (i + 1) & (kKeyCount - 1);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_StoreGetInt);

void BM_StoreSetInt(benchmark::State& state) {
    auto store = engine::Store::OpenMemory();
    const auto keys = MakeKeys(kKeyCount);
    for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], 0);
    std::vector<std::string_view> views(keys.begin(), keys.end());
    size_t i = 0;
    int value = 1;
    for (auto _ : state) {
        store->SetInt(views[i], value++);
        i = (i + 1) & (kKeyCount - 1);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_StoreSetInt);

// One frame that changed 100 keys (ints, floats and short strings), committed to
// a save in /tmp. Pass `durable` to measure Save() instead, which also syncs.
void CommitFrames(benchmark::State& state, bool durable) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("chroma-store-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    {
        auto store =
            engine::Store::OpenFile(engine::Store::DefaultFile(dir), chroma::GameIdentity());
        const auto keys = MakeKeys(100);
        int frame = 0;
        for (auto _ : state) {
            ++frame;
            for (size_t k = 0; k < keys.size(); ++k) {
                int value = frame * 100 + static_cast<int>(k);
                switch (k % 3) {
                    case 0:
                        store->SetInt(keys[k], value);
                        break;
                    case 1:
                        store->SetFloat(keys[k], static_cast<float>(value) * 0.5f);
                        break;
                    default:
                        store->SetString(keys[k], "item-" + std::to_string(value));
                        break;
                }
            }
            if (durable)
                store->Save();
            else
                store->CommitFrame();
        }
        if (store->PendingChanges() != 0) state.SkipWithError("a commit failed");
        state.counters["keys/commit"] = 100;
    }
    std::filesystem::remove_all(dir);
}

void BM_StoreCommitFrame100Keys(benchmark::State& state) {
    CommitFrames(state, false);
}
BENCHMARK(BM_StoreCommitFrame100Keys)->Unit(benchmark::kMicrosecond);

void BM_StoreSave100Keys(benchmark::State& state) {
    CommitFrames(state, true);
}
BENCHMARK(BM_StoreSave100Keys)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
