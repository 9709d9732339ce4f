// The headless demo race on the shipped levels of plain platforms (the first Easy levels
// and the bonus levels: the demo's walkers have no revival, so no portal or killer): the
// bot-held player lane reaches the finish, and the race logs no error.
#include <algorithm>

#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "game/config/LevelStorage.h"
#include "game/core/LevelCasher.h"
#include "game/core/LevelGenerator.h"
#include "game/tools/HeadlessDemo.h"
#include "game/walkers/Sneaker.h"
#include "game/walkers/SneakersParent.h"
#include "game/world/CheckPointPlatform.h"
#include "game/world/FinishPlatform.h"
#include "game/world/Level.h"
#include "game/world/Road.h"
#include "tests/game/GameTestEnv.h"

namespace {

// The races depend on the random sequence: start it where a fresh program does, so the
// outcome does not hang on the tests that ran before.
class HeadlessDemoTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::Random::InitState(0x5EEDu);
    }
};

TEST_F(HeadlessDemoTest, TheBotReachesTheFinishOnEveryPlainShippedLevel) {
    eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
    std::vector<std::string> names = {"Easy01", "Easy02", "Easy03"};
    for (const LevelRef& r : LevelStorage::BonusLevels()) names.push_back(r.name);
    ASSERT_EQ(names.size(), 7u);
    std::size_t checkPoints = 0;
    for (const std::string& name : names) {
        gametest::ResetGame();
        LogCapture log;
        ASSERT_NE(Templates::Instantiate(Templates::Load("Hub")), nullptr);
        const std::vector<DemoLaneResult> lanes = HeadlessDemo::Run(name, true);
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
        checkPoints += playerRoad->CheckPointPlatforms().size();
        EXPECT_TRUE(log.Errors().empty()) << name << ": " << log.Errors().front();
    }
    EXPECT_GE(checkPoints, 6u);
}

TEST_F(HeadlessDemoTest, ThePlayersFinishLightsEveryFireworkAndDancesOnItsOwnLane) {
    eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
    Templates::Instantiate(Templates::Load("Hub"));
    SneakersParent* player = nullptr;
    FinishController::GameFinished.Add(this, 0, [&](SneakersParent* w) { player = w; });
    ASSERT_TRUE(HeadlessDemo::Run("Easy01", true).at(0).reachedFinish);
    ASSERT_NE(player, nullptr);
    for (const Ref<Road>& road : LevelGenerator::CurrentLevel->Roads)
        EXPECT_TRUE(road->FinishPlatform()->Salut()->ActiveSelf());
    const FinishPlatform* finish = player->_myRoad->FinishPlatform();
    const float y = finish->FinishPosition()->Position().y;
    // Held on the stand, each sneaker hops one unit in turn over a 2.4 s cycle.
    EXPECT_TRUE(player->_leftSneaker->RigidBody->IsKinematic());
    float lowL = 1e9f, highL = -1e9f, lowR = 1e9f, highR = -1e9f;
    for (int i = 0; i < 150; ++i) {
        gametest::Frames(1);
        lowL = std::min(lowL, player->_leftSneaker->Position().y);
        highL = std::max(highL, player->_leftSneaker->Position().y);
        lowR = std::min(lowR, player->_rightSneaker->Position().y);
        highR = std::max(highR, player->_rightSneaker->Position().y);
    }
    EXPECT_NEAR(lowL, y, 0.02f);
    EXPECT_NEAR(highL, y + 1, 0.05f);
    EXPECT_NEAR(lowR, y, 0.02f);
    EXPECT_NEAR(highR, y + 1, 0.05f);
}

TEST_F(HeadlessDemoTest, AnUnknownLevelIsOneErrorLineAndNoLanes) {
    eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
    Templates::Instantiate(Templates::Load("Hub"));
    LogCapture log;
    EXPECT_TRUE(HeadlessDemo::Run("NoSuchLevel", true).empty());
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("NoSuchLevel"), std::string::npos);
}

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
