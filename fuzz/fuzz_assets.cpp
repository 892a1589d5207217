// libFuzzer harness: the assets reader (see fuzz_entries.h).
#include <cstddef>
#include <cstdint>

#include "engine/core/log.h"
#include "fuzz_entries.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every refusal logs a line; millions of them would drown the fuzzer's own.
    engine::Log::SetStderrEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEntry::Assets(data, size);
    return 0;
}
