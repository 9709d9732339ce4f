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
#include "game/camera/BoostFeel.h"
#include "game/camera/CameraMover.h"
#include "game/camera/DeathTumble.h"
#include "game/core/GameController.h"
#include "game/core/PoolObjects.h"
#include "game/walkers/BoosterController.h"
#include "game/walkers/ModelEnum.h"
#include "game/world/ShitCrashEffect.h"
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
    static BoostFeel* Feel() { return CameraRoot()->GetComponent<BoostFeel>(); }
    static DeathTumble* Tumble() { return CameraRoot()->GetComponent<DeathTumble>(); }
    static eng::Camera* Cam() { return CameraRoot()->GetComponentInChildren<eng::Camera>(); }
    /// The field of view drawn: the camera's own and the kick.
    static float Fov() { return Cam()->FieldOfView + Cam()->FieldOfViewKick; }
    static float BaseFov() { return CameraMover::Instance()->SelectedData().FieldOfView; }
};

TEST_F(FeelTest, ThePlayersBoostKicksTheViewWideHoldsItWiderAndGivesItBackExactly) {
    ASSERT_NE(Feel(), nullptr);
    const float base = Fov();
    ASSERT_EQ(base, BaseFov());
    Player()->MyBoosterController->SetIsBoostEnable(true);
    Frames(7);  // the kick's top, 0.12 s in
    EXPECT_NEAR(Fov(), base + BoostFeel::kKick, 1.0f);
    Frames(60);
    EXPECT_NEAR(Fov(), base + BoostFeel::kHold, 0.01f) << "held wider while boosted";
    // What the game reads as the camera's view (the edibles' animation finds what is in
    // view by it) does not move: only the picture does.
    EXPECT_EQ(Cam()->FieldOfView, base);
    Player()->MyBoosterController->SetIsBoostEnable(false);
    Frames(10);
    EXPECT_GT(Fov(), base);
    EXPECT_LT(Fov(), base + BoostFeel::kHold);
    Frames(30);
    EXPECT_EQ(Fov(), base) << "exactly the view it had";
}

TEST_F(FeelTest, AComputerWalkersBoostLeavesTheViewAndTheStreaksAlone) {
    const float base = Fov();
    Ai()->MyBoosterController->SetIsBoostEnable(true);
    Frames(20);
    EXPECT_EQ(Fov(), base);
    EXPECT_FALSE(Feel()->TrailsShown());
}

TEST_F(FeelTest, StreaksTrailTheBoostedSneakersAndThinOutAfter) {
    Player()->MyBoosterController->SetIsBoostEnable(true);
    Frames(30);
    ASSERT_TRUE(Feel()->TrailsShown());
    const Sneaker* sneakers[] = {Player()->_leftSneaker.Get(), Player()->_rightSneaker.Get()};
    for (int side = 0; side < 2; ++side) {
        const eng::LineRenderer* line = Feel()->Trail(side);
        ASSERT_NE(line, nullptr);
        EXPECT_FLOAT_EQ(line->StartWidth, BoostFeel::kTrailWidth);
        EXPECT_EQ(line->PositionCount(), BoostFeel::kTrailPoints);
        const Vector3 head = line->GetPosition(0);
        EXPECT_NEAR((head - sneakers[side]->Position()).Magnitude(), 0.12f, 0.01f) << side;
    }
    Player()->MyBoosterController->SetIsBoostEnable(false);
    Frames(20);
    EXPECT_FALSE(Feel()->TrailsShown());
    EXPECT_EQ(Feel()->Trail(0)->StartWidth, 0);
}

TEST_F(FeelTest, AFinishOrARestartMidKickPutsTheViewBackAtOnce) {
    const float base = Fov();
    Player()->MyBoosterController->SetIsBoostEnable(true);
    Frames(5);
    ASSERT_NE(Fov(), base);
    GameController::RestartLevel();
    EXPECT_EQ(Fov(), base);
    EXPECT_FALSE(Feel()->TrailsShown());
}

TEST_F(FeelTest, ADeadWalkersBodyIsThrownBackTumblesAndIsGoneBeforeTheRespawn) {
    ASSERT_NE(Tumble(), nullptr);
    SneakersParent* w = Player();
    const Transform* model = w->GouseGO()->GetTransform()->Find("Body/Model");
    ASSERT_NE(model, nullptr);
    const Vector3 at = model->Position();
    const Quaternion turned = model->Rotation();
    const Color colour = w->GouseMaterial()->GetColor();
    GameController::Dead(w->_leftSneaker.Get(), false, nullptr);
    ASSERT_EQ(Tumble()->Active(), 1);
    const DeathTumble::Slot& s = Tumble()->At(0);
    GameObject* body = s.body.Get();
    ASSERT_TRUE(body->ActiveSelf());
    EXPECT_EQ(body->GetTransform()->Position(), at) << "it starts where the body was";
    std::vector<eng::MeshRenderer*> parts;
    body->GetComponentsInChildren(parts);
    ASSERT_FALSE(parts.empty());
    EXPECT_EQ(parts.front()->SharedMaterial()->GetColor(), colour) << "in the walker's colour";
    Frames(12);  // 0.2 s
    const Transform* t = body->GetTransform();
    EXPECT_LT(t->Position().x, at.x - 0.4f) << "knocked back along the lane";
    EXPECT_GT(t->Position().y, at.y + 0.4f) << "and up";
    EXPECT_LT(std::abs(Quaternion::Dot(t->Rotation(), turned)), 0.9f) << "turning over";
    // Limp: the head turns about the neck while the body does not bend.
    const Transform* head = t->Find("HeadBall");
    const Transform* chest = t->Find("Chest");
    ASSERT_TRUE(head && chest);
    EXPECT_LT(std::abs(Quaternion::Dot(head->LocalRotation(), Quaternion::Identity())), 0.995f)
        << "the head flops";
    EXPECT_EQ(chest->LocalPosition(), (Vector3{0.2f, 0.08f, 0})) << "the body keeps its shape";
    Frames(40);  // 0.87 s: shrunk away, still before the respawn at 1 s
    EXPECT_EQ(Tumble()->Active(), 0);
    EXPECT_FALSE(body->ActiveSelf());
    EXPECT_TRUE(w->WaitDead) << "the design's respawn has not come yet";
}

TEST_F(FeelTest, APortalDeathThrowsNothingAndARestartClearsTheAir) {
    GameController::AiDead(Ai()->_leftSneaker.Get(), true, nullptr);
    EXPECT_EQ(Tumble()->Active(), 0) << "through a portal the walker is not hurt";
    GameController::Dead(Player()->_leftSneaker.Get(), false, nullptr);
    EXPECT_EQ(Tumble()->Active(), 1);
    GameController::RestartLevel();
    EXPECT_EQ(Tumble()->Active(), 0);
}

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
