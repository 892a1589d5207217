// Screen points, the GL matrices and the choice of the main camera.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"

namespace engine {
namespace {

// An upright screen, so width and height differ and swapping them would show in the expected
// centres.
constexpr float kW = 1080.f, kH = 1920.f;

class RenderCamera : public ::testing::Test {
  protected:
    // With the default tag the camera can be the main one only as a fallback, when no usable
    // camera carries the main tag.
    Camera& MakeCamera(const char* name, const char* tag = "Untagged") {
        auto& o = world.CreateObject(name);
        o.tag = tag;
        return o.AddComponent<Camera>();
    }
    World world;
};

void ExpectNear(Vec3 actual, Vec3 expected, float eps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

TEST_F(RenderCamera, APointStraightAheadIsAtTheCentreOfTheScreen) {
    Camera& cam = MakeCamera("cam");
    cam.transform().SetPosition({3.f, 2.f, -10.f});
    // The third value is the depth along the camera's forward axis in world units: 5 - (-10) = 15.
    ExpectNear(cam.WorldToScreenPoint({3.f, 2.f, 5.f}, kW, kH), {kW / 2, kH / 2, 15.f}, 1e-3f);

    // Turned to look along +x, the road's right-hand side is ahead.
    cam.transform().SetRotation(Euler({0.f, 90.f, 0.f}));
    // Forward is now +x, so the depth is 13 - 3 = 10.
    ExpectNear(cam.WorldToScreenPoint({13.f, 2.f, -10.f}, kW, kH), {kW / 2, kH / 2, 10.f}, 1e-3f);
}

TEST_F(RenderCamera, RightIsRightAndUpIsUpOnTheScreen) {
    Camera& cam = MakeCamera("cam");
    const Vec3 right = cam.WorldToScreenPoint({1.f, 0.f, 10.f}, kW, kH);
    const Vec3 up = cam.WorldToScreenPoint({0.f, 1.f, 10.f}, kW, kH);
    EXPECT_GT(right.x, kW / 2);
    EXPECT_NEAR(right.y, kH / 2, 1e-3f);
    EXPECT_GT(up.y, kH / 2) << "screen y grows upward, as in the UI";
    // The top edge of the view at depth d is d tan(fov / 2) above the axis.
    const float top = 10.f * std::tan(30.f * kDeg2Rad);
    // With a 60 degree view, half of it is 30 degrees and top is 10 x 0.577 = 5.77, which should
    // land on the top row, 1920.
    EXPECT_NEAR(cam.WorldToScreenPoint({0.f, top, 10.f}, kW, kH).y, kH, 0.05f);
}

TEST_F(RenderCamera, APointBehindHasNegativeDepth) {
    Camera& cam = MakeCamera("cam");
    EXPECT_LT(cam.WorldToScreenPoint({0.f, 0.f, -5.f}, kW, kH).z, 0.f);
    // Just behind the camera the depth is tiny, but it must keep its sign: callers can tell a
    // point behind from one ahead by z, not by x and y.
    EXPECT_LT(cam.WorldToScreenPoint({2.f, 1.f, -0.01f}, kW, kH).z, 0.f);
}

TEST_F(RenderCamera, ScreenToWorldPointUndoesWorldToScreenPoint) {
    Camera& cam = MakeCamera("cam");
    cam.transform().SetPosition({0.f, 7.f, -7.f});
    cam.transform().SetRotation(Euler({35.f, 10.f, 0.f}));
    for (Vec3 p : {Vec3(0.f, 0.f, 5.f), Vec3(-3.f, 1.f, 20.f), Vec3(4.f, -2.f, 40.f)}) {
        const Vec3 screen = cam.WorldToScreenPoint(p, kW, kH);
        // The screen point still carries its depth in z, and that is what lets one pixel be turned
        // back into a single world point.
        ExpectNear(cam.ScreenToWorldPoint(screen, kW, kH), p, 1e-3f);
    }
    // The centre pixel lies on the camera's axis, so a depth of 4 is simply 4 units along forward.
    ExpectNear(cam.ScreenToWorldPoint({kW / 2, kH / 2, 4.f}, kW, kH),
               cam.transform().position() + cam.transform().forward() * 4.f, 1e-4f);
}

TEST_F(RenderCamera, MatricesTakeForwardIntoGlsEyeSpaceAndClipSpace) {
    Camera& cam = MakeCamera("cam");
    cam.transform().SetPosition({1.f, 2.f, 3.f});
    cam.transform().SetRotation(Euler({0.f, -90.f, 0.f}));  // looking along -x
    const Vec4 eye =
        cam.ViewMatrix() * Vec4(cam.transform().position() + cam.transform().forward() * 5.f, 1.f);
    // GL's eye space looks down -z, so a point 5 units ahead ends up at z = -5.
    ExpectNear(Vec3(eye), {0.f, 0.f, -5.f}, 1e-4f);
    const Vec4 clip = cam.ProjectionMatrix(kW / kH) * eye;
    EXPECT_NEAR(clip.w, 5.f, 1e-4f) << "clip w is the depth along forward";
    // A point on the near plane has clip w equal to the near distance, so dividing z by that
    // distance is the perspective division and gives -1.
    const float nearDepth = (cam.ProjectionMatrix(1.f) * Vec4(0.f, 0.f, -cam.nearClipPlane, 1.f)).z;
    EXPECT_NEAR(nearDepth / cam.nearClipPlane, -1.f, 1e-4f) << "GL's -1..1 depth";
}

TEST_F(RenderCamera, MainIsTheFirstUsableTaggedCameraElseTheFirstCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& plain = MakeCamera("ui");
    EXPECT_EQ(Camera::main(), &plain);
    Camera& tagged = MakeCamera("main", Camera::kMainCameraTag);
    EXPECT_EQ(Camera::main(), &tagged) << "a tagged camera wins over an earlier plain one";

    tagged.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &plain);
    // Switched back on first, so that the inactive object alone rules the camera out in the next
    // check.
    tagged.SetEnabled(true);
    tagged.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &plain);
    tagged.gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(), &tagged);

    world.DestroyImmediate(tagged.gameObject());
    // The destroyed camera must be gone from the choice at once, with no frame run in between.
    EXPECT_EQ(Camera::main(), &plain);
}

}  // namespace
}  // namespace engine
