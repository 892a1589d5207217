// Clips made ahead on worker threads: the same clip for every caller, made
// once per key, whichever of Start and Get comes first.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/clip_prerender.h"
#include "engine/audio/synth.h"

namespace engine {
namespace {

// Keys are process-wide: every test uses its own.
std::string Key(const char* test, int i = 0) {
    return std::string("ClipPrerenderTest/") + test + "/" + std::to_string(i);
}

// One note on instrument i: clips that take a moment to make, each its own.
AudioClipPtr NoteClip(int i) {
    auto clip = Synth::RenderNotes({Note{0.f, 0.3f, 60.f + float(i), 0.f, 1.f, i}});
    clip->name = "note" + std::to_string(i);
    return clip;
}

ClipPrerender::Maker Counting(std::atomic<int>& made, float value) {
    return [&made, value] {
        ++made;
        auto clip = std::make_shared<AudioClip>();
        clip->samples.assign(64, value);
        return clip;
    };
}

TEST(ClipPrerender, AStartedBatchGivesTheSameSamplesAsMakingThemHere) {
    std::vector<ClipPrerender::Job> batch;
    const int count = int(Synth::DefaultInstruments().size());
    for (int i = 0; i < count; ++i) batch.push_back({Key("notes", i), [i] { return NoteClip(i); }});
    ClipPrerender::Start(std::move(batch));
    for (int i = 0; i < count; ++i) {
        const AudioClipPtr baked =
            ClipPrerender::Get(Key("notes", i), [] { return AudioClipPtr(); });
        ASSERT_NE(baked, nullptr) << i << ": the started render, not the fallback maker";
        EXPECT_TRUE(ClipPrerender::Ready(Key("notes", i)));
        const AudioClipPtr fresh = NoteClip(i);
        EXPECT_EQ(baked->name, fresh->name);
        EXPECT_EQ(baked->samples, fresh->samples) << baked->name;
        EXPECT_EQ(ClipPrerender::Get(Key("notes", i), [] { return AudioClipPtr(); }), baked)
            << "every caller shares one clip";
    }
}

TEST(ClipPrerender, EachKeyIsMadeOnceWhoeverAsksFirst) {
    std::atomic<int> made{0};
    // Many threads ask for a key nobody started: one of them makes it.
    std::vector<AudioClipPtr> got(8);
    std::vector<std::thread> askers;
    for (size_t t = 0; t < got.size(); ++t)
        askers.emplace_back(
            [&, t] { got[t] = ClipPrerender::Get(Key("once"), Counting(made, 0.5f)); });
    for (auto& a : askers) a.join();
    EXPECT_EQ(made.load(), 1);
    for (const AudioClipPtr& clip : got) EXPECT_EQ(clip, got[0]);

    // Starting a key that is made (or started) leaves it alone.
    ClipPrerender::Start(Key("once"), Counting(made, 0.25f));
    ClipPrerender::Start(
        {{Key("once"), Counting(made, 0.25f)}, {Key("once", 1), Counting(made, 0.75f)}});
    ClipPrerender::WaitForAll();
    EXPECT_EQ(made.load(), 2) << "only the new key of the batch is made";
    EXPECT_EQ(ClipPrerender::Get(Key("once"), Counting(made, 0.f))->samples[0], 0.5f);
    EXPECT_EQ(ClipPrerender::Get(Key("once", 1), Counting(made, 0.f))->samples[0], 0.75f);
    EXPECT_FALSE(ClipPrerender::Ready(Key("never started")));
}

TEST(ClipPrerender, AMakerThatFailsFailsEveryCallerOfItsKeyOnly) {
    std::atomic<int> made{0};
    ClipPrerender::Start({{Key("fails"), []() -> AudioClipPtr { throw std::runtime_error("no"); }},
                          {Key("fails", 1), Counting(made, 1.f)}});
    ClipPrerender::WaitForAll();
    EXPECT_THROW(ClipPrerender::Get(Key("fails"), Counting(made, 0.f)), std::runtime_error);
    EXPECT_THROW(ClipPrerender::Get(Key("fails"), Counting(made, 0.f)), std::runtime_error);
    EXPECT_EQ(ClipPrerender::Get(Key("fails", 1), Counting(made, 0.f))->samples[0], 1.f)
        << "the batch goes on after a failed key";
    EXPECT_EQ(made.load(), 1);
}

}  // namespace
}  // namespace engine
