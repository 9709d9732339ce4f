#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/render/RenderTestWorld.h"

using namespace eng;

namespace {

class CameraTest : public RenderTestWorld {};

Camera* MakeCamera(const char* name, Vector3 pos, Vector3 lookAt, const char* tag = "Untagged") {
    GameObject* go = GameObject::Create(name);
    go->SetTag(tag);
    go->GetTransform()->SetPosition(pos);
    go->GetTransform()->LookAt(lookAt);
    return go->AddComponent<Camera>();
}

TEST_F(CameraTest, WorldToScreenPointAtTwoFrameSizes) {
    struct Case {
        int w, h;
    };
    for (Case c : {Case{540, 960}, Case{1080, 1920}, Case{960, 540}}) {
        Screen::SetSize(c.w, c.h);
        Camera* cam = MakeCamera("Cam", {0, 0, -10}, {0, 0, 0});
        // The point looked at sits at the centre, 10 units deep.
        Vector3 centre = cam->WorldToScreenPoint({0, 0, 0});
        EXPECT_NEAR(centre.x, c.w * 0.5f, 1e-3f);
        EXPECT_NEAR(centre.y, c.h * 0.5f, 1e-3f);
        EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
        // +x is right and +y up on the screen (y counts from the bottom).
        Vector3 right = cam->WorldToScreenPoint({1, 0, 0});
        Vector3 up = cam->WorldToScreenPoint({0, 1, 0});
        EXPECT_GT(right.x, centre.x);
        EXPECT_GT(up.y, centre.y);
        // A point at the top edge of the vertical field of view lands on the top row.
        const float top = 10.0f * std::tan(cam->FieldOfView * 0.5f * Scalar::Deg2Rad);
        EXPECT_NEAR(cam->WorldToScreenPoint({0, top, 0}).y, static_cast<float>(c.h), 1e-2f);
        // Screen to world inverts it.
        Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint({1.5f, -2, 3}));
        EXPECT_NEAR(back.x, 1.5f, 1e-3f);
        EXPECT_NEAR(back.y, -2.0f, 1e-3f);
        EXPECT_NEAR(back.z, 3.0f, 1e-3f);
        FrameLoop::ResetWorld();
    }
}

TEST_F(CameraTest, ViewportRectOffsetsScreenPoints) {
    Camera* cam = MakeCamera("Cam", {0, 0, -10}, {0, 0, 0});
    cam->ViewportPosition = {0.5f, 0};
    cam->ViewportSize = {0.5f, 1};
    Vector3 centre = cam->WorldToScreenPoint({0, 0, 0});
    // The view covers the right half: it starts at 270 and is 270 wide, so its middle is 405.
    // Viewport coordinates count within that rectangle and stay at 0.5.
    EXPECT_NEAR(centre.x, 540 * 0.75f, 1e-3f);
    EXPECT_NEAR(cam->WorldToViewportPoint({0, 0, 0}).x, 0.5f, 1e-5f);
}

TEST_F(CameraTest, MainIsTheTaggedEnabledCameraElseTheFirst) {
    Camera* a = MakeCamera("A", {0, 0, -10}, {0, 0, 0});
    Camera* b = MakeCamera("B", {0, 0, -5}, {0, 0, 0}, "GameCamera");
    EXPECT_EQ(Camera::Main(), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), a);
    a->GetGameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    b->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), b);
    EXPECT_EQ(Camera::AllCameras().size(), 1u);
}

}  // namespace

namespace {

TEST_F(CameraTest, ATallFrameKeepsTheWidthOfViewItHasAtNineBySixteen) {
    // A point at the right edge of a 9:16 view stays at the right edge of a 19.5:9 phone's
    // frame; the vertical field grows. Wider frames and the default change nothing.
    struct Case {
        int w, h;
        float widthBelow;
        float fov;  // the vertical field drawn
    };
    const float tall = 2.0f *
                       std::atan(std::tan(30.0f * Scalar::Deg2Rad) * 0.5625f / (390.0f / 844.0f)) *
                       Scalar::Rad2Deg;
    for (const Case c : {Case{540, 960, 0.5625f, 60}, Case{390, 844, 0.5625f, tall},
                         Case{390, 844, 0, 60}, Case{960, 540, 0.5625f, 60}}) {
        Screen::SetSize(c.w, c.h);
        Camera* cam = MakeCamera("Cam", {0, 0, -10}, {0, 0, 0});
        cam->WidthBelowAspect = c.widthBelow;
        EXPECT_NEAR(cam->VerticalFieldOfView(), c.fov, 1e-3f) << c.w << "x" << c.h;
        if (c.widthBelow > 0 && c.w < c.h) {
            // The right edge of the 9:16 view, 10 units deep.
            const float edge = 10 * std::tan(30.0f * Scalar::Deg2Rad) * 0.5625f;
            EXPECT_NEAR(cam->WorldToScreenPoint({-edge, 0, 0}).x, 0.0f, 0.5f) << c.w;
            EXPECT_NEAR(cam->WorldToScreenPoint({edge, 0, 0}).x, c.w, 0.5f) << c.w;
        }
        FrameLoop::ResetWorld();
    }
}

}  // namespace
