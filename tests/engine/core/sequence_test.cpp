// Timed sequences and delayed calls: when they resume, and what stops them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"

namespace engine {
namespace {

class Sequencer : public Behaviour {
  public:
    std::vector<int> marks;
    bool gate = false;
    float firedAt = -1.f;
    int ticks = 0;

    Task Waits() {
        marks.push_back(1);
        co_await Seconds(0.5f);
        marks.push_back(2);
        co_await NextFrame();
        marks.push_back(3);
        // Waits on a condition of the behaviour, with no time limit: while gate is false the
        // sequence stays here.
        co_await Until([this] { return gate; });
        marks.push_back(4);
        // Mark 6 has to wait for all of Inner, so 5 comes before it.
        co_await Inner();
        marks.push_back(6);
    }
    Task Inner() {
        co_await Seconds(0.1f);
        marks.push_back(5);
    }
    Task Forever() {
        for (;;) {
            co_await NextFrame();
            marks.push_back(9);
        }
    }
    Task StopsItself() {
        marks.push_back(7);
        // Called by the very sequence it stops, so the coroutine's frame is still in use during
        // the call; the next wait is where it ends for good.
        StopAllSequences();
        co_await NextFrame();
        marks.push_back(8);  // never reached
    }
    // Counts its resumes, and says when its frame is freed, where both outlive
    // the behaviour.
    Task CountsOutside(int* resumes, bool* freed) {
        // The loop has no end, so the destructor runs only when the suspended coroutine is
        // destroyed, which is the moment the test looks for.
        struct Sentinel {
            bool* freed;
            ~Sentinel() { *freed = true; }
        } sentinel{freed};
        for (;;) {
            co_await NextFrame();
            ++*resumes;
        }
    }
    void Fire() { firedAt = float(world().time().time); }
    void Tick() { ++ticks; }
};

struct Sequences : ::testing::Test {
    World world;
    // Each member is built from the one above it, so their order matters.
    SceneObject& object = world.CreateObject("seq");
    Sequencer& seq = object.AddComponent<Sequencer>();
};

TEST_F(Sequences, ResumeAfterTheirWaitsInOrder) {
    seq.StartSequence(seq.Waits());
    EXPECT_EQ(seq.marks, std::vector<int>{1});  // ran at once up to the first wait
    world.RunFor(0.45f);
    EXPECT_EQ(seq.marks, std::vector<int>{1});
    while (seq.marks.size() < 2) world.Step();
    // Due at 0.5 s but seen only when a frame reaches it, hence the slack of one 1/60 s frame.
    EXPECT_NEAR(world.time().time, 0.5, 1.0 / 60.0 + 1e-6);
    world.Step();
    EXPECT_EQ(seq.marks, (std::vector<int>{1, 2, 3}));
    world.RunFrames(5);
    EXPECT_EQ(seq.marks.size(), 3u);
    seq.gate = true;
    world.Step();
    EXPECT_EQ(seq.marks, (std::vector<int>{1, 2, 3, 4}));
    world.RunFor(0.2f);
    EXPECT_EQ(seq.marks, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(Sequences, DeactivationStopsSequencesButNotDelayedCalls) {
    seq.StartSequence(seq.Forever());
    seq.CallLater(&Sequencer::Fire, 0.5f);
    world.RunFrames(2);
    EXPECT_EQ(seq.marks.size(), 2u);
    object.SetActive(false);
    world.RunFor(1.f);
    object.SetActive(true);
    world.RunFrames(3);
    EXPECT_EQ(seq.marks.size(), 2u) << "the stopped sequence must never resume";
    // The call came due while the object was inactive. A time near 0.5 and not past 1 shows it was
    // made then and not held until the object woke.
    EXPECT_NEAR(seq.firedAt, 0.5f, 1.f / 60.f + 1e-4f);
}

TEST_F(Sequences, ADestroyedOwnersSequenceNeverResumesAndIsFreed) {
    int resumes = 0;
    bool freed = false;
    seq.StartSequence(seq.CountsOutside(&resumes, &freed));
    world.Step();
    ASSERT_EQ(resumes, 1);
    world.DestroyImmediate(object);
    EXPECT_TRUE(freed) << "the coroutine's locals must go with its owner";
    world.RunFrames(3);  // would also touch freed memory if it resumed (ASan)
    EXPECT_EQ(resumes, 1);
}

TEST_F(Sequences, StoppingFromInsideASequenceIsSafe) {
    seq.StartSequence(seq.StopsItself());
    world.RunFrames(2);
    EXPECT_EQ(seq.marks, std::vector<int>{7});
}

TEST_F(Sequences, RepeatingCallsAndCancel) {
    seq.CallEvery(&Sequencer::Tick, 0.1f, 0.2f);
    EXPECT_TRUE(seq.IsCalling(&Sequencer::Tick));
    world.RunFor(0.75f);  // 0.1, 0.3, 0.5, 0.7
    EXPECT_EQ(seq.ticks, 4);
    seq.CancelCalls(&Sequencer::Tick);
    EXPECT_FALSE(seq.IsCalling());
    // Without the cancel, calls at 0.9, 1.1, 1.3, 1.5 and 1.7 would fall in this second.
    world.RunFor(1.f);
    EXPECT_EQ(seq.ticks, 4);
}

TEST_F(Sequences, ScaledWaitsFollowTheTimeScale) {
    world.time().timeScale = 0.5f;
    seq.CallLater(&Sequencer::Fire, 0.5f);
    // At half speed 59 frames of 1/60 s make about 0.492 s of scaled time, just short of the wait,
    // and 61 make about 0.508. The 60th lands on the limit itself and is passed over.
    world.RunFrames(59);
    EXPECT_LT(seq.firedAt, 0.f);
    world.RunFrames(2);
    EXPECT_GE(seq.firedAt, 0.5f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// 0.02f is slightly less than 0.02, so 25 frames sum to about 0.49999999 s. A plain comparison
// with 0.5 would wait for frame 26.
TEST_F(Sequences, AWaitEndsOnTheFrameItIsDueEvenWithFloatFrameLengths) {
    seq.StartSequence(seq.Waits());
    int frames = 0;
    while (seq.marks.size() < 2 && frames < 100) {
        world.Step(0.02f);
        ++frames;
    }
    EXPECT_EQ(frames, 25);  // 0.5 s of 0.02 s frames, not one more
}

}  // namespace
}  // namespace engine
