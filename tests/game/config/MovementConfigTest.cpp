/*
 * Checks how the movement settings get from a JSON asset to the getters the game reads, and what a
 * getter gives when a key is missing, of the wrong type or out of range. One table of rows, each
 * with a key, a test value and a default, drives the broad tests: an asset is built from some or
 * all of the rows, then each getter is compared with the loaded or the default value. Problems are
 * logged when the settings are read, not when the asset is put in place, so each test starts its
 * log capture before its first read. Tests that try several assets set the fixture up anew between
 * them.
 */
#include "game/config/MovementConfig.h"

#include <functional>

#include "tests/game/GameTestEnv.h"

namespace {

class MovementConfigTest : public gametest::GameTest {};

// Each designer key with a value unlike its default, and the value the game reads back.
struct Row {
    const char* key;
    // Raw JSON text, pasted after the colon as it is, so a string value would need its own quotes.
    const char* json;
    // Called only when a test compares, after its asset is in place. Whole numbers and flags are
    // turned into float so that one comparison serves every row.
    std::function<float()> read;
    float loaded;
    float byDefault;  // what the game walks with when the asset omits the key
};

// Built once and shared by the tests; it holds getters and not values read from the settings, so
// it stays right when the asset changes. A row's index decides which half of the keys it belongs
// to in AssetOf. The direction's row looks at y alone, and the whole vector is compared in a test
// of its own.
const std::vector<Row>& Rows() {
    using M = MovementConfig;
    static const std::vector<Row> rows = {
        {"_moveDirection", "[0.1, 0.9, 0.2]", [] { return M::MoveDirection().y; }, 0.9f, 0.6f},
        {"_speed", "11", [] { return M::Speed(); }, 11, 17},
        {"_downSpeed", "12", [] { return M::DownSpeed(); }, 12, 25},
        {"_minDistance", "0.5", [] { return M::MinDistance(); }, 0.5f, 0},
        {"_maxDistance", "4.5", [] { return M::MaxDistance(); }, 4.5f, 3},
        {"_spring", "6", [] { return M::Spring(); }, 6, 3},
        {"_massScale", "2", [] { return M::MassScale(); }, 2, 1},
        {"_connectMassScale", "3", [] { return M::ConnectMassScale(); }, 3, 1},
        {"_appleToBoost", "7", [] { return float(M::AppleToBoost()); }, 7, 10},
        {"_boostDuration", "4", [] { return float(M::BoostDuration()); }, 4, 10},
        {"_aITimeCall", "0.25", [] { return M::AITimeCall(); }, 0.25f, 0.01f},
        {"_aIMoveChanceBase", "0.2", [] { return M::AiMoveChanceBase(); }, 0.2f, 0.01f},
        {"_aIMoveChanceBaseLevelOne", "0.3", [] { return M::AIMoveChanceBaseLevelOne(); }, 0.3f,
         0.05f},
        {"_aiSpeedSlowed", "0.15", [] { return M::AiSpeedSlowed(); }, 0.15f, 0.05f},
        {"_isNeedSpawnApple", "true", [] { return float(M::IsNeedSpawnApple()); }, 1, 0},
        {"_jumpAnimationTime", "0.45", [] { return M::JumpAnimationTime(); }, 0.45f, 0.3f},
        {"_forceDownAnimationTime", "0.2", [] { return M::ForceDownAnimationTime(); }, 0.2f, 0.1f},
        {"_boostEnableAnimationTime", "0.3", [] { return M::BoostEnableAnimationTime(); }, 0.3f,
         0.1f},
    };
    return rows;
}

// An asset of the rows whose index has the given parity (-1: all of them).
std::string AssetOf(int parity) {
    // With parity 0 the text begins {"_moveDirection":[0.1, 0.9, 0.2],"_downSpeed":12 and goes on
    // with every second row.
    std::string text = "{";
    for (std::size_t i = 0; i < Rows().size(); ++i) {
        if (parity >= 0 && static_cast<int>(i % 2) != parity) continue;
        // A length over 1 means that a row has been written after the opening brace. The index
        // would not do for this, since with parity 1 the first row written is number 1.
        if (text.size() > 1) text += ",";
        text += std::string("\"") + Rows()[i].key + "\":" + Rows()[i].json;
    }
    return text + "}";
}

TEST_F(MovementConfigTest, EveryKeyOfTheAssetReachesItsValue) {
    Put("configs", "MovementConfig", AssetOf(-1));
    LogCapture log;
    for (const Row& row : Rows()) EXPECT_FLOAT_EQ(row.read(), row.loaded) << row.key;
    EXPECT_EQ(MovementConfig::MoveDirection(), (Vector3{0.1f, 0.9f, 0.2f}));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(MovementConfigTest, KeysLeftOutKeepTheirDefaultsBesideTheLoadedOnes) {
    // Over the two rounds each key is given once and left out once, each time beside neighbours in
    // the opposite state.
    for (int parity : {0, 1}) {
        // gtest has already called SetUp, so each round ends that state first and begins a new
        // one, which keeps settings read in one round out of the next. The last SetUp is matched
        // by gtest's own TearDown.
        TearDown();
        SetUp();
        Put("configs", "MovementConfig", AssetOf(parity));
        LogCapture log;
        for (std::size_t i = 0; i < Rows().size(); ++i) {
            const Row& row = Rows()[i];
            const bool given = static_cast<int>(i % 2) == parity;
            EXPECT_FLOAT_EQ(row.read(), given ? row.loaded : row.byDefault)
                << row.key << (given ? " given" : " left out");
        }
        EXPECT_TRUE(log.Errors().empty());
    }
}

// No asset is put in place here: having none is a valid state and must not log an error.
TEST_F(MovementConfigTest, AMissingAssetWalksWithTheDefaultsSilently) {
    LogCapture log;
    for (const Row& row : Rows()) EXPECT_FLOAT_EQ(row.read(), row.byDefault) << row.key;
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(MovementConfigTest, AWrongTypeKeepsThatFieldsDefaultAndLogsIt) {
    // Two values are wrong, a string for a time and 12.5 for a whole number, and two are right, to
    // show that a bad field does not spoil the ones beside it.
    Put("configs", "MovementConfig", R"({"_jumpAnimationTime":"fast","_appleToBoost":12.5,
        "_boostDuration":7,"_aITimeCall":0.2})");
    LogCapture log;
    EXPECT_FLOAT_EQ(MovementConfig::JumpAnimationTime(), 0.3f);
    EXPECT_EQ(MovementConfig::AppleToBoost(), 10);
    EXPECT_EQ(MovementConfig::BoostDuration(), 7);
    EXPECT_FLOAT_EQ(MovementConfig::AITimeCall(), 0.2f);
    ASSERT_EQ(log.Errors().size(), 2u);
    // The errors do not follow the order of the asset's text, where _jumpAnimationTime comes
    // first.
    EXPECT_NE(log.Errors()[0].find("MovementConfig.json: _appleToBoost"), std::string::npos);
    EXPECT_NE(log.Errors()[1].find("_jumpAnimationTime"), std::string::npos);
}

TEST_F(MovementConfigTest, ApplesToABoostOutsideTheirRangeKeepTheDefault) {
    // None but the first would ever give a boost, or every apple would.
    for (const char* value : {"1e9", "101", "0", "-3"}) {
        TearDown();
        SetUp();
        Put("configs", "MovementConfig", std::string(R"({"_appleToBoost":)") + value + "}");
        LogCapture log;
        // An outside value is dropped in favour of the default and not pulled to the nearest
        // limit: 101 gives 10, not 100.
        EXPECT_EQ(MovementConfig::AppleToBoost(), 10) << value;
        ASSERT_EQ(log.Errors().size(), 1u) << value;
        EXPECT_NE(log.Errors()[0].find("_appleToBoost"), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find("within 1..100"), std::string::npos) << log.Errors()[0];
    }
    // Both ends of the range belong to it and load without an error.
    for (const char* value : {"1", "100"}) {
        TearDown();
        SetUp();
        Put("configs", "MovementConfig", std::string(R"({"_appleToBoost":)") + value + "}");
        LogCapture log;
        EXPECT_EQ(MovementConfig::AppleToBoost(), std::atoi(value));
        EXPECT_TRUE(log.Errors().empty()) << value;
    }
}

TEST_F(MovementConfigTest, TheShippedAssetLoadsCleanlyWithTheDesignedStepTimes) {
    // Reads the asset folder of the source tree instead of a text put in by the test, so a change
    // to one of the four values in the shipped asset has to be made here as well.
    eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
    LogCapture log;
    EXPECT_FLOAT_EQ(MovementConfig::JumpAnimationTime(), 0.3f);
    EXPECT_FLOAT_EQ(MovementConfig::ForceDownAnimationTime(), 0.1f);
    EXPECT_EQ(MovementConfig::AppleToBoost(), 10);
    EXPECT_EQ(MovementConfig::BoostDuration(), 10);
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
