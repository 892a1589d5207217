// What the GL frame benchmarks share: the phone-sized frame they draw, and two
// readings taken beside the frame times (the rasteriser's threads, the
// process's CPU time). Linux only: both read the process's own /proc entries
// and clocks.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <time.h>

namespace gl_bench {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Rasteriser threads Mesa's llvmpipe runs in this process (it names them).
inline int LlvmpipeThreads() {
    int n = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("llvmpipe", 0) == 0) ++n;
    }
    return n;
}

// CPU time of every thread of the process: the frame's work, whatever else
// the machine is busy with (wall time on a loaded machine measures the queue).
inline double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

}  // namespace gl_bench
