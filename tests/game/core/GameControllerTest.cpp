// The race flow: the level start, the win and loss sequences, restart
// and next level with their stored counters.
#include <functional>
#include <limits>

#include "game/core/ApplicationObserver.h"
#include "game/walkers/CrystalPickaper.h"
#include "game/walkers/RaceWalkers.h"

#include "game/world/StartPlatform.h"
#include "tests/game/RaceFixture.h"

using gametest::Frames;
using gametest::Lane;
using gametest::LevelJson;

namespace {

// Tests get two normal and two bonus levels with a bonus turn at each fifth level number, plus two
// counters fed by the race events. The game is driven through static calls, so a test that starts
// several scenes calls ResetGame between them.
class GameControllerTest : public gametest::RaceTest {
protected:
    void SetUp() override {
        RaceTest::SetUp();
        _screens = true;
        // In the first normal level the player's lane comes first and two computer lanes follow,
        // so the player stands on lane 0 while Ai(0) and Ai(1) stand on lanes 1 and 2.
        Catalogue({LevelJson({Lane("Player", 4), Lane("AI", 4), Lane("AI", 4)}, true),
                   LevelJson({Lane("Player", 3)}, true)},
                  {LevelJson({Lane("Player", 3), Lane("AI", 3)}, true),
                   LevelJson({Lane("Player", 2)}, true)},
                  5);
        // Both handlers are added before a scene starts, so a stop or restart raised during the
        // start is counted too.
        GameController::GameStopped.Add(this, 0, [this] { ++_stopped; });
        LevelGenerator::LevelRestart.Add(this, 0, [this] { ++_restarts; });
    }
    // Raises of GameStopped since SetUp. A test that only cares about later stops sets it back to
    // 0 first.
    int _stopped = 0;
    int _restarts = 0;
};

TEST_F(GameControllerTest, TheFirstLevelStartsReadyWithAWalkerOnEveryLaneAtItsStartMarker) {
    int spawned = 0;
    // Subscribed before StartScene, because the walkers of the first level are placed during the
    // start and the event would be missed afterwards.
    GameController::BootsSpawned.Add(this, 1, [&] { ++spawned; });
    StartScene();
    ASSERT_TRUE(LevelGenerator::CurrentLevel);
    EXPECT_EQ(spawned, 1);
    EXPECT_EQ(OpenPage(), "GamePage");
    EXPECT_FALSE(GameController::IsGameStarted());
    ASSERT_EQ(GameController::PlayerSneakerParents().size(), 1u);
    ASSERT_EQ(GameController::AiSneakerParents().size(), 2u);
    // Expected lane and kind of each walker. Lane numbers follow the order of the lanes in the
    // level, not the order within the player or computer list.
    const struct {
        SneakersParent* walker;
        std::size_t lane;
        bool ai;
    } cases[] = {{Player(), 0, false}, {Ai(0), 1, true}, {Ai(1), 2, true}};
    for (const auto& c : cases) {
        ASSERT_NE(c.walker, nullptr);
        EXPECT_EQ(c.walker->IsAI, c.ai);
        EXPECT_EQ(c.walker->_myRoad.Get(), RoadAt(c.lane));
        EXPECT_EQ(c.walker->GetTransform()->Position(),
                  RoadAt(c.lane)->StartPlatform()->StartPosition());
        EXPECT_EQ(c.walker->GetTransform()->Parent(), GameController::BootsContainer());
    }
}

// The sneaker to step is kept as state and read through GetNextSneakerToStep. With both sneakers
// at the start the left one is chosen.
TEST_F(GameControllerTest, TheNextSneakerToStepIsTheFirstPlayerWalkersRearOne) {
    StartScene();
    SneakersParent* w = Player();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(GameController::GetNextSneakerToStep(), w->_leftSneaker.Get());
    // Two units forward along x puts the left sneaker in front, which makes the right one the rear
    // sneaker once the click change is raised.
    w->_leftSneaker->SetPosition(w->_leftSneaker->Position() + Vector3{2, 0, 0});
    ApplicationObserver::IsClickedChanged.Raise();
    EXPECT_EQ(GameController::GetNextSneakerToStep(), w->_rightSneaker.Get());
    GameController::DestroyLevel();
    EXPECT_EQ(GameController::GetNextSneakerToStep(), nullptr) << "no walker, no sneaker";
}

// The finish needs both sneakers of one walker inside at the same moment, so the zone has to track
// entries and exits per sneaker instead of counting touches.
TEST_F(GameControllerTest, ThePlayerFinishesOnlyWithBothSneakersInsideAndOnlyOnce) {
    StartScene();
    GameController::StartGameplay();
    int finished = 0;
    FinishController::GameFinished.Add(this, 0, [&](SneakersParent*) { ++finished; });
    Sneaker* left = Player()->_leftSneaker.Get();
    Sneaker* right = Player()->_rightSneaker.Get();
    FinishController::OnFinishEnter(left);
    FinishController::OnFinishEnter(left);  // the same sneaker twice is still one
    EXPECT_EQ(finished, 0);
    // Left goes out, then right comes in: two different sneakers have entered by now, yet only one
    // is inside. The finish comes with the left sneaker's return.
    FinishController::OnFinishExit(left);
    FinishController::OnFinishEnter(right);
    EXPECT_EQ(finished, 0) << "one sneaker stepped out before the other came in";
    FinishController::OnFinishEnter(left);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(GameController::IsGameStarted());
    EXPECT_EQ(OpenPage(), "FinishPage");
    // Both sneakers are inside again after this exit and entry, so only the stopped race keeps
    // GameFinished from being raised a second time.
    FinishController::OnFinishExit(left);
    FinishController::OnFinishEnter(left);
    EXPECT_EQ(finished, 1) << "no second finish once the race has stopped";
}

TEST_F(GameControllerTest, TheFinishZoneForgetsEveryWalkerOnceTheWalkersGoBack) {
    // Two different calls take the walkers away, and each of them has to empty the finish zone;
    // otherwise a sneaker from the former race could count towards the next finish.
    const struct {
        const char* what;
        void (*goBack)();
    } cases[] = {{"the walkers returned", &GameController::DeatroyAllBoots},
                 {"the level removed", &GameController::DestroyLevel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartScene();
        GameController::StartGameplay();
        // A walker of no lane's list: going back leaves it standing, so only the finish
        // zone's own emptying forgets it.
        SneakersParent* stray = RaceWalkers::TakeWalker(RoadAt(0), Vector3{0, 0, 5});
        ASSERT_NE(stray, nullptr);
        // The zone is told of the stray by hand, since it was taken directly from RaceWalkers and
        // not placed by the level start.
        FinishController::BootsSpawned(stray);
        Sneaker* left = stray->_leftSneaker.Get();
        FinishController::OnFinishEnter(left);
        ASSERT_TRUE(FinishController::IsFinished(left));
        c.goBack();
        EXPECT_FALSE(FinishController::IsFinished(left));
        // The next pass starts its own scene, so nothing of this one, the stray included, may be
        // left over.
        gametest::ResetGame();
    }
}

// A computer walker's finish raises AIFinished and PlayerDead once each, opens the loss page and
// stops the race at once. A second GameStopped follows at the end of the frame, so subscribers
// have to stand being called twice for one loss.
TEST_F(GameControllerTest, AComputerWalkerFinishingFirstLosesTheRaceAndStopsItTwice) {
    StartScene();
    GameController::StartGameplay();
    int playerDead = 0, aiFinished = 0;
    GameController::PlayerDead.Add(this, 0, [&] { ++playerDead; });
    FinishController::AIFinished.Add(this, 0, [&](SneakersParent*) { ++aiFinished; });
    // Drops stops counted during the scene start, so that the numbers below belong to the loss
    // alone.
    _stopped = 0;
    FinishController::OnFinishEnter(Ai(1)->_leftSneaker.Get());
    FinishController::OnFinishEnter(Ai(1)->_rightSneaker.Get());
    EXPECT_EQ(aiFinished, 1);
    EXPECT_EQ(playerDead, 1);
    EXPECT_EQ(OpenPage(), "LoosePage");
    EXPECT_FALSE(GameController::IsGameStarted());
    EXPECT_EQ(_stopped, 1);
    Frames(1);
    EXPECT_EQ(_stopped, 2) << "once more at the end of the frame";
    // Three more frames show that the late stop is a single one and does not repeat each frame.
    Frames(3);
    EXPECT_EQ(_stopped, 2);
}

// Passing false to AIFinished goes straight to the loss page. PlayerDead stays silent here, unlike
// in a loss caused by a computer walker's finish, so code that must see every loss cannot rely on
// PlayerDead.
TEST_F(GameControllerTest, DecliningRevivalLosesWithoutPlayerDead) {
    StartScene();
    GameController::StartGameplay();
    int playerDead = 0;
    GameController::PlayerDead.Add(this, 0, [&] { ++playerDead; });
    GameController::AIFinished(false);
    EXPECT_EQ(OpenPage(), "LoosePage");
    EXPECT_EQ(playerDead, 0);
}

// GameStopped is raised per call and not per change of state. No scene is started here, so the two
// raises come from the two calls alone.
TEST_F(GameControllerTest, StoppingAStoppedRaceStillRaisesGameStopped) {
    GameController::SetIsGameStarted(false);
    GameController::SetIsGameStarted(false);
    EXPECT_EQ(_stopped, 2);
}

TEST_F(GameControllerTest, RestartKeepsTheLevelCopyAndBringsFreshWalkersToTheStartMarkers) {
    StartScene();
    GameController::StartGameplay();
    // The level is held as a bare address to compare identity later, while the walker is held by a
    // Ref, which turns empty when the walker is destroyed.
    Level* level = LevelGenerator::CurrentLevel.Get();
    Ref<SneakersParent> oldPlayer(Player());
    _held = true;
    Frames(40);  // the player has stepped off the start
    _held = false;
    GameController::RestartLevel();
    EXPECT_EQ(_restarts, 1);
    EXPECT_FALSE(GameController::IsGameStarted());
    EXPECT_EQ(OpenPage(), "GamePage");
    // The old walker is checked only after a frame has ended, because its removal need not be
    // complete when RestartLevel returns.
    Frames(1);
    EXPECT_FALSE(oldPlayer) << "the old walker is gone";
    EXPECT_EQ(LevelGenerator::CurrentLevel.Get(), level);
    ASSERT_EQ(GameController::PlayerSneakerParents().size(), 1u);
    EXPECT_EQ(GameController::AiSneakerParents().size(), 2u);
    EXPECT_EQ(Player()->GetTransform()->Position(), RoadAt(0)->StartPlatform()->StartPosition());
}

// A normal level moves the level number and the place in the normal list, a bonus level moves only
// the bonus index. After bonus level 5 the number is still 5, so the normal level of that number
// comes next. The analytics counter rises by one in both cases.
TEST_F(GameControllerTest, NextLevelAdvancesTheStoredCountersOfANormalOrABonusLevel) {
    struct Case {
        int level;  // stored level number before the win
        bool bonus;
        int dLevel, dGenerator, dBonus, dAnalytics;
    };
    for (const Case& c : {Case{1, false, 1, 1, 0, 1}, Case{5, true, 0, 0, 1, 1}}) {
        gametest::ResetGame();
        // Stored before PlayerData::Init, which loads the counters from Prefs; a later write to
        // Prefs alone would not reach the values in memory.
        Prefs::SetInt(PlayerData::KeyCurrentLevel, c.level);
        PlayerData::Init();
        StartScene();
        ASSERT_EQ(LevelGenerator::IsBonusLevelSpawned, c.bonus) << c.level;
        // The counters are read after the start and compared as differences, so the table does not
        // depend on their starting values.
        const int level = PlayerData::CurrentLevel(),
                  gen = PlayerData::CurrentLevelIndexGenerator(),
                  bonus = PlayerData::BonusLevelIndexGenerated(),
                  an = PlayerData::AnalyticsLevelIndex();
        Level* old = LevelGenerator::CurrentLevel.Get();
        GameController::NextLevelButtonCLick();
        Frames(1);
        EXPECT_EQ(PlayerData::CurrentLevel() - level, c.dLevel) << c.level;
        EXPECT_EQ(PlayerData::CurrentLevelIndexGenerator() - gen, c.dGenerator) << c.level;
        EXPECT_EQ(PlayerData::BonusLevelIndexGenerated() - bonus, c.dBonus) << c.level;
        EXPECT_EQ(PlayerData::AnalyticsLevelIndex() - an, c.dAnalytics) << c.level;
        // The default of -7 cannot equal a real level number here, so a key that was not written
        // fails the check.
        EXPECT_EQ(Prefs::GetInt(PlayerData::KeyCurrentLevel, -7), PlayerData::CurrentLevel())
            << "written at once";
        EXPECT_NE(LevelGenerator::CurrentLevel.Get(), old);
        EXPECT_EQ(OpenPage(), "GamePage");
        EXPECT_FALSE(GameController::PlayerSneakerParents().empty());
    }
}

// Adding 1 to the largest int is undefined for a signed number. The level number and the analytics
// counter therefore stay at 2147483647, in memory and in the store, and the game still opens the
// next level.
TEST_F(GameControllerTest, CountersAtTheLimitStayThereInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    Prefs::SetInt(PlayerData::KeyCurrentLevel, kMax);  // not a multiple of 5: a normal level
    Prefs::SetInt(PlayerData::KeyAnalyticsLevelIndex, kMax);
    PlayerData::Init();
    StartScene();
    ASSERT_FALSE(LevelGenerator::IsBonusLevelSpawned);
    GameController::NextLevelButtonCLick();
    Frames(1);
    EXPECT_EQ(PlayerData::CurrentLevel(), kMax);
    EXPECT_EQ(PlayerData::AnalyticsLevelIndex(), kMax);
    EXPECT_EQ(Prefs::GetInt(PlayerData::KeyCurrentLevel), kMax);
    EXPECT_EQ(OpenPage(), "GamePage");
}

TEST_F(GameControllerTest, ANegativeBonusPeriodIsRefusedAtLoadAndTheDefaultKept) {
    for (int period : {-1, -5}) {
        SCOPED_TRACE(period);
        gametest::ResetGame();
        Catalogue({LevelJson({Lane("Player", 3)}, true)}, {LevelJson({Lane("Player", 2)}, true)},
                  period);
        // The configuration was written again under the same name, so a cached copy has to go
        // before the new period can be read.
        eng::Assets::ClearCache();
        // With a period of -1 this level number used to divide INT_MIN by -1.
        Prefs::SetInt(PlayerData::KeyCurrentLevel, std::numeric_limits<int>::min());
        // Capturing starts before Init and StartScene, so the refusal is caught whichever of them
        // first loads the configuration.
        LogCapture log;
        PlayerData::Init();
        StartScene();
        EXPECT_EQ(LevelStorage::XBonusLevel(), 5);
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "LevelStorage"), 1)
            << ::testing::PrintToString(log.Errors());
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "_xBonusLevel"), 1);
        EXPECT_TRUE(LevelGenerator::CurrentLevel);
        EXPECT_FALSE(LevelGenerator::IsBonusLevelSpawned);  // INT_MIN is not a multiple of 5
    }
}

TEST_F(GameControllerTest, TheCrystalPayoutStopsAtTheLimit) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int balance, picked, factor, paid;
    } cases[] = {{kMax - 1, 5, 2, kMax}, {kMax, 1, 1, kMax}, {10, 5, 3, 25}};
    // Balance plus picked times factor, cut at the limit: 10 + 5 * 3 = 25 fits, while kMax - 1 + 5
    // * 2 and kMax + 1 * 1 both end at kMax.
    for (const Case& c : cases) {
        PlayerData::SetCountСrystals(c.balance);
        CrystalPickaper::SetCountGemsPickaped(c.picked);
        CrystalPickaper::PickupGems(c.factor);
        EXPECT_EQ(PlayerData::CountСrystals(), c.paid) << c.balance;
        // The picked count returns to 0 even when the payout was cut, so the same gems do not stay
        // on for a later payout.
        EXPECT_EQ(CrystalPickaper::CountGemsPickaped(), 0);
    }
}

TEST_F(GameControllerTest, ALevelThatSpawnsNothingIsReportedAndGetsNoWalkers) {
    // The second level cannot be read, and play comes back to it after the end of the list.
    Catalogue({LevelJson({Lane("Player", 4), Lane("AI", 4)}, true), "{\"name\": "});
    // This replaces the catalogue's configuration: the period of 0 rules out bonus levels, and the
    // replay place 1 is the unreadable N1. From place 1 play runs past the end and returns to
    // place 1, so N0 is not reached.
    Put("configs", "LevelStorage",
        R"({"_levelConfig":[{"LevelComplexity":"Easy","Levels":["N0","N1"]}],"_bonusLevels":[],)"
        R"("_xBonusLevel":0,"_levelIndexRegenerated":1,"_complexity":"Easy"})");
    StartScene();
    ASSERT_TRUE(LevelGenerator::CurrentLevel);
    ASSERT_EQ(GameController::PlayerSneakerParents().size(), 1u);
    // Counting starts after the first level's walkers are placed, so a raise seen here could only
    // come from the failed change of level.
    int spawned = 0;
    GameController::BootsSpawned.Add(this, 1, [&] { ++spawned; });
    LogCapture log;
    GameController::NextLevelButtonCLick();  // to level 2: nothing of the list can be played
    EXPECT_TRUE(log.HasError("None of the 2 levels of the list can be played"));
    EXPECT_TRUE(log.HasError("No level was spawned, so no walker is placed"));
    EXPECT_FALSE(LevelGenerator::CurrentLevel);
    EXPECT_TRUE(LevelGenerator::PlayerRoads.empty());
    EXPECT_TRUE(LevelGenerator::AIRoads.empty());
    EXPECT_TRUE(GameController::PlayerSneakerParents().empty());
    EXPECT_TRUE(GameController::AiSneakerParents().empty());
    EXPECT_EQ(spawned, 0);
    // Thirty frames give the old level copy time to go and would show a walker placed late.
    Frames(30);
    EXPECT_EQ(GameController::BootsContainer()->ChildCount(), 0)
        << "no walker was put on the old level copy";
}

}  // namespace
