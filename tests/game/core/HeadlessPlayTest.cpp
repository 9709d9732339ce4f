// Levels in a row through the race flow with the bot, on the shipped assets.
#include "engine/scene/Scene.h"
#include "game/core/GameScene.h"
#include "game/core/HeadlessPlay.h"
#include "tests/game/GameTestEnv.h"

namespace {

class HeadlessPlayTest : public gametest::GameTest {};

TEST_F(HeadlessPlayTest, TheBotPlaysLevelsInARowAndTheStoredProgressMovesOn) {
    eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
    LogCapture log;
    GameScene::Register();
    eng::Scene::LoadSceneImmediate(GameScene::kMain);
    const std::vector<RaceResult> races = HeadlessPlay::Run(6, true);
    ASSERT_EQ(races.size(), 6u);
    int won = 0;
    for (const RaceResult& r : races) won += r.playerWon;
    EXPECT_GE(won, 4);
    EXPECT_EQ(races.front().level, 1);
    EXPECT_FALSE(races.front().bonus);
    // The stored level number counts the normal levels won.
    int normalWins = 0;
    for (const RaceResult& r : races) normalWins += r.playerWon && !r.bonus;
    EXPECT_EQ(Prefs::GetInt(PlayerData::KeyCurrentLevel, -1), 1 + normalWins);
    EXPECT_EQ(PlayerData::CurrentLevel(), 1 + normalWins);
    EXPECT_GT(PlayerData::CountСrystals(), 0) << "won levels pay their crystals";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    const std::string line = races.front().ToJson();
    EXPECT_EQ(line.rfind("{\"name\":\"Easy01\",\"level\":1,\"bonus\":false,\"winner\":\"", 0), 0u)
        << line;
    for (const char* key : {"\"seconds\":", "\"deaths\":", "\"portals\":", "\"apples\":",
                            "\"boosts\":", "\"crystals\":", "\"keys\":"})
        EXPECT_NE(line.find(key), std::string::npos) << key;
}

}  // namespace
