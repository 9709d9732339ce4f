// Levels in a row through the race flow with the bot, on the shipped assets.
#include <algorithm>

#include "engine/scene/Scene.h"
#include "game/core/GameScene.h"
#include "game/core/HeadlessPlay.h"
#include "tests/game/GameTestEnv.h"
#include "tests/game/RaceFixture.h"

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

// The bot lets go while the computer walkers' probes see a killer ahead of its walker.
class HeadlessPlayBotTest : public gametest::RaceTest {};

TEST_F(HeadlessPlayBotTest, TheBotWaitsBeforeAKillerAheadAndWalksOnWithoutOne) {
    const gametest::LaneSpec lane = gametest::Lane("Player", 8);
    Catalogue({gametest::LevelJson({lane}, true)});
    for (const bool killer : {true, false}) {
        gametest::ResetGame();
        LogCapture log;
        StartScene();
        // A killer box on the platform layer, one unit over platform 5 (x = 10).
        GameObject* box = GameObject::Create("Blade");
        box->SetTag("Killer");
        box->SetLayer(8);
        box->GetTransform()->SetPosition({10, 1.5f, 0});
        box->AddComponent<eng::BoxCollider>();
        if (!killer) box->SetActive(false);
        Volume("Finish", {18, 1, 0});  // over the finish platform
        float left = 0, right = 0;  // where the sneakers stand when the race ends
        const std::vector<RaceResult> races =
            HeadlessPlay::Run(1, true, 600, [&](const RaceResult&) {
                left = Player() ? Player()->_leftSneaker->Position().x : 0;
                right = Player() ? Player()->_rightSneaker->Position().x : 0;
                return true;
            });
        ASSERT_EQ(races.size(), 1u);
        EXPECT_EQ(races[0].playerWon, !killer) << races[0].ToJson();
        EXPECT_EQ(races[0].deaths, 0) << killer;
        if (killer) {
            // It walked up to the killer and stood back: no sneaker within a unit of it.
            EXPECT_LT(std::max(left, right), 9.0f);
            EXPECT_GT(std::max(left, right), 4.0f);
        }
        EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    }
}

}  // namespace
