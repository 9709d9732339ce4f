// The headless demo race on every shipped level: the bot-held player lane reaches the
// finish, and the race logs no error.
#include "game/config/LevelStorage.h"
#include "game/core/HeadlessDemo.h"
#include "game/core/Level.h"
#include "game/core/LevelCasher.h"
#include "game/core/LevelGenerator.h"
#include "game/core/Road.h"
#include "game/world/CheckPointPlatform.h"
#include "tests/game/GameTestEnv.h"

namespace {

class HeadlessDemoTest : public gametest::GameTest {};

// Plays each shipped level from a fresh game and a new hub, so no counter or level copy carries
// over from the one before.
TEST_F(HeadlessDemoTest, TheBotReachesTheFinishOnEveryShippedLevel) {
    eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
    std::vector<std::string> names;
    for (const LevelRef& r : LevelCasher::GetLevels(LevelComplexity::Easy)) names.push_back(r.name);
    for (const LevelRef& r : LevelStorage::BonusLevels()) names.push_back(r.name);
    // Guards against a catalogue that loads short and lets the loop pass on fewer levels; adding
    // or removing a shipped level means changing this number.
    ASSERT_EQ(names.size(), 14u);
    std::size_t checkPoints = 0;
    for (const std::string& name : names) {
        gametest::ResetGame();
        LogCapture log;
        ASSERT_NE(Templates::Instantiate(Templates::Load("Hub")), nullptr);
        const std::vector<DemoLaneResult> lanes = HeadlessDemo::Run(name, true);
        // Has to stop the test on failure, as the lanes are indexed below.
        ASSERT_EQ(lanes.size(), 3u) << name;
        EXPECT_EQ(lanes[0].type, RoadType::Player) << name;
        EXPECT_TRUE(lanes[0].reachedFinish) << name << " " << lanes[0].ToJson();
        // One step per platform, give or take the first from a shared start platform.
        EXPECT_GE(lanes[0].steps, 18) << name;
        for (const DemoLaneResult& lane : lanes) {
            EXPECT_GT(lane.frames, 0) << name;
            EXPECT_LE(lane.frames, HeadlessDemo::kDefaultFrameBudget) << name;
        }
        EXPECT_EQ(lanes[1].type, RoadType::AI) << name;
        // The player's sneakers went through every checkpoint volume of the lane.
        const Road* playerRoad = LevelGenerator::CurrentLevel->Roads[0].Get();
        for (const Ref<CheckPointPlatform>& cp : playerRoad->CheckPointPlatforms())
            EXPECT_TRUE(cp->IsActive) << name;
        // Summed over the levels because the loop above proves nothing on a lane without
        // checkpoints.
        checkPoints += playerRoad->CheckPointPlatforms().size();
        // The streamed text is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(log.Errors().empty()) << name << ": " << log.Errors().front();
    }
    EXPECT_GT(checkPoints, 10u);
}

TEST_F(HeadlessDemoTest, AnUnknownLevelIsOneErrorLineAndNoLanes) {
    eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
    Templates::Instantiate(Templates::Load("Hub"));
    // Opened after the hub has started, so the single error counted is from the run itself.
    LogCapture log;
    EXPECT_TRUE(HeadlessDemo::Run("NoSuchLevel", true).empty());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("NoSuchLevel"), std::string::npos);
}

// Pins key order, spacing and the lane type written as a name, and needs no engine set-up.
TEST(DemoLaneResultTest, OneJsonLinePerLane) {
    DemoLaneResult r;
    r.lane = 2;
    r.type = RoadType::AI;
    r.frames = 805;
    r.steps = 14;
    r.reachedFinish = false;
    EXPECT_EQ(r.ToJson(),
              R"({"lane":2,"type":"AI","frames":805,"steps":14,"reached_finish":false})");
}

}  // namespace
