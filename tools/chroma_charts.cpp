// chroma_charts: writes every generated level into data/charts/, or checks
// that the files there are what the generator makes.
//
//   chroma_charts --write [--data DIR]   write the files, one summary line a level
//   chroma_charts --check [--data DIR]   exit 1 and name each file that is out of date
//
// DIR is the data folder (the source tree's data/ by default).
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "game/levels/level_files.h"

int main(int argc, char** argv) {
    bool write = false, check = false;
    // The source tree's data, which the build's copy is made from.
    engine::Resources::SetDataDirectory(CHROMA_DATA_DIR);
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--write") {
            write = true;
        } else if (a == "--check") {
            check = true;
        } else if (a == "--data" && i + 1 < argc) {
            engine::Resources::SetDataDirectory(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: chroma_charts --write|--check [--data DIR]\n");
            return 2;
        }
    }
    if (write == check) {
        std::fprintf(stderr, "usage: chroma_charts --write|--check [--data DIR]\n");
        return 2;
    }
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    std::vector<LevelFiles::File> files;
    std::vector<std::string> summary;
    std::string error;
    if (!LevelFiles::Make(files, error, &summary)) {
        std::fprintf(stderr, "chroma_charts: %s\n", error.c_str());
        return 1;
    }
    const auto dir = engine::Resources::DataDirectory();
    int stale = 0;
    for (const LevelFiles::File& f : files) {
        const auto path = dir / f.path;
        std::ifstream in(path, std::ios::binary);
        std::stringstream now;
        now << in.rdbuf();
        const bool current = in.good() || in.eof() ? now.str() == f.text : false;
        if (check) {
            if (!current) {
                std::printf("out of date: %s\n", path.string().c_str());
                ++stale;
            }
            continue;
        }
        if (current) continue;
        std::ofstream o(path, std::ios::binary | std::ios::trunc);
        o << f.text;
        if (!o) {
            std::fprintf(stderr, "chroma_charts: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    if (write)
        for (const std::string& line : summary) std::printf("%s\n", line.c_str());
    else if (stale == 0)
        std::printf("charts are current (%zu files)\n", files.size());
    return stale ? 1 : 0;
}
