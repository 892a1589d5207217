// RunStats: the figures the app prints with --stats — how long the process
// took to put its first home-screen frame on screen, the frame times of the
// run, and the peak resident memory at exit. Read from the kernel's
// /proc/self files, so the process start includes loading the executable and
// its libraries, not only main().
#pragma once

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

    void AddFrame(double milliseconds) { frames_.push_back(milliseconds); }
    // Notes how long after the process start a step of the start-up ended;
    // the notes print with the first home-screen frame.
    void Mark(const char* step);
    // Once, for the first frame of the home screen shown on screen.
    void FirstHomeFrameShown();
    // Frames, median and slowest frame, peak memory: one line each.
    std::string Summary() const;

  private:
    std::vector<double> frames_;
    std::string marks_;
    bool homeShown_ = false;
};

}  // namespace chroma
