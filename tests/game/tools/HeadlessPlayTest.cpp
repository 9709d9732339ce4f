// Levels in a row through the screens with the bot, on the shipped assets (what
// `hoplane --headless --play N --bot` runs).
#include "engine/app/FrameLoop.h"
#include "engine/data/Json.h"
#include "engine/scene/Scene.h"
#include "game/core/GameController.h"
#include "game/core/GameScene.h"
#include "game/core/PlayerData.h"
#include "game/progression/RewardManager.h"
#include "game/screens/PageManager.h"
#include "game/tools/HeadlessPlay.h"
#include "game/tools/RaceWatcher.h"
#include "game/walkers/FinishController.h"
#include "game/walkers/SneakersParent.h"
#include "tests/game/GameTestEnv.h"
#include "tests/game/RaceFixture.h"

namespace {

class HeadlessPlayTest : public gametest::GameTest {};

TEST_F(HeadlessPlayTest, TheBotPlaysLevelsInARowAndTheStoredProgressMovesOn) {
    eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
    LogCapture log;
    GameScene::Register();
    eng::Scene::LoadSceneImmediate(GameScene::kMain);
    // Each result is heard once its end screens are left, on the next waiting screen.
    std::vector<std::string> heard;
    const std::vector<RaceResult> races =
        HeadlessPlay::Run(6, true, HeadlessPlay::kRaceFrameBudget, [&](const RaceResult& r) {
            const BasePage* page = PageManager::OpenedPage();
            EXPECT_EQ(std::string(page ? page->TypeName() : ""), "GamePage");
            EXPECT_EQ(PlayerData::CountСrystals(), r.balanceAtEnd);
            heard.push_back(r.ToJson());
        });
    ASSERT_EQ(races.size(), 6u);
    ASSERT_EQ(heard.size(), 6u);
    for (std::size_t i = 0; i < races.size(); ++i) EXPECT_EQ(heard[i], races[i].ToJson());
    int won = 0;
    for (const RaceResult& r : races) {
        won += r.playerWon;
        EXPECT_EQ(r.startTaps, 1)
            << "each race starts with one press on the game screen's tap area";
        EXPECT_GT(r.seconds, 0) << r.ToJson();
    }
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

TEST_F(HeadlessPlayTest, FortyRacesKeepACrystalLedgerThatSumsRaceByRaceAndOverall) {
    // What `hoplane --headless --play 40 --bot` runs from a fresh data dir: each race's
    // line must let a reader check that the balance is the start plus every payout less
    // every price, and the run must pass through every screen that pays or takes crystals.
    eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
    LogCapture log;
    GameScene::Register();
    eng::Scene::LoadSceneImmediate(GameScene::kMain);
    std::vector<std::string> lines;
    const std::vector<RaceResult> races =
        HeadlessPlay::Run(40, true, HeadlessPlay::kRaceFrameBudget,
                          [&](const RaceResult& r) { lines.push_back(r.ToJson()); });
    ASSERT_EQ(races.size(), 40u);
    ASSERT_EQ(lines.size(), 40u);
    const int start = races.front().balanceAtStart;
    long long paid = 0, spent = 0;
    int previousEnd = start;
    int bonusWins = 0, revived = 0, declined = 0, defeats = 0, boxes = 0, rooms = 0, draws = 0;
    for (std::size_t i = 0; i < races.size(); ++i) {
        // The figures as a reader finds them in the line.
        const eng::JsonDocument doc = eng::JsonDocument::Parse(lines[i]);
        ASSERT_TRUE(doc.Ok()) << lines[i];
        const eng::Json line = doc.Root();
        const int from = line["balance_start"].AsInt(-1), to = line["balance_end"].AsInt(-1);
        const eng::Json payouts = line["payouts"], prices = line["prices"];
        int in = 0;
        for (const char* key : {"level", "bonus", "revive", "chest_room", "box", "shop_prize"})
            in += payouts[key].AsInt();
        EXPECT_EQ(payouts["other"].AsInt(-1), 0) << "every change is booked to a screen";
        EXPECT_EQ(in, payouts["total"].AsInt(-1)) << lines[i];
        int drawCosts = 0;
        for (std::size_t d = 0; d < line["shop_draws"].Size(); ++d)
            drawCosts += line["shop_draws"].At(d)["cost"].AsInt();
        const int out = prices["total"].AsInt(-1);
        EXPECT_EQ(out, drawCosts) << "the prices are the draws' own prices: " << lines[i];
        EXPECT_EQ(from, previousEnd) << "a race starts with what the last one left";
        EXPECT_EQ(from + in - out, to) << "race " << i << ": " << lines[i];
        previousEnd = to;
        paid += in;
        spent += out;

        const RaceResult& r = races[i];
        if (r.bonus && r.playerWon) {
            ++bonusWins;
            EXPECT_EQ(r.ledger.bonus, 5 * r.crystals) << "claim x5 pays five times the haul";
        }
        revived += r.revived;
        declined += r.reviveDeclined;
        defeats += !r.playerWon;
        boxes += !r.boxReward.empty();
        rooms += r.chestsOpened > 0;
        draws += static_cast<int>(r.draws.size());
    }
    EXPECT_EQ(start + paid - spent, PlayerData::CountСrystals());
    EXPECT_EQ(previousEnd, PlayerData::CountСrystals());
    EXPECT_EQ(Prefs::GetInt(PlayerData::KeyCountСrystals, -1), PlayerData::CountСrystals())
        << "and it is the stored balance";
    EXPECT_GT(bonusWins, 0);
    EXPECT_GT(revived, 0);
    EXPECT_GT(declined, 0);
    EXPECT_GT(defeats, 0);
    EXPECT_GT(boxes, 0);
    EXPECT_GT(rooms, 0);
    EXPECT_GT(draws, 0);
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

TEST_F(HeadlessPlayBotTest, ABonusLevelFirstAndLostByDyingIsToldAsSuchByBothWatchers) {
    // Every level a bonus level: the run's first race is one. A kill zone across the lane
    // kills the bot at every go: the player never finishes, and no rival could win.
    const std::string lane = gametest::LevelJson({gametest::Lane("Player", 6)}, true);
    Catalogue({lane}, {lane}, 1);
    GameScene::Register();
    eng::Scene::LoadSceneImmediate(GameScene::kMain);
    Volume("Dead", {8, 1, 0});
    std::vector<RaceResult> watched;
    RaceWatcher watcher([&](const RaceResult& r) { watched.push_back(r); });
    const std::vector<RaceResult> races =
        HeadlessPlay::Run(1, true, 900, {}, {}, /*mistakes=*/false);
    ASSERT_EQ(races.size(), 1u);
    ASSERT_EQ(watched.size(), 1u);
    for (const RaceResult& r : {races[0], watched[0]}) {
        const std::string line = r.ToJson();
        EXPECT_TRUE(r.bonus) << line;
        EXPECT_FALSE(r.playerWon) << line;
        EXPECT_GT(r.deaths, 0) << line;
        EXPECT_NE(line.find("\"bonus\":true,\"winner\":\"none\""), std::string::npos) << line;
        EXPECT_EQ(r.Summary().find("computer"), std::string::npos) << r.Summary();
        EXPECT_NE(r.Summary().find("the player did not finish"), std::string::npos) << r.Summary();
    }
}

TEST_F(HeadlessPlayBotTest, ABonusLevelAComputerWalkerFinishesFirstIsToldAsItsWin) {
    // Bonus levels have computer lanes too: one crossing the finish first wins the race,
    // whether or not the player died on the way.
    const std::string level =
        gametest::LevelJson({gametest::Lane("Player", 6), gametest::Lane("AI", 6)}, true);
    Catalogue({level}, {level}, 1);
    GameScene::Register();
    eng::Scene::LoadSceneImmediate(GameScene::kMain);
    std::vector<RaceResult> watched;
    RaceWatcher watcher([&](const RaceResult& r) { watched.push_back(r); });
    // No bot: the player's walker stands at the start; a second into the race the
    // computer walker's sneakers enter its finish zone.
    int running = 0;
    Subscription tick = eng::FrameLoop::FrameEnded.Listen([&running] {
        if (!GameController::IsGameStarted() || ++running != 60) return;
        SneakersParent* ai = GameController::AiSneakerParents().front().Get();
        FinishController::OnFinishEnter(ai->_leftSneaker.Get());
        FinishController::OnFinishEnter(ai->_rightSneaker.Get());
    });
    const std::vector<RaceResult> races = HeadlessPlay::Run(1, false, 3600, {}, {}, false);
    ASSERT_GE(running, 60);
    ASSERT_EQ(races.size(), 1u);
    ASSERT_EQ(watched.size(), 1u);
    for (const RaceResult& r : {races[0], watched[0]}) {
        const std::string line = r.ToJson();
        EXPECT_TRUE(r.bonus) << line;
        EXPECT_FALSE(r.playerWon) << line;
        EXPECT_NE(line.find("\"bonus\":true,\"winner\":\"ai\""), std::string::npos) << line;
        EXPECT_NE(r.Summary().find("a computer walker won"), std::string::npos) << r.Summary();
    }
}

}  // namespace
