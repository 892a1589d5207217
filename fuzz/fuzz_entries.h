// The fuzzed entry points: each takes the bytes of one data file, as a
// designer (or a damaged disk) could leave it, and runs the game's reader on
// them. The libFuzzer harnesses call them, and so does the ordinary test
// suite, which feeds them every file of the committed corpus.
//
// A reader may refuse anything; what it must never do is crash, hang, read out
// of bounds, or accept a value outside the ranges the game relies on. Each
// entry checks those ranges on what it accepted and aborts when one is broken,
// so the fuzzer reports it like a crash.
#pragma once

#include <cstddef>
#include <cstdint>

namespace FuzzEntry {

// A level: data/charts/<name>.json.
void Chart(const uint8_t* data, size_t size);
// A song asset: data/songs/<name>.json.
void Song(const uint8_t* data, size_t size);
// The other JSON assets. The first byte picks the reader (material, the two
// ad network settings, the two ad data files, a shop item, the run palette);
// the rest is the file.
void Assets(const uint8_t* data, size_t size);

}  // namespace FuzzEntry
