// Levels in a row through the screens with the bot, on the shipped assets (what
// `hoplane --headless --play N --bot` runs).
#include "engine/scene/Scene.h"
#include "game/core/GameController.h"
#include "game/core/GameScene.h"
#include "game/core/PlayerData.h"
#include "game/progression/RewardManager.h"
#include "game/screens/PageManager.h"
#include "game/tools/HeadlessPlay.h"
#include "tests/game/GameTestEnv.h"
#include "tests/game/RaceFixture.h"

namespace {

class HeadlessPlayTest : public gametest::GameTest {};

// The bot plays six races in one session; the results heard one by one, the list handed back and
// the stored progress must all agree.
TEST_F(HeadlessPlayTest, TheBotPlaysLevelsInARowAndTheStoredProgressMovesOn) {
    eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
    LogCapture log;
    GameScene::Register();
    eng::Scene::LoadSceneImmediate(GameScene::kMain);
    // Each result is heard as its race ends, while its level still stands.
    std::vector<std::string> heard;
    const std::vector<RaceResult> races =
        HeadlessPlay::Run(6, true, HeadlessPlay::kRaceFrameBudget, [&](const RaceResult& r) {
            // With no page open the name stays empty, so the check below fails with a message
            // instead of reading through a null pointer.
            const BasePage* page = PageManager::OpenedPage();
            const std::string s = page ? page->TypeName() : "";
            EXPECT_TRUE(s == "FinishPage" || s == "FinishBonusLevelPage" || s == "LoosePage") << s;
            // Level 1 must still read 1 inside this callback even when it was just won; a win
            // stored too early would read 2.
            EXPECT_EQ(PlayerData::CurrentLevel(), r.level) << "not yet moved on";
            heard.push_back(r.ToJson());
        });
    ASSERT_EQ(races.size(), 6u);
    // Stops here on a mismatch, since the loop below indexes both lists with one counter.
    ASSERT_EQ(heard.size(), 6u);
    for (std::size_t i = 0; i < races.size(); ++i) EXPECT_EQ(heard[i], races[i].ToJson());
    int won = 0;
    for (const RaceResult& r : races) {
        won += r.playerWon;
        EXPECT_EQ(r.startTaps, 1)
            << "each race starts with one press on the game screen's tap area";
        EXPECT_GT(r.seconds, 0) << r.ToJson();
    }
    // The bot may lose up to two of the six races, so later checks use the counted wins rather
    // than a fixed number.
    EXPECT_GE(won, 4);
    EXPECT_EQ(races.front().level, 1);
    EXPECT_FALSE(races.front().bonus);
    // The stored level number counts the normal levels won.
    int normalWins = 0;
    // A won bonus level adds nothing: four normal wins and one bonus win leave the stored number
    // at 1 + 4 = 5.
    for (const RaceResult& r : races) normalWins += r.playerWon && !r.bonus;
    // The fallback of -1 can't equal 1 + normalWins, so a key that was not stored fails the check.
    EXPECT_EQ(Prefs::GetInt(PlayerData::KeyCurrentLevel, -1), 1 + normalWins);
    EXPECT_EQ(PlayerData::CurrentLevel(), 1 + normalWins);
    EXPECT_GT(PlayerData::CountСrystals(), 0) << "won levels pay their crystals";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    const std::string line = races.front().ToJson();
    // Searching backwards from position 0 can match at the start alone, so this tests a prefix,
    // field order included.
    EXPECT_EQ(line.rfind("{\"name\":\"Easy01\",\"level\":1,\"bonus\":false,\"winner\":\"", 0), 0u)
        << line;
    for (const char* key : {"\"seconds\":", "\"deaths\":", "\"portals\":", "\"apples\":",
                            "\"boosts\":", "\"crystals\":", "\"keys\":", "\"start_taps\":1"})
        EXPECT_NE(line.find(key), std::string::npos) << key;
}

TEST_F(HeadlessPlayTest, WithCrystalsTheBotBuysADrawInTheShopThroughItsButtons) {
    eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
    // Stored before the scene loads, so the balance is there from the first screen.
    Prefs::SetInt(PlayerData::KeyCountСrystals, 600);  // enough for one regular draw
    LogCapture log;
    GameScene::Register();
    eng::Scene::LoadSceneImmediate(GameScene::kMain);
    const std::vector<RaceResult> races = HeadlessPlay::Run(2, true);
    ASSERT_EQ(races.size(), 2u);
    // After the first draw 350 crystals are left, enough for another at 250, so it is not a lack
    // of crystals that keeps the count at one.
    ASSERT_EQ(races[0].draws.size(), 1u) << "one draw per visit to the shop";
    const ShopDraw& d = races[0].draws[0];
    EXPECT_EQ(d.cost, 250);
    EXPECT_EQ(d.before, 600);
    EXPECT_EQ(d.after, 350) << "the balance after a draw is the one before less the price";
    EXPECT_TRUE(d.unlocked);
    EXPECT_TRUE(RewardManager::IsRewardUnlocked(d.prize));
    EXPECT_EQ(races[0].startTaps, 1) << "and the race still starts from the waiting screen";
    EXPECT_NE(races[0].ToJson().find("\"shop_draws\":[{\"cost\":250,\"before\":600,\"after\":350"),
              std::string::npos)
        << races[0].ToJson();
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// The bot through a death: it comes back at the checkpoint, walks on and finishes.
class HeadlessPlayBotTest : public gametest::RaceTest {};

TEST_F(HeadlessPlayBotTest, AfterADeathTheBotWalksOnFromTheCheckpointAndFinishes) {
    // Platforms stand 2 units apart from x = 0, so index 2, the checkpoint, is at x = 4 and index
    // 4 at x = 8.
    gametest::LaneSpec lane = gametest::Lane("Player", 6);
    lane.kinds[2] = "CheckPointPlatform";
    Catalogue({gametest::LevelJson({lane}, true)});
    LogCapture log;
    GameScene::Register();
    eng::Scene::LoadSceneImmediate(GameScene::kMain);
    // A kill zone over platform 4 (x = 8), gone after the first death.
    eng::Collider* zone = Volume("Dead", {8, 1, 0});
    Vector3 respawnedAt{};
    // The checkpoint lies before the zone, so the bot has to cross x = 8 again. Were the zone left
    // active, it would die there once more and the count of one death would not hold.
    Reviver::WalkerDied.Add(this, 0,
                            [zone](SneakersParent*) { zone->GetGameObject()->SetActive(false); });
    // The position is copied at the moment of the respawn, because the walker has moved on by the
    // time Run returns.
    Reviver::PlayerRespawned.Add(
        this, 0, [&](SneakersParent* w) { respawnedAt = w->GetTransform()->Position(); });
    Volume("Finish", {14, 1, 0});  // over the finish platform
    const std::vector<RaceResult> races = HeadlessPlay::Run(1, true, 900);
    ASSERT_EQ(races.size(), 1u);
    EXPECT_TRUE(races[0].playerWon) << races[0].ToJson();
    EXPECT_EQ(races[0].deaths, 1);
    EXPECT_FLOAT_EQ(respawnedAt.x, 4.0f) << "back at the checkpoint on platform 2";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
