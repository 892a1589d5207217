// The figures behind --stats. Process start and memory come from
// /proc/self/stat and /proc/self/status; frame times land in the log-scale
// histogram the header describes, and the median is read back from it as the
// middle of its bucket.
#include "run_stats.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace chroma {
namespace {

std::optional<long> StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return std::nullopt;
}

}  // namespace

std::optional<double> RunStats::MillisecondsSinceProcessStart() {
    std::ifstream statFile("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    // The command name (field 2) may hold spaces: count fields from its closing parenthesis.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    // Fields 3 .. 21, then the start time (22) in clock ticks since boot.
    for (int i = 3; i <= 21; ++i)
        if (!(rest >> field)) return std::nullopt;
    unsigned long long startTicks = 0;
    if (!(rest >> startTicks)) return std::nullopt;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return std::nullopt;
    const double nowMs = double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
    return nowMs - double(startTicks) * 1e3 / double(ticksPerSecond);
}

std::optional<long> RunStats::PeakResidentKb() {
    return StatusKb("VmHWM");
}

std::optional<long> RunStats::ResidentKb() {
    return StatusKb("VmRSS");
}

double RunStats::Median(std::vector<double> frameMs) {
    if (frameMs.empty()) return 0.0;
    const auto middle = frameMs.begin() + std::ptrdiff_t(frameMs.size() / 2);
    std::nth_element(frameMs.begin(), middle, frameMs.end());
    return *middle;
}

void RunStats::AddFrame(double milliseconds) {
    if (!(milliseconds >= 0.0)) milliseconds = 0.0;
    int bucket = 0;
    if (milliseconds > kLowestMs)
        bucket = std::min(kBuckets - 1,
                          int(std::log(milliseconds / kLowestMs) / std::log(kBucketRatio)) + 1);
    // A bucket of a run longer than 2^32 frames stays full rather than wrapping.
    if (buckets_[size_t(bucket)] != UINT32_MAX) ++buckets_[size_t(bucket)];
    ++count_;
    if (milliseconds > kLongFrameMs) ++longFrames_;
    slowest_ = std::max(slowest_, milliseconds);
}

double RunStats::MedianMs() const {
    if (count_ == 0) return 0.0;
    // The frame in the middle (the upper one of an even count, as Median does).
    const int64_t rank = count_ / 2;
    int64_t seen = 0;
    for (int b = 0; b < kBuckets; ++b) {
        seen += buckets_[size_t(b)];
        if (seen > rank) {
            if (b == 0) return 0.0;
            // The bucket's middle on the log scale: within half a percent of any frame in it.
            const double low = kLowestMs * std::pow(kBucketRatio, double(b - 1));
            return std::min(low * std::sqrt(kBucketRatio), slowest_);
        }
    }
    return slowest_;
}

void RunStats::Mark(const char* step) {
    if (homeShown_) return;
    char line[128];
    if (auto ms = MillisecondsSinceProcessStart())
        std::snprintf(line, sizeof line, "%s%s %.0f ms", marks_.empty() ? "" : ", ", step, *ms);
    else
        std::snprintf(line, sizeof line, "%s%s", marks_.empty() ? "" : ", ", step);
    marks_ += line;
}

void RunStats::FirstHomeFrameShown() {
    if (homeShown_) return;
    homeShown_ = true;
    if (!marks_.empty()) std::printf("stats: start-up steps: %s\n", marks_.c_str());
    if (auto ms = MillisecondsSinceProcessStart())
        std::printf("stats: first home-screen frame on screen %.0f ms after the process started\n",
                    *ms);
    else
        std::printf("stats: first home-screen frame on screen (process start unknown: no /proc)\n");
    std::fflush(stdout);
}

std::string RunStats::Summary() const {
    char line[256];
    std::string out;
    if (count_ > 0) {
        std::snprintf(line, sizeof line, "stats: %lld frames, median %.2f ms, slowest %.2f ms\n",
                      static_cast<long long>(count_), MedianMs(), slowest_);
        out += line;
    }
    if (longFrames_ > 0) {
        std::snprintf(line, sizeof line,
                      "stats: %lld frames over %.0f ms, each counted as one normal frame of play\n",
                      static_cast<long long>(longFrames_), kLongFrameMs);
        out += line;
    }
    if (auto peak = PeakResidentKb()) {
        std::snprintf(line, sizeof line, "stats: peak resident memory %.1f MB (VmHWM %ld kB)\n",
                      double(*peak) / 1024.0, *peak);
        out += line;
    }
    return out;
}

}  // namespace chroma
