// Work in slices: the runner a threadless page steps between frames, and the
// same job run to its end on a worker where there are threads.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/sliced_job.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Done after `steps` steps; each step notes its name.
class Counted final : public SlicedJob {
  public:
    Counted(std::string name, int steps, std::vector<std::string>& trace)
        : name_(std::move(name)), steps_(steps), trace_(trace) {}
    bool Step(Duration) override {
        trace_.push_back(name_);
        return ++done_ >= steps_;
    }
    float Progress() const override { return float(done_) / float(steps_); }

  private:
    std::string name_;
    int steps_;
    int done_ = 0;
    std::vector<std::string>& trace_;
};

TEST(SliceRunner, RunsJobsInTurnAndAlwaysMovesOn) {
    std::vector<std::string> trace;
    SliceRunner runner;
    runner.Add(std::make_shared<Counted>("a", 2, trace));
    runner.Add(std::make_shared<Counted>("b", 1, trace));
    // No budget at all still makes one step, so a busy page never stalls the work.
    EXPECT_TRUE(runner.RunFor(0ms));
    EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(runner.RunFor(0ms));
    EXPECT_EQ(runner.pending(), 1u);
    EXPECT_FALSE(runner.RunFor(0ms));
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "a", "b"}));
    EXPECT_FALSE(runner.RunFor(10ms));  // nothing left: returns at once
}

TEST(SliceRunner, AJobMayQueueAnotherWhileItRuns) {
    std::vector<std::string> trace;
    SliceRunner runner;
    auto second = std::make_shared<Counted>("second", 1, trace);
    runner.Add(std::make_shared<JobList>(std::vector<std::function<void()>>{[&] {
        runner.Add(second);
        trace.push_back("first");
    }}));
    while (runner.RunFor(0ms)) {
    }
    EXPECT_EQ(trace, (std::vector<std::string>{"first", "second"}));
}

TEST(JobList, RunsWhatFitsTheBudgetAndCountsProgress) {
    int ran = 0;
    std::vector<std::function<void()>> units(4, [&ran] { ++ran; });
    JobList job(std::move(units));
    EXPECT_FLOAT_EQ(job.Progress(), 0.f);
    // A spent budget still runs one unit.
    EXPECT_FALSE(job.Step(0ms));
    EXPECT_EQ(ran, 1);
    EXPECT_FLOAT_EQ(job.Progress(), 0.25f);
    // A generous one runs the rest.
    EXPECT_TRUE(job.Step(10s));
    EXPECT_EQ(ran, 4);
    EXPECT_FLOAT_EQ(job.Progress(), 1.f);
    EXPECT_FLOAT_EQ(JobList({}).Progress(), 1.f);
}

TEST(RunInBackground, AJobRunsToItsEndOffTheCallingThread) {
    std::atomic<std::thread::id> ranOn{};
    auto job = std::make_shared<JobList>(
        std::vector<std::function<void()>>(50, [&ranOn] { ranOn = std::this_thread::get_id(); }));
    RunInBackground(job);
    const auto giveUp = std::chrono::steady_clock::now() + 30s;
    while (job->Progress() < 1.f && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(1ms);
    ASSERT_FLOAT_EQ(job->Progress(), 1.f);
    EXPECT_NE(ranOn.load(), std::this_thread::get_id());
}

}  // namespace
}  // namespace engine
