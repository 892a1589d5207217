// RunStats: the figures the app prints with --stats — how long the process
// took to put its first home-screen frame on screen, the frame times of the
// run, and the peak resident memory at exit. Read from the kernel's
// /proc/self files, so the process start includes loading the executable and
// its libraries, not only main().
//
// Frame times go into a fixed histogram, not a list, so a run of any length
// costs the same few kilobytes: buckets 1 % wide on a logarithmic scale from
// 1 µs to 1000 s (the median is read to within 1 %), with the count, the sum
// and the slowest frame kept exactly.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace chroma {

class RunStats {
  public:
    // Milliseconds since the kernel started this process (10 ms steps: the
    // start is kept in clock ticks). Empty where /proc cannot be read.
    static std::optional<double> MillisecondsSinceProcessStart();
    // Kilobytes; empty where /proc cannot be read.
    static std::optional<long> PeakResidentKb();
    static std::optional<long> ResidentKb();

    // The middle frame time; 0 without frames.
    static double Median(std::vector<double> frameMs);

    static constexpr double kLowestMs = 1e-3;
    static constexpr double kBucketRatio = 1.01;
    static constexpr int kBuckets = 2084;  // 1e-3 ms * 1.01^2083 > 1e6 ms
    // A frame over this is a stall (the game clock counts it as one normal frame).
    static constexpr double kLongFrameMs = 1000.0;

    void AddFrame(double milliseconds);
    int64_t frameCount() const { return count_; }
    // The median frame time from the histogram (within 1 %); 0 without frames.
    double MedianMs() const;
    double SlowestMs() const { return slowest_; }
    // Notes how long after the process start a step of the start-up ended;
    // the notes print with the first home-screen frame.
    void Mark(const char* step);
    // Once, for the first frame of the home screen shown on screen.
    void FirstHomeFrameShown();
    // Frames, median and slowest frame, peak memory: one line each.
    std::string Summary() const;

  private:
    std::array<uint32_t, kBuckets> buckets_{};
    int64_t count_ = 0;
    int64_t longFrames_ = 0;
    double slowest_ = 0.0;
    std::string marks_;
    bool homeShown_ = false;
};

}  // namespace chroma
