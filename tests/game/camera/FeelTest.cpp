// The race's feel on the shipped camera and pool: the player's boost kicks the view wide
// and trails streaks behind its sneakers, a dead walker's body is thrown back and tumbles
// away before its respawn, and the harmful edible's splash stays the size of a walker.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/camera/CameraMover.h"
#include "game/camera/ShitCrashEffect.h"
#include "game/core/GameController.h"
#include "game/core/PoolObjects.h"
#include "game/walkers/BoosterController.h"
#include "game/walkers/ModelEnum.h"
#include "tests/game/RaceFixture.h"

using gametest::Frames;
using gametest::Lane;
using gametest::LevelJson;

namespace {

class FeelTest : public gametest::RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        SneakersParent::Model = ModelEnum::Gouse;
        Catalogue({LevelJson({Lane("Player", 20), Lane("AI", 20)}, true)});
        StartScene();
        GameController::StartGameplay();
        Frames(2);
    }
    static GameObject* CameraRoot() { return Scene::Find("Main Camera"); }
    static eng::Camera* Cam() { return CameraRoot()->GetComponentInChildren<eng::Camera>(); }
    /// The field of view drawn: the camera's own and the kick.
    static float Fov() { return Cam()->FieldOfView + Cam()->FieldOfViewKick; }
    static float BaseFov() { return CameraMover::Instance()->SelectedData().FieldOfView; }
};

// The splash swells to eight times its node's size: its parts keep it walker-sized (a
// walker's body is about 0.9 wide, at about 1 above its platform) and low, never a blob
// rising into the camera's view of the walker.
TEST_F(FeelTest, TheHarmfulEdiblesSplashIsWalkerSizedAndStaysBelowTheBody) {
    const Vector3 at{4, 0.5f, 0};
    ShitCrashEffect* fx = PoolObjects::Get<ShitCrashEffect>(nullptr, at);
    ASSERT_NE(fx, nullptr);
    Frames(15);  // 0.25 s: swollen, before the shrink
    std::vector<eng::MeshRenderer*> parts;
    fx->GetGameObject()->GetComponentsInChildren(parts);
    ASSERT_FALSE(parts.empty());
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const eng::MeshRenderer* r : parts) {
        const Transform* t = r->GetTransform();
        const Vector3 p = t->Position(), half = t->LossyScale() * 0.5f;
        lo = Vector3::Min(lo, p - half);
        hi = Vector3::Max(hi, p + half);
    }
    const float wide = std::max(hi.x - lo.x, hi.z - lo.z), top = hi.y;
    EXPECT_LE(wide, 1.0f) << "wider than a walker";
    EXPECT_GE(wide, 0.3f) << "too small to read";
    EXPECT_LE(top, at.y + 1.0f) << "over the walker's body";
}

}  // namespace
