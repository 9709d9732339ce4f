#include "game/config/MovementConfig.h"

#include "tests/game/GameTestEnv.h"

namespace {

class MovementConfigTest : public gametest::GameTest {};

TEST_F(MovementConfigTest, MissingAssetGivesTheCodeDefaults) {
    LogCapture log;
    EXPECT_FLOAT_EQ(MovementConfig::JumpAnimationTime(), 0.3f);
    EXPECT_FLOAT_EQ(MovementConfig::ForceDownAnimationTime(), 0.1f);
    EXPECT_FLOAT_EQ(MovementConfig::BoostEnableAnimationTime(), 0.1f);
    EXPECT_FLOAT_EQ(MovementConfig::AITimeCall(), 0.01f);
    EXPECT_FLOAT_EQ(MovementConfig::AiMoveChanceBase(), 0.01f);
    EXPECT_FLOAT_EQ(MovementConfig::AIMoveChanceBaseLevelOne(), 0.05f);
    EXPECT_FLOAT_EQ(MovementConfig::AiSpeedSlowed(), 0.05f);
    EXPECT_EQ(MovementConfig::AppleToBoost(), 10);
    EXPECT_EQ(MovementConfig::BoostDuration(), 10);
    EXPECT_FLOAT_EQ(MovementConfig::MaxDistance(), 3.0f);
    EXPECT_FLOAT_EQ(MovementConfig::Spring(), 3.0f);
    EXPECT_EQ(MovementConfig::MoveDirection(), (Vector3{0.4f, 0.6f, 0.0f}));
    EXPECT_FALSE(MovementConfig::IsNeedSpawnApple());
    EXPECT_TRUE(log.Errors().empty());  // a missing asset is silent
}

TEST_F(MovementConfigTest, AWrongTypeKeepsThatFieldsDefaultAndLogsIt) {
    Put("configs", "MovementConfig", R"({"_jumpAnimationTime":"fast","_appleToBoost":12.5,
        "_boostDuration":7,"_aITimeCall":0.2})");
    LogCapture log;
    EXPECT_FLOAT_EQ(MovementConfig::JumpAnimationTime(), 0.3f);
    EXPECT_EQ(MovementConfig::AppleToBoost(), 10);
    EXPECT_EQ(MovementConfig::BoostDuration(), 7);
    EXPECT_FLOAT_EQ(MovementConfig::AITimeCall(), 0.2f);
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[0].find("MovementConfig.json: _appleToBoost"), std::string::npos);
    EXPECT_NE(log.Errors()[1].find("_jumpAnimationTime"), std::string::npos);
}

TEST_F(MovementConfigTest, TheShippedAssetLoadsCleanly) {
    eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
    LogCapture log;
    EXPECT_FLOAT_EQ(MovementConfig::JumpAnimationTime(), 0.3f);
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
