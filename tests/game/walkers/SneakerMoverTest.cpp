// Sneaker stepping in a race on the shipped walker: the sneakers turn to the rotation
// of their stand points.
#include "engine/tween/Tweens.h"
#include "tests/game/RaceFixture.h"

using gametest::Frames;
using gametest::Lane;
using gametest::LevelJson;

namespace {

class SneakerMoverTest : public gametest::RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        Catalogue({LevelJson({Lane("Player", 4)}, true)});
        StartScene();
        Frames(30);  // the walker settles on its start platform
    }
    static float Yaw(const Sneaker* s) {
        const float y = s->GetTransform()->Rotation().EulerAngles().y;
        return y > 180.0f ? y - 360.0f : y;
    }
};

TEST_F(SneakerMoverTest, ASneakerTurnsToItsStandPointInAFifthOfASecond) {
    Sneaker* left = Player()->_leftSneaker.Get();
    Sneaker* right = Player()->_rightSneaker.Get();
    Platform* start = PlatformOf(0, 0);
    ASSERT_EQ(left->SneakerMover->MyPlatform.Get(), start);
    ASSERT_NEAR(Yaw(left), 0.0f, 0.01f);
    const struct {
        float yaw;  // degrees the left stand point is turned to
    } cases[] = {{30.0f}, {-45.0f}, {0.0f}};
    for (const auto& c : cases) {
        const float from = Yaw(left);
        start->LeftBoots->SetRotation(Quaternion::Euler(0, c.yaw, 0));
        const int frames = FramesUntil(60, [&] {
            return Quaternion::Angle(left->GetTransform()->Rotation(),
                                     start->LeftBoots->Rotation()) < 0.5f;
        });
        // 0.2 s is 12 frames, plus the frame in which the turn is made: a turn, not a snap.
        EXPECT_GE(frames, 10) << c.yaw << " from " << from;
        EXPECT_LE(frames, 14) << c.yaw << " from " << from;
        EXPECT_NEAR(Yaw(left), c.yaw, 0.5f);
        EXPECT_NEAR(Yaw(right), 0.0f, 0.01f) << "the right stand point is not turned";
        Frames(20);
        EXPECT_NEAR(Yaw(left), c.yaw, 0.5f) << "it stays turned";
        EXPECT_FALSE(eng::Tweens::IsTweening(left->GetTransform())) << "and no turn is restarted";
    }
}

TEST_F(SneakerMoverTest, AStandPointTurningAgainMidTurnIsFollowedToItsNewRotation) {
    Sneaker* left = Player()->_leftSneaker.Get();
    Platform* start = PlatformOf(0, 0);
    start->LeftBoots->SetRotation(Quaternion::Euler(0, 30, 0));
    Frames(6);
    const float mid = Yaw(left);
    EXPECT_GT(mid, 1.0f);
    EXPECT_LT(mid, 29.0f);
    start->LeftBoots->SetRotation(Quaternion::Euler(0, 60, 0));
    const int frames = FramesUntil(60, [&] {
        return Quaternion::Angle(left->GetTransform()->Rotation(), start->LeftBoots->Rotation()) <
               0.5f;
    });
    EXPECT_GE(frames, 10);
    EXPECT_LE(frames, 14);
}

}  // namespace
