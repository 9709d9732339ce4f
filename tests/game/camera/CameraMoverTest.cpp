// The camera follower: which sneaker it follows, its smoothing, the snap at a race
// start and a respawn, and the flight to the finish view.
#include "engine/render/Camera.h"
#include "game/camera/CameraMover.h"
#include "game/config/CameraConfig.h"
#include "game/world/FinishPlatform.h"
#include "tests/game/RaceFixture.h"

using gametest::Frames;
using gametest::Lane;
using gametest::LevelJson;

namespace {

// Runs a race on one built level and checks the camera's choice of target, its gliding, its snaps
// and its flight to the finish through its public positions. SetUp prepares the level text, and
// Start puts a camera template in place before it starts the scene, so a test chooses damping and
// rotation speed before the camera exists. Tests then place the sneakers or raise game events and
// compare the camera's position with its target. The config test at the end needs no scene: it
// reads values while the asset root points nowhere.
class CameraMoverTest : public gametest::RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        std::string level = LevelJson({Lane("Player", 6), Lane("AI", 6)}, true);
        // The finish view: the finish platform's target point, seen from above.
        const std::string stand = R"("_finishPosition":"#Lane0/P7/Stand")";
        // The edit depends on the exact text LevelJson writes. If that text changes, find gives
        // npos and replace throws std::out_of_range, so the set-up fails instead of running
        // without a finish view.
        level.replace(level.find(stand), stand.size(),
                      stand + R"(,"_finishCaremaTransform":"#Lane0/P7/Target")");
        Catalogue({level});
    }
    /// The scene with a follower whose first profile has the given damping and speed.
    CameraMover* Start(float damping = 4, float speed = 4) {
        // The template must be stored before StartScene creates the camera from it. The two
        // numbers are spliced into the JSON by to_string, so a damping of 4 becomes 4.000000.
        Put("templates", "GameCamera",
            R"({"name":"Main Camera","tag":"GameCamera","rotation":[20,10,0],
            "components":[{"type":"Camera"},{"type":"CameraMover","_currentCameraData":{"OffsetX":8,
            "OffsetY":5,"OffsetCustom":-6,"Damping":)" +
                std::to_string(damping) + R"(,"RotatableSpeed":)" + std::to_string(speed) +
                R"(,"FieldOfView":44}}]})");
        StartScene();
        return CameraMover::Instance();
    }
    static SneakerMover* M(Sneaker* s) { return s->SneakerMover.Get(); }
};

TEST_F(CameraMoverTest, ItFollowsTheStandingSneakerOrTheOneBehindOrElseTheRight) {
    CameraMover* camera = Start();
    ASSERT_NE(camera, nullptr);
    Sneaker* left = Player()->_leftSneaker.Get();
    Sneaker* right = Player()->_rightSneaker.Get();
    // Weighting A from the camera's Euler angles (20, 10, 0): about (0.894, 0.447, 0).
    left->SetPosition({3, 0.2f, 0.5f});
    // Along A the left sneaker lies at about 3 * 0.894 + 0.2 * 0.447 = 2.77 and the right at 4.56,
    // so the left is the one behind.
    right->SetPosition({5, 0.2f, -0.5f});
    const struct {
        bool leftJumping, rightJumping;
        float followedX;
    } cases[] = {
        {false, false, 3},  // both stand: the one behind along A
        {true, false, 5},   // the standing one
        {false, true, 3},
        {true, true, 5},  // neither: the right one
    };
    for (const auto& c : cases) {
        M(left)->IsJumping = c.leftJumping;
        M(right)->IsJumping = c.rightJumping;
        // Called directly, with no frame in between, so the walker cannot move the sneakers away
        // from the places set above.
        camera->CalcTargetVector();
        EXPECT_FLOAT_EQ(camera->TopPosition().x, c.followedX) << c.leftJumping << c.rightJumping;
        // In the rows that follow the right sneaker, x is its 5, yet z must still be 0.5 and not
        // its own -0.5.
        EXPECT_FLOAT_EQ(camera->TopPosition().z, 0.5f) << "z always from the left sneaker";
        EXPECT_FLOAT_EQ(camera->TopPosition().y, 0.2f);
    }
    M(left)->IsJumping = M(right)->IsJumping = false;
    // Now the right sneaker is both behind (about 0.94 along A against 2.77) and lower, so x and y
    // must both change to its values.
    right->SetPosition({1, 0.1f, -0.5f});
    camera->CalcTargetVector();
    EXPECT_FLOAT_EQ(camera->TopPosition().x, 1);
    EXPECT_FLOAT_EQ(camera->TopPosition().y, 0.1f) << "the lower sneaker's height";
}

TEST_F(CameraMoverTest, ItKeepsTheLastTargetWhileThePlayerIsDying) {
    CameraMover* camera = Start();
    camera->CalcTargetVector();
    const Vector3 before = camera->TargetPosition();
    Player()->WaitDead = true;
    // Both sneakers go far from their old places, so a target worked out again would differ
    // clearly from the one kept.
    Player()->_leftSneaker->SetPosition({20, 0, 0});
    Player()->_rightSneaker->SetPosition({21, 0, 0});
    camera->CalcTargetVector();
    EXPECT_EQ(camera->TargetPosition(), before);
}

TEST_F(CameraMoverTest, ItSnapsAtARaceStartAndGlidesByItsDampingWhileRunning) {
    // The share is damping times frame time, capped at one: 6 / 60 = 0.1 leaves 9 of the 10 units,
    // while 600 / 60 = 10 counts as 1, so the camera lands on the target and does not overshoot.
    const struct {
        float damping;
        float share;  // of the way covered in one 1/60 s frame
    } cases[] = {{0, 0}, {6, 0.1f}, {60, 1}, {600, 1}};
    for (const auto& c : cases) {
        // Each row needs a new scene, because the damping comes from the template at creation. The
        // framework's own final TearDown then pairs with the last SetUp made here.
        TearDown();
        SetUp();
        CameraMover* camera = Start(c.damping, 0);
        GameController::StartGameplay();  // snaps
        EXPECT_EQ(camera->Position(), camera->TargetPosition()) << c.damping;
        const Quaternion rotation = camera->GetTransform()->Rotation();
        camera->GetTransform()->SetPosition(camera->TargetPosition() + Vector3{-10, 0, 0});
        // Move is called with its own time step instead of running a frame, so the target stays
        // put and only the glide is measured.
        camera->Move(1.0f / 60.0f);
        EXPECT_NEAR(camera->Position().x - camera->TargetPosition().x, -10 * (1 - c.share), 1e-3f)
            << c.damping;
        EXPECT_TRUE(camera->GetTransform()->Rotation() == rotation)
            << "speed 0 freezes the rotation";
    }
}

TEST_F(CameraMoverTest, ItAppliesTheProfilesFieldOfViewAndFliesToTheFinishView) {
    CameraMover* camera = Start();
    EXPECT_FLOAT_EQ(eng::Camera::Main()->FieldOfView, 44);
    GameController::StartGameplay();
    int reached = 0;
    CameraMover::FinishViewReached.Add(this, 0, [&] { ++reached; });
    FinishController::OnFinishEnter(Player()->_leftSneaker.Get());
    FinishController::OnFinishEnter(Player()->_rightSneaker.Get());
    EXPECT_TRUE(camera->IsFlyingToFinish());
    // The 70 frames have to cover the whole flight; a longer flight needs a larger number here.
    Frames(70);
    const Transform* pose = RoadAt(0)->FinishPlatform()->FinishCameraTransform();
    ASSERT_NE(pose, nullptr);
    EXPECT_LT((camera->Position() - pose->Position()).Magnitude(), 1e-3f);
    // Exactly one: the event must not be raised again in the frames after arrival.
    EXPECT_EQ(reached, 1);
}

TEST_F(CameraMoverTest, ARespawnedWalkerIsSnappedTo) {
    CameraMover* camera = Start(0, 0);  // no gliding: only a snap moves it
    GameController::StartGameplay();
    Ref<SneakersParent> old(Player());
    GameController::Dead(old->_leftSneaker.Get(), false, nullptr);
    // The Ref turns empty once the dead walker is destroyed, so the wait ends only when the old
    // walker is gone and a new one stands in its place.
    ASSERT_GT(FramesUntil(120, [&] { return !old && Player(); }), 0);
    camera->GetTransform()->SetPosition({-50, 0, 0});
    Frames(1);
    // This is the control: with the new walker already there, an ordinary frame leaves the camera
    // at -50. Its return after the second death can then only come from a snap.
    EXPECT_EQ(camera->Position().x, -50) << "damping 0";
    Ref<SneakersParent> fresh(Player());
    GameController::Dead(fresh->_leftSneaker.Get(), false, nullptr);
    ASSERT_GT(FramesUntil(120, [&] { return !fresh && Player(); }), 0);
    camera->CalcTargetVector();
    EXPECT_LT((camera->Position() - camera->TargetPosition()).Magnitude(), 1e-3f);
}

TEST(CameraConfigTest, AMissingAssetGivesTheCodeDefaults) {
    // The cache is emptied before the lookup so that a config loaded by an earlier test cannot
    // answer, and again afterwards so that the defaults read here do not reach later tests.
    eng::Assets::ClearCache();
    const std::string saved = eng::Assets::Root();
    eng::Assets::SetRoot("/nonexistent-hoplane-assets");
    EXPECT_FLOAT_EQ(CameraConfig::OffsetX(), 0);
    EXPECT_FLOAT_EQ(CameraConfig::Damping(), 1);
    EXPECT_EQ(CameraConfig::Rotation(), (Vector3{20, 10, 0}));
    EXPECT_EQ(CameraConfig::CameraYZ(), (Vector2{11, -25}));
    EXPECT_FLOAT_EQ(CameraConfig::FieldOfView(), 50);
    eng::Assets::ClearCache();
    eng::Assets::SetRoot(saved);
}

}  // namespace
