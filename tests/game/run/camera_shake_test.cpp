// The camera shake: one shake's fades and its path through the noise, the
// shaker stepping each running shake twice a frame, and finished shakes
// leaving the list.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/math/perlin.h"
#include "engine/math/quaternion.h"
#include "engine/math/vec.h"
#include "game/core/event_dispatcher.h"
#include "game/run/camera_shake_instance.h"
#include "game/run/camera_shaker.h"

namespace {

using Observer::EventDispatcher;
using Observer::EventID;

// The hand-worked steps below use this as their time step, so it has to equal the frame length of
// a world built with default options, as ShakeScene builds its own.
constexpr float kFrame = 1.f / 60.f;

void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float eps = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// A world with the shaker on a camera object. The world is needed even for a
// lone shake: its noise path starts at a draw from the world's random source.
struct ShakeScene {
    // The build scope ends with the constructor body, so it is already closed when a test posts an
    // event or steps the world.
    ShakeScene() {
        engine::World::BuildScope build(world);
        camera = &world.CreateObject("Camera");
        shaker = &camera->AddComponent<CameraShaker>();
    }
    // The camera's local rotation as the shaker would write it for `euler`.
    engine::Quat Rotation(engine::Vec3 euler) const { return engine::Euler(euler); }

    engine::World world;
    engine::SceneObject* camera;
    CameraShaker* shaker;
};

// --- One shake --------------------------------------------------------------------

TEST(CameraShakeInstanceSetUp, FadesInFromSilenceOnlyWhenItHasAFadeIn) {
    ShakeScene s;
    // A fade-in length makes the shake start silent and sustained, so its first steps raise the
    // fade from 0.
    const CameraShakeInstance withFade(4.f, 4.f, 0.1f, 1.f);
    EXPECT_TRUE(withFade.sustain);
    EXPECT_EQ(withFade.currentFadeTime, 0.f);
    EXPECT_EQ(withFade.CurrentState(), CameraShakeState::FadingIn);

    // With no fade-in the shake starts at full strength with sustain already off, so its very
    // first step begins the fade-out.
    const CameraShakeInstance instant(4.f, 4.f, 0.f, 1.f);
    EXPECT_FALSE(instant.sustain);
    EXPECT_EQ(instant.currentFadeTime, 1.f);
    EXPECT_EQ(instant.CurrentState(), CameraShakeState::FadingOut);

    EXPECT_TRUE(withFade.DeleteOnInactive);
    EXPECT_EQ(withFade.roughMod, 1.f);
    EXPECT_EQ(withFade.magnMod, 1.f);
}

TEST(CameraShakeInstanceSetUp, StartsAtAWholeNumberFromMinusHundredToNinetyNine) {
    ShakeScene s;
    bool sawNegative = false;
    // The start is drawn at random, so one shake proves little; many draws check the range and
    // make it practically certain that a negative start turns up.
    for (int i = 0; i < 400; ++i) {
        const CameraShakeInstance shake(1.f, 1.f, 0.f, 1.f);
        EXPECT_EQ(shake.tick, std::floor(shake.tick));
        EXPECT_GE(shake.tick, -100.f);
        EXPECT_LE(shake.tick, 99.f);
        sawNegative |= shake.tick < 0.f;
    }
    EXPECT_TRUE(sawNegative);
}

// Pins the order inside one step. The noise is read at the old tick 12.3, the fade then goes from
// 0.5 to 0.5 + 0.02 / 0.1 = 0.7, and the tick ends at 12.3 + 0.02 x 3 = 12.36. The result is
// scaled by the new fade: noise x 4 x 0.7.
TEST(CameraShakeInstanceStep, SamplesTheNoiseThenFadesThenMovesOn) {
    ShakeScene s;
    CameraShakeInstance shake(4.f, 3.f, 0.1f, 1.f);
    shake.tick = 12.3f;
    shake.currentFadeTime = 0.5f;
    const float dt = 0.02f;

    const engine::Vec3 result = shake.UpdateShake(dt);
    // One tick feeds all three axes: x walks along the noise's first axis, y along its second and
    // z along the diagonal. Taking off 0.5 centres the values so the camera swings both ways.
    const engine::Vec3 noise(engine::PerlinNoise(12.3f, 0.f) - 0.5f,
                             engine::PerlinNoise(0.f, 12.3f) - 0.5f,
                             engine::PerlinNoise(12.3f, 12.3f) - 0.5f);
    ExpectNear(shake.amt, noise);
    EXPECT_FLOAT_EQ(shake.currentFadeTime, 0.5f + dt / 0.1f);
    EXPECT_FLOAT_EQ(shake.tick, 12.3f + dt * 3.f);
    ExpectNear(result, noise * 4.f * (0.5f + dt / 0.1f));
}

// A full fade clears sustain and the same call already fades out: 1.01 - 0.02 / 0.5 = 0.97. The
// tick uses that lowered fade: 3.4 + 0.02 x 5 x 0.97 = 3.497.
TEST(CameraShakeInstanceStep, TheStepThatFindsTheFadeFullStartsFadingOutAtOnce) {
    ShakeScene s;
    CameraShakeInstance shake(2.f, 5.f, 0.1f, 0.5f);
    shake.tick = 3.4f;
    shake.currentFadeTime = 1.01f;  // the last fade-in step overshot
    const float dt = 0.02f;
    shake.UpdateShake(dt);
    EXPECT_FALSE(shake.sustain);
    const float fade = 1.01f - dt / 0.5f;
    EXPECT_FLOAT_EQ(shake.currentFadeTime, fade);
    // Fading out slows the walk through the noise with the fade.
    EXPECT_FLOAT_EQ(shake.tick, 3.4f + dt * 5.f * fade);
    EXPECT_EQ(shake.CurrentState(), CameraShakeState::FadingOut);
}

TEST(CameraShakeInstanceStep, WithoutAFadeOutItHoldsOnceFadedIn) {
    ShakeScene s;
    CameraShakeInstance shake(1.f, 1.f, 0.1f, 0.f);
    // Each step adds 0.02 / 0.1 = 0.2, so the fade is full after about five steps; the remaining
    // ones show that a zero fade-out length never clears sustain.
    for (int i = 0; i < 20; ++i) shake.UpdateShake(0.02f);
    EXPECT_TRUE(shake.sustain);
    EXPECT_EQ(shake.CurrentState(), CameraShakeState::Sustained);
}

// Dividing the step by a fade-out length of 0 would give infinity and spoil the camera's rotation,
// so the fade has to drop straight to 0 and the result stay finite.
TEST(CameraShakeInstanceStep, NoFadeAtEitherEndStopsAtOnceInsteadOfBlowingUp) {
    ShakeScene s;
    CameraShakeInstance shake(4.f, 4.f, 0.f, 0.f);
    const engine::Vec3 result = shake.UpdateShake(0.02f);
    EXPECT_TRUE(std::isfinite(result.x) && std::isfinite(result.y) && std::isfinite(result.z));
    EXPECT_EQ(shake.currentFadeTime, 0.f);
    EXPECT_EQ(shake.CurrentState(), CameraShakeState::Inactive);
}

TEST(CameraShakeInstanceState, IsReadInTheDocumentedOrder) {
    ShakeScene s;
    struct Case {
        float fade;
        bool sustain;
        float fadeIn;
        CameraShakeState expected;
    };
    // Sustain is looked at before silence: a sustained shake at fade 0 without a fade-in is
    // Sustained, not Inactive. Once sustain is off, only a fade above 0 counts as FadingOut; -0.01
    // stands for a last step that overshot.
    for (const Case& c : {Case{0.5f, true, 0.1f, CameraShakeState::FadingIn},
                          Case{0.5f, true, 0.f, CameraShakeState::Sustained},
                          Case{1.2f, true, 0.1f, CameraShakeState::Sustained},
                          Case{0.5f, false, 0.1f, CameraShakeState::FadingOut},
                          Case{0.f, true, 0.f, CameraShakeState::Sustained},
                          Case{0.f, false, 0.1f, CameraShakeState::Inactive},
                          Case{-0.01f, false, 0.1f, CameraShakeState::Inactive}}) {
        SCOPED_TRACE(::testing::Message()
                     << "fade " << c.fade << ", sustain " << c.sustain << ", fade-in " << c.fadeIn);
        CameraShakeInstance shake(1.f, 1.f, c.fadeIn, 1.f);
        // Set after construction, because the constructor derives both the fade and sustain from
        // the fade-in length.
        shake.currentFadeTime = c.fade;
        shake.sustain = c.sustain;
        EXPECT_EQ(shake.CurrentState(), c.expected);
    }
}

// --- The shaker ---------------------------------------------------------------------

TEST(CameraShaker, AWrongColourHitStartsTheGamesShake) {
    ShakeScene s;
    s.shaker->DefaultRotInfluence = {1.f, 0.5f, 0.f};
    // Posted without a single world step, so the shaker must be listening from the moment it is
    // built.
    EventDispatcher::Instance().PostEvent(EventID::CamShaking);
    ASSERT_EQ(s.shaker->cameraShakeInstances.size(), 1u);
    const CameraShakeInstance& shake = s.shaker->cameraShakeInstances[0];
    EXPECT_EQ(shake.Magnitude, 4.f);
    EXPECT_EQ(shake.Roughness, 4.f);
    EXPECT_EQ(shake.fadeInDuration, 0.1f);
    EXPECT_EQ(shake.fadeOutDuration, 1.f);
    EXPECT_EQ(shake.RotationInfluence, engine::Vec3(1.f, 0.5f, 0.f));
    EXPECT_EQ(CameraShaker::Instance.Get(), s.shaker);
}

TEST(CameraShaker, StepsEveryShakeTwiceAFrameAndAddsUpTheSecondResults) {
    ShakeScene s;
    s.shaker->RestRotationOffset = {10.f, 0.f, 5.f};
    s.world.Step();
    CameraShakeInstance& a = s.shaker->ShakeOnce(4.f, 4.f, 0.1f, 1.f);
    // Finish with this reference before the next ShakeOnce: the list holds shakes by value, and
    // adding one may move those already in it.
    a.tick = 7.f;
    a.currentFadeTime = 0.6f;
    CameraShakeInstance& b = s.shaker->ShakeOnce(3.f, 2.f, 0.f, 1.f);
    b.tick = -41.f;
    // Unequal factors show that the influence is applied per axis: this shake adds nothing to x
    // and counts double on z.
    b.RotationInfluence = {0.f, 1.f, 2.f};

    // What two steps of each would give, worked on copies.
    std::vector<CameraShakeInstance> copies = s.shaker->cameraShakeInstances;
    engine::Vec3 sum(0.f);
    for (CameraShakeInstance& c : copies) {
        c.UpdateShake(kFrame);
        // The first call's result is dropped and only moves the copy on; the second call's result
        // is what reaches the camera.
        sum += c.UpdateShake(kFrame) * c.RotationInfluence;
    }

    s.world.Step();
    ASSERT_EQ(s.shaker->cameraShakeInstances.size(), 2u);
    for (size_t i = 0; i < copies.size(); ++i) {
        EXPECT_FLOAT_EQ(s.shaker->cameraShakeInstances[i].tick, copies[i].tick);
        EXPECT_FLOAT_EQ(s.shaker->cameraShakeInstances[i].currentFadeTime,
                        copies[i].currentFadeTime);
    }
    // The summed shake is kept without the rest offset, which is added only when the rotation is
    // written.
    ExpectNear(s.shaker->rotAddShake, sum);
    const engine::Quat expected = s.Rotation(sum + s.shaker->RestRotationOffset);
    // A quaternion and its negative are the same rotation, so the size of the dot product is
    // compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(s.camera->transform().localRotation(), expected)), 1.f, 1e-5f);
}

TEST(CameraShaker, TheGamesShakeRisesInAboutFiveHundredthsAndDiesInAboutHalfASecond) {
    ShakeScene s;
    s.world.Step();
    EventDispatcher::Instance().PostEvent(EventID::CamShaking);
    // The pointer stays good over the next three frames because no shake joins or leaves the list
    // in them.
    const CameraShakeInstance* shake = &s.shaker->cameraShakeInstances[0];
    // Three frames of 1/60 s step the fade six times: 6 x (1/60) / 0.1 = 1.
    s.world.RunFrames(3);
    // Six rounded additions can end just below 1, hence the small allowance.
    EXPECT_GE(shake->currentFadeTime, 1.f - 1e-4f);

    int frames = 3;
    // After the rise, fading out over 1 s at two steps a frame takes about 30 frames, and removal
    // comes a frame later: roughly 34 frames, or 0.57 s. The cap of 120 ends the loop if the shake
    // never leaves.
    while (!s.shaker->cameraShakeInstances.empty() && frames < 120) {
        s.world.Step();
        ++frames;
    }
    const float seconds = float(frames) * kFrame;
    EXPECT_GT(seconds, 0.5f);
    EXPECT_LT(seconds, 0.62f);
}

TEST(CameraShaker, AFadedShakeLeavesTheListTheNextFrameAndTheCameraComesToRest) {
    ShakeScene s;
    s.shaker->RestRotationOffset = {3.f, 0.f, 0.f};
    s.world.Step();
    CameraShakeInstance& shake = s.shaker->ShakeOnce(4.f, 4.f, 0.f, 0.05f);
    shake.tick = 0.37f;
    // 2 x (1/60) / 0.05 per frame: silent after two frames.
    s.world.RunFrames(2);
    // The fade runs 1, 0.67, 0.33, 0, -0.33 over the four steps, yet the shake is still listed,
    // since a finished shake is only noticed when the next frame reaches it.
    ASSERT_EQ(s.shaker->cameraShakeInstances.size(), 1u);
    EXPECT_EQ(s.shaker->cameraShakeInstances[0].CurrentState(), CameraShakeState::Inactive);

    s.world.Step();
    EXPECT_TRUE(s.shaker->cameraShakeInstances.empty());
    EXPECT_EQ(s.shaker->rotAddShake, engine::Vec3(0.f));
    EXPECT_NEAR(
        std::abs(glm::dot(s.camera->transform().localRotation(), s.Rotation({3.f, 0.f, 0.f}))), 1.f,
        1e-6f);
}

// Two finished shakes stand side by side on purpose. If the index moved on after a removal, the
// second would be passed over and three shakes would remain instead of two.
TEST(CameraShaker, RemovingAFinishedShakeLooksAtTheOneThatMovesIntoItsPlace) {
    ShakeScene s;
    s.world.Step();
    // A shake without a fade-in starts at full strength, so both fields must be forced to make it
    // read as Inactive.
    auto finished = [](CameraShakeInstance& c) {
        c.sustain = false;
        c.currentFadeTime = 0.f;
    };
    finished(s.shaker->ShakeOnce(1.f, 1.f, 0.f, 1.f));
    finished(s.shaker->ShakeOnce(1.f, 1.f, 0.f, 1.f));
    CameraShakeInstance& kept = s.shaker->ShakeOnce(1.f, 1.f, 0.f, 1.f);
    finished(kept);
    kept.DeleteOnInactive = false;
    CameraShakeInstance& live = s.shaker->ShakeOnce(2.f, 3.f, 0.f, 1.f);
    live.tick = 5.f;

    s.world.Step();
    ASSERT_EQ(s.shaker->cameraShakeInstances.size(), 2u);
    // The shake asked to stay is skipped, not stepped.
    EXPECT_EQ(s.shaker->cameraShakeInstances[0].DeleteOnInactive, false);
    // A step would have pushed the fade below 0, so an exact 0 proves this shake was left alone.
    EXPECT_EQ(s.shaker->cameraShakeInstances[0].currentFadeTime, 0.f);
    // The live one behind them was stepped in the same frame.
    EXPECT_GT(s.shaker->cameraShakeInstances[1].tick, 5.f);
}

TEST(CameraShaker, HoldsTheRestRotationWhileNothingShakesAndOnlyWhileEnabled) {
    ShakeScene s;
    s.shaker->RestRotationOffset = {0.f, 15.f, 0.f};
    // A turn unlike the rest offset shows that the shaker overwrites the rotation even with an
    // empty list.
    s.camera->transform().SetLocalEulerAngles({40.f, 0.f, 0.f});
    s.world.Step();
    EXPECT_NEAR(
        std::abs(glm::dot(s.camera->transform().localRotation(), s.Rotation({0.f, 15.f, 0.f}))),
        1.f, 1e-6f);

    // Once disabled, the shaker must leave a rotation set by others untouched, however many frames
    // pass.
    s.shaker->SetEnabled(false);
    s.camera->transform().SetLocalEulerAngles({40.f, 0.f, 0.f});
    s.world.RunFrames(3);
    EXPECT_NEAR(
        std::abs(glm::dot(s.camera->transform().localRotation(), s.Rotation({40.f, 0.f, 0.f}))),
        1.f, 1e-6f);
}

}  // namespace
