// UiAnimation: triggers play their clip from the start and end on its last key.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_animation.h"
#include "ui_test_fixture.h"

namespace engine {
namespace {

using ui_test::UiFixture;

// Plays keyframe clips on a panel with a title and compares the animated properties with values
// worked out by hand after a number of frames. SetTrigger applies a clip's first values at once,
// and the world's frames then advance it at 60 per second. Tracks with an empty target act on the
// panel that holds the UiAnimation, while a named target is looked up among its children. Each
// test gets its own panel and a fresh "Show" clip.
class UiAnimationTest : public UiFixture {
  protected:
    void SetUp() override {
        panel = &Box(MakeCanvas().gameObject(), "panel", {0, -100}, {400, 300});
        title =
            &Box(panel->gameObject(), "title", {0, 0}, {300, 80}).gameObject().AddComponent<Text>();
        anim = &panel->gameObject().AddComponent<UiAnimation>();
        // Slides up 100 over 0.5 s, pops in scale over 0.2 s, fades the title in over 0.4 s.
        anim->AddClip(
            "Show",
            {.tracks = {
                 {UiTrackProperty::AnchoredPosition, "", {{0.f, {0, -100, 0}}, {0.5f, {0, 0, 0}}}},
                 {UiTrackProperty::LocalScale, "", {{0.f, {0.5f, 0.5f, 1}}, {0.2f, {1, 1, 1}}}},
                 {UiTrackProperty::Alpha, "title", {{0.1f, {0, 0, 0}}, {0.4f, {1, 0, 0}}}},
             }});
    }
    RectTransform* panel = nullptr;
    Text* title = nullptr;
    UiAnimation* anim = nullptr;
};

TEST_F(UiAnimationTest, TriggerPlaysAndEndsAtTheLastKeyframe) {
    // Moved away first, so the check after the trigger proves that keys hold absolute positions
    // and are not added to where the panel was.
    panel->SetAnchoredPosition({300, 300});
    anim->SetTrigger("Show");
    // The first frame of the clip shows at once.
    EXPECT_EQ(panel->anchoredPosition(), Vec2(0, -100));
    EXPECT_EQ(panel->localScale(), Vec3(0.5f, 0.5f, 1));
    // The first alpha key is at 0.1 s; before it the track holds that key's value.
    EXPECT_EQ(title->alpha(), 0.f);
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_EQ(anim->currentClip(), "Show");

    world.RunFrames(15);  // 0.25 s
    // Half of the 0.5 s slide gives -50. The scale track ended at 0.2 s and holds its last key,
    // and alpha is (0.25 - 0.1) / 0.3 = 0.5.
    EXPECT_NEAR(panel->anchoredPosition().y, -50, 1e-3f);
    EXPECT_EQ(panel->localScale(), Vec3(1, 1, 1));
    EXPECT_NEAR(title->alpha(), 0.5f, 1e-3f);

    world.RunFrames(31);  // past 0.5 s, on a frame that does not land on it
    EXPECT_FALSE(anim->isPlaying());
    // Compared exactly: 46 frames overshoot the end, and the result must be the last key itself,
    // not a value near it.
    EXPECT_EQ(panel->anchoredPosition(), Vec2(0, 0));
    EXPECT_EQ(title->alpha(), 1.f);
    EXPECT_EQ(anim->currentClip(), "");
}

TEST_F(UiAnimationTest, RetriggerRestartsFromTheBeginning) {
    anim->SetTrigger("Show");
    world.RunFrames(20);
    anim->SetTrigger("Show");
    EXPECT_EQ(panel->anchoredPosition(), Vec2(0, -100));
    EXPECT_EQ(anim->time(), 0.f);
    world.RunFrames(6);
    // 6 frames are 0.1 s, a fifth of the slide: -100 + 20 = -80. Without the restart the clip
    // would be at 26 frames, about -28.
    EXPECT_NEAR(panel->anchoredPosition().y, -80, 1e-3f);
}

TEST_F(UiAnimationTest, UnscaledClipsIgnoreTheTimeScale) {
    world.time().timeScale = 0.f;
    anim->SetTrigger("Show");
    world.RunFrames(15);
    EXPECT_EQ(panel->anchoredPosition(), Vec2(0, -100));
    // Switched while the clip is playing. The frozen frames are not caught up, so the next 0.25 s
    // lead to -50 and not to the end.
    anim->useUnscaledTime = true;
    world.RunFrames(15);
    EXPECT_NEAR(panel->anchoredPosition().y, -50, 1e-3f);
}

TEST_F(UiAnimationTest, BadTriggersAndTargetsAreNamedInTheLog) {
    LogCapture log;
    panel->SetAnchoredPosition({1, 2});
    anim->SetTrigger("Hide");
    EXPECT_TRUE(log.Contains("no clip for trigger 'Hide' (it has: 'Show')", LogLevel::Warning));
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(panel->anchoredPosition(), Vec2(1, 2));

    // The clip's only key is at time 0 and its target does not exist: the trigger warns, and the
    // clip still finishes instead of playing on.
    anim->AddClip("Ghost", {.tracks = {{UiTrackProperty::Alpha, "missing", {{0.f, {1, 0, 0}}}}}});
    anim->SetTrigger("Ghost");
    EXPECT_TRUE(log.Contains("'missing'", LogLevel::Warning));
    world.RunFrames(2);
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(UiAnimationTest, LoopingClipWraps) {
    anim->AddClip(
        "Pulse",
        {.tracks = {{UiTrackProperty::LocalScale, "", {{0.f, {1, 1, 1}}, {0.5f, {2, 2, 1}}}}},
         .loop = true});
    anim->SetTrigger("Pulse");
    world.RunFrames(36);  // 0.6 s: 0.1 s into the second round
    EXPECT_TRUE(anim->isPlaying());
    // 1 + 0.1 / 0.5 = 1.2; a clip that stopped at its end would show 2.
    EXPECT_NEAR(panel->localScale().x, 1.2f, 1e-3f);
}

}  // namespace
}  // namespace engine
