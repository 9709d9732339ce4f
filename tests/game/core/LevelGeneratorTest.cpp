/*
 * Checks how the catalogue and the stored progress decide which level is spawned, and what the
 * spawned copy then offers to the rest of the game. Most tests write level files and a catalogue,
 * start the hub, call Generate and read the outcome from LevelGenerator's static state, PlayerData
 * and the captured log. Files and values put straight into Prefs have to be in place before the
 * hub starts, while PlayerData's setters also work afterwards. Generate replaces the current copy
 * but leaves the old one alive until the end of the frame, which several tests depend on. Where
 * cases run in a loop with fresh stored progress, ResetGame clears the static state between them.
 */
#include "game/core/LevelGenerator.h"

#include <set>
#include <vector>

#include "game/core/Level.h"
#include "game/core/Road.h"
#include "game/world/AppleChanger.h"
#include "game/world/CheckPointPlatform.h"
#include "game/world/Crystal.h"
#include "game/world/FinishPlatform.h"
#include "game/world/Key.h"
#include "game/world/Shit.h"
#include "game/world/StartPlatform.h"
#include "tests/game/LevelFixture.h"

using gametest::Frames;
using gametest::Lane;
using gametest::LevelJson;

namespace {

// SetUp writes the files most tests share, and a test may overwrite one by putting the same name
// again before it is read. The catalogue is left to the test, through Storage or its own text, and
// so is the start of the hub.
class LevelTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        PutSlotEdibles();
        // Four distinct colours: the player's lane takes the red one, which leaves three for the
        // two computer lanes of N0.
        Put("configs", "ColorSettings", R"({"ModelColorses":[
            {"GouseColor":[1,0,0],"BoyColor":[1,0,0]}, {"GouseColor":[0,1,0],"BoyColor":[0,1,0]},
            {"GouseColor":[0,0,1],"BoyColor":[0,0,1]}, {"GouseColor":[1,1,0],"BoyColor":[1,1,0]}]})");
        // The smallest hub the generator can work with: ApplicationObserver names the object under
        // which level copies are hung, and the one for the edibles.
        Put("templates", "Hub", R"({"name":"Hub","components":[{"type":"ApplicationObserver",
            "_levelContainer":"#Levels","_eatContainer":"#Eat"}],"children":[{"name":"Levels"},{"name":"Eat"}]})");
        // N0 has three lanes and the others one, so N0 also serves the tests about computer lanes.
        // N marks the levels put in the normal list, B those in the bonus list.
        Put("levels", "N0", LevelJson({Lane("Player", 3), Lane("AI", 3), Lane("AI", 3)}));
        Put("levels", "N1", LevelJson({Lane("Player", 4)}));
        Put("levels", "B0", LevelJson({Lane("Player", 2, {"None", "Crystal", "Crystal"})}));
        Put("levels", "B1", LevelJson({Lane("Player", 2)}));
    }
    // The extra text goes in just before the closing brace, so it has to begin with a comma, as in
    // ,"_xBonusLevel":0. Without it the bonus period keeps its default of 5.
    void Storage(const std::string& extra = "") {
        Put("configs", "LevelStorage",
            R"({"_levelConfig":[{"LevelComplexity":"Easy","Levels":["N0","N1"]}],"_bonusLevels":["B0","B1"],)"
            R"("_levelIndexRegenerated":0)" +
                extra + "}");
    }
    // Instantiating the hub runs the start-up, which loads the stored progress. Values written to
    // Prefs for a test therefore have to be there before this call.
    void StartHub() {
        hub = Templates::Instantiate(Templates::Load("Hub"));
        ASSERT_NE(hub, nullptr);
    }
    // Name of the level file the current copy was made from, found through the copy's source, or
    // an empty string when no level is spawned. The copy's own object name would not tell the
    // levels apart.
    std::string Spawned() {
        Level* level = LevelGenerator::CurrentLevel.Get();
        return level ? level->GetGameObject()->Source()->owner->name : "";
    }
    GameObject* hub = nullptr;
};

// The second Easy entry is dropped whole and not merged: the list keeps one level, N0. The Russian
// message says that the level configuration holds the same difficulty twice.
TEST_F(LevelTest, CatalogueKeepsTheFirstOfTwoEntriesOfOneDifficulty) {
    Put("configs", "LevelStorage", R"({"_levelConfig":[
        {"LevelComplexity":"Easy","Levels":["N0"]}, {"LevelComplexity":"Easy","Levels":["N1"]},
        {"LevelComplexity":"Medium","Levels":["N1"]}]})");
    LogCapture log;
    LevelCasher::Init();
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Одинковая сложность в конфиге левелов Easy"});
    ASSERT_EQ(LevelCasher::GetLevels(LevelComplexity::Easy).size(), 1u);
    EXPECT_EQ(LevelCasher::GetLevels(LevelComplexity::Easy)[0].name, "N0");
}

TEST_F(LevelTest, MissingDifficultyFallsBackToEasy) {
    Storage();
    LogCapture log;
    const auto& hard = LevelCasher::GetLevels(LevelComplexity::Hard);
    // Comparing addresses shows that the Easy list itself is handed out and not a copy. The
    // Russian message says that no levels of the difficulty were found.
    EXPECT_EQ(&hard, &LevelCasher::GetLevels(LevelComplexity::Easy));
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"уравни со сложностью не найдены Hard"});
    // Without an Easy list there is nothing, and nothing spawns.
    LevelCasher::Reset();
    // The catalogue is read on first use, without a call of Init here. Reset drops the parsed
    // lists and ClearCache the cached file, and both are needed for this new text to take effect.
    Put("configs", "LevelStorage", R"({"_levelConfig":[]})");
    eng::Assets::ClearCache();
    EXPECT_TRUE(LevelCasher::GetLevels(LevelComplexity::Medium).empty());
}

// At level 5 the bonus plays first. The number 5 is then remembered as served, so a second
// Generate at 5 gives the normal level, and 10 is the next bonus turn.
TEST_F(LevelTest, BonusLevelComesOnceAtEachMultipleOfThePeriod) {
    Storage();
    StartHub();
    // Starting at index 1 makes B1 the expected bonus, which a generator that ignores the stored
    // index would miss. Spawning does not advance the index, so B1 comes again at level 10.
    PlayerData::SetBonusLevelIndexGenerated(1);
    std::vector<bool> bonusEvents;
    LevelGenerator::IsBonusLevelSpawnedEvent.Add(this, 1,
                                                 [&](bool b) { bonusEvents.push_back(b); });
    struct Step {
        int level;
        const char* spawned;
    } steps[] = {{4, "N0"}, {5, "B1"}, {5, "N0"}, {6, "N0"}, {10, "B1"}};
    for (const Step& s : steps) {
        PlayerData::SetCurrentLevel(s.level);
        LevelGenerator::Generate(nullptr);
        EXPECT_EQ(Spawned(), s.spawned) << s.level;
    }
    EXPECT_EQ(bonusEvents, (std::vector<bool>{false, true, false, false, true}));
    EXPECT_EQ(LevelGenerator::LastIndexBonusGenerated(), 10);
}

// Zero switches bonus levels off and must be caught before any remainder is taken, since n % 0 is
// undefined. Levels 5 and 10 would be bonus turns with the default period.
TEST_F(LevelTest, BonusPeriodZeroNeverGivesABonus) {
    Storage(R"(,"_xBonusLevel":0)");
    StartHub();
    for (int n : {1, 5, 10}) {
        PlayerData::SetCurrentLevel(n);
        EXPECT_FALSE(LevelGenerator::IsBonusLevel()) << n;
    }
}

TEST_F(LevelTest, ABonusLevelIsStoredAsGeneratedWhenItSpawns) {
    // A bonus level lost, left or cut short by the program ending must not come back as
    // the next bonus level at the next start (it would pay its crystals again).
    Storage();
    // The level number is stored before the hub starts, and 5 is the first multiple of the default
    // period.
    Prefs::SetInt("levelIndex", 5);
    StartHub();
    LevelGenerator::Generate(nullptr);
    EXPECT_TRUE(LevelGenerator::IsBonusLevelSpawned);
    // The number is already in the store right after the spawn, with no win or end screen in
    // between.
    EXPECT_EQ(Prefs::GetInt("LastIndexBonusGenerated", -1), 5);
    // The program ends here, before any end screen; the next start plays the normal level.
    LevelGenerator::Reset();
    // Init reads the served bonus number back from the store after Reset has cleared it in memory.
    // Level 5 equals that stored 5, so this turn is no longer a bonus.
    LevelGenerator::Init();
    EXPECT_FALSE(LevelGenerator::IsBonusLevel());
    LevelGenerator::Generate(nullptr);
    EXPECT_FALSE(LevelGenerator::IsBonusLevelSpawned);
    EXPECT_EQ(Spawned(), "N0");
}

// Listeners can rely on this order: the platforms of each lane first, then the level, then whether
// it is a bonus level. CurrentLevel already points to the new copy when LevelChanged is raised.
TEST_F(LevelTest, SpawnPlacesTheCopyAndAnnouncesIt) {
    Storage();
    StartHub();
    GameObject* old = nullptr;
    std::vector<std::string> order;
    LevelGenerator::StartPlatformChanged.Add(this, 1,
                                             [&](StartPlatform*) { order.push_back("start"); });
    LevelGenerator::FinishPlatformChanged.Add(this, 2,
                                              [&](FinishPlatform*) { order.push_back("finish"); });
    LevelGenerator::LevelChanged.Add(this, 3, [&](Level* l) {
        order.push_back("level");
        EXPECT_EQ(l, LevelGenerator::CurrentLevel.Get());
    });
    LevelGenerator::IsBonusLevelSpawnedEvent.Add(this, 4, [&](bool) { order.push_back("bonus"); });
    LevelGenerator::Generate(nullptr);
    Level* level = LevelGenerator::CurrentLevel.Get();
    ASSERT_NE(level, nullptr);
    old = level->GetGameObject();
    // N0 has three lanes and each announces its start and then its finish, hence three pairs
    // before the level.
    EXPECT_EQ(order, (std::vector<std::string>{"start", "finish", "start", "finish", "start",
                                               "finish", "level", "bonus"}));
    EXPECT_EQ(old->GetTransform()->Parent(), ApplicationObserver::LevelContainer());
    EXPECT_EQ(old->GetTransform()->Position(), Vector3::Zero());
    ASSERT_EQ(LevelGenerator::PlayerRoads.size(), 1u);
    ASSERT_EQ(LevelGenerator::AIRoads.size(), 2u);
    EXPECT_EQ(LevelGenerator::AIRoads[1], level->Roads[2]);
    // The last platforms created are the last lane's.
    EXPECT_EQ(LevelGenerator::StartPlatform(), level->Roads[2]->StartPlatform());
    EXPECT_EQ(LevelGenerator::FinishPlatform(), level->Roads[2]->FinishPlatform());

    // The next generate destroys the old copy at the end of the frame.
    PlayerData::SetCurrentLevelIndexGenerator(1);
    LevelGenerator::Generate(nullptr);
    // The Ref can still be taken after Generate because the old copy lives until the frame ends.
    // It turns empty one frame later, whereas the bare pointer would not show the change.
    Ref<GameObject> oldRef(old);
    EXPECT_TRUE(oldRef);
    Frames(1);
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(Spawned(), "N1");
}

// A lane collects its checkpoints in platform order, here places 2 and 4 of six. The finish
// platform in turn knows its lane.
TEST_F(LevelTest, LanesKnowTheirPlatformsCheckpointsAndFinish) {
    gametest::LaneSpec lane = Lane("Player", 0);
    lane.kinds = {"StartPlatform", "Platform",           "CheckPointPlatform",
                  "Platform",      "CheckPointPlatform", "FinishPlatform"};
    Put("levels", "N0", LevelJson({lane}));
    Storage();
    StartHub();
    LevelGenerator::Generate(nullptr);
    Road* road = LevelGenerator::PlayerRoads[0].Get();
    ASSERT_EQ(road->Platforms.size(), 6u);
    ASSERT_EQ(road->CheckPointPlatforms().size(), 2u);
    EXPECT_EQ(road->CheckPointPlatforms()[0].Get(), road->Platforms[2].Get());
    EXPECT_EQ(road->FinishPlatform()->MyRoad.Get(), road);
    // No checkpoint reached: the start platform's spawn point.
    const Vector3 start = road->StartPlatform()->StartPosition();
    // With no checkpoint reached, both values of the argument give the start platform's spawn
    // point, which lies one unit up.
    EXPECT_EQ(road->GetCheckPointStartPosition(false), start);
    EXPECT_EQ(road->GetCheckPointStartPosition(true), start);
    EXPECT_NEAR(start.y, 1.0f, 1e-5f);
}

// Colours are drawn at random, so twenty fixed seeds are tried. The two computer lanes have to
// differ from each other and from the player's red in each draw.
TEST_F(LevelTest, ComputerLanesGetDifferentColoursNeverThePlayers) {
    Storage();
    StartHub();
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Random::InitState(seed);
        LevelGenerator::Generate(nullptr);
        Level* level = LevelGenerator::CurrentLevel.Get();
        const Color player = level->Roads[0]->_gouseColor;
        // The file gives three numbers per colour, and the fourth component is filled in as 1.
        EXPECT_EQ(player, (Color{1, 0, 0, 1}));
        const Color a = level->Roads[1]->_gouseColor, b = level->Roads[2]->_gouseColor;
        EXPECT_NE(a, b) << seed;
        EXPECT_NE(a, player) << seed;
        EXPECT_NE(b, player) << seed;
    }
}

// Of two colours the player's lane takes one, so only one is left for two computer lanes. The
// second of them runs short, which gives exactly one error, and the level is still generated.
TEST_F(LevelTest, TooFewModelColoursFallsBackToThePlayersWithAnError) {
    Put("configs", "ColorSettings",
        R"({"ModelColorses":[{"GouseColor":[1,0,0]},{"GouseColor":[0,1,0]}]})");
    Storage();
    StartHub();
    LogCapture log;
    LevelGenerator::Generate(nullptr);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "Not enough model colours"), 1);
}

// A computer lane keeps the sneaker it has drawn, while the player's lane looks up the current
// selection on each call.
TEST_F(LevelTest, ComputerSneakerIsDrawnOncePlayerFollowsTheSelection) {
    Storage();
    StartHub();
    LevelGenerator::Generate(nullptr);
    // These two lanes belong to the first copy and are used again after forty more Generate calls.
    // That works because no frame runs in this test; a Frames call in the loop would destroy the
    // copy and leave both pointers dangling.
    Road* ai = LevelGenerator::AIRoads[0].Get();
    Road* player = LevelGenerator::PlayerRoads[0].Get();
    std::set<RewardKey> drawn;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        Random::InitState(seed);
        LevelGenerator::Generate(nullptr);
        Road* lane = LevelGenerator::AIRoads[0].Get();
        const RewardKey key = lane->GetAiERewardType();
        // The values 3 to 10 are the eight sneakers a computer lane may draw. The seeds are fixed,
        // so whether forty draws reach all eight does not vary from run to run.
        EXPECT_GE(static_cast<int>(key), 3);
        EXPECT_LE(static_cast<int>(key), 10);
        drawn.insert(key);
    }
    EXPECT_EQ(drawn.size(), 8u);  // Boots1..Boots8, never Boots9
    const RewardKey first = ai->GetAiERewardType();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ai->GetAiERewardType(), first);
    PlayerData::SetSneakerSelected(RewardKey::Boots6);
    EXPECT_EQ(player->GetAiERewardType(), RewardKey::Boots6);
    PlayerData::SetSneakerSelected(RewardKey::Boots2);
    EXPECT_EQ(player->GetAiERewardType(), RewardKey::Boots2);
}

// The five entries fill the start, the three platforms and the finish in that order, so the level
// holds one apple, one key and one crystal.
TEST_F(LevelTest, DestroyGivesTheEdiblesBackToThePool) {
    Put("levels", "N0",
        LevelJson({Lane("Player", 3, {"None", "Apple", "Key", "Crystal", "None"})}));
    Storage();
    StartHub();
    LevelGenerator::Generate(nullptr);
    Frames(1);  // slots fill on the first frame
    EXPECT_EQ(PoolObjects::ParkedCount(typeid(Key)), 0);
    // The edibles are parked during the call itself, before any frame runs, while the level copy
    // goes only at the end of the frame.
    LevelGenerator::Destroy();
    EXPECT_EQ(PoolObjects::ParkedCount(typeid(AppleChanger)), 1);
    EXPECT_EQ(PoolObjects::ParkedCount(typeid(Key)), 1);
    EXPECT_EQ(PoolObjects::ParkedCount(typeid(Crystal)), 1);
    Frames(1);
    EXPECT_FALSE(LevelGenerator::CurrentLevel);
    // A second Destroy without a level has to do nothing, so callers need not check for one first.
    LevelGenerator::Destroy();  // nothing left to destroy
}

// The generator neither copies nor resets anything on a restart: the level copy stays the same
// object, and bringing the walkers back is left to the listeners of LevelRestart.
TEST_F(LevelTest, RestartLevelOnlyRaisesTheEvent) {
    Storage();
    StartHub();
    LevelGenerator::Generate(nullptr);
    Level* before = LevelGenerator::CurrentLevel.Get();
    int restarts = 0;
    LevelGenerator::LevelRestart.Add(this, 1, [&] { ++restarts; });
    LevelGenerator::RestartLevel();
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(LevelGenerator::CurrentLevel.Get(), before);
}

}  // namespace

namespace {

// Building the lists and checking the stored indexes needs only the names. A level file is read
// when its level is about to be spawned, so start-up does not grow with the number of levels.
TEST_F(LevelTest, StartUpReadsNoLevelFileAndASpawnReadsOnlyItsOwn) {
    Storage();
    StartHub();  // the whole start-up order, the progress store's index checks included
    const auto& easy = LevelCasher::GetLevels(LevelComplexity::Easy);
    const auto& bonus = LevelStorage::BonusLevels();
    ASSERT_EQ(easy.size(), 2u);
    ASSERT_EQ(bonus.size(), 2u);
    for (const auto* list : {&easy, &bonus})
        for (const LevelRef& ref : *list) EXPECT_FALSE(ref.Read()) << ref.name;
    LevelGenerator::Generate(nullptr);
    EXPECT_EQ(Spawned(), "N0");
    EXPECT_TRUE(easy[0].Read());
    EXPECT_FALSE(easy[1].Read());
    EXPECT_FALSE(bonus[0].Read());
    EXPECT_FALSE(bonus[1].Read());
}

// A bad level is passed over by moving the stored place forward, and the place found is saved, so
// the next start does not run into the bad file again. With N0, Bad, Bad, N1 and place 1 the place
// moves over both entries to 3.
TEST_F(LevelTest, AnUnplayableLevelIsReportedOnceAndPlayMovesOnToTheNext) {
    Put("levels", "Bad", "{\"name\": ");
    struct Case {
        const char* easy;  // the Easy list
        int index;         // the stored place in it
        const char* spawned;
        int placeAfter;  // where the stored place stands after the spawn
    } cases[] = {
        {R"(["N0","Bad","N1"])", 1, "N1", 2},
        {R"(["N0","Bad","Bad","N1"])", 1, "N1", 3},
        {R"(["N1","N0","Bad"])", 2, "N1", 0},  // past the end: the replay place (0 here)
        {R"(["Bad"])", 0, "", 0},
    };
    // The level files written by SetUp outlast ResetGame, but the edibles, the catalogue and the
    // stored place are put again for each case.
    for (const Case& c : cases) {
        gametest::ResetGame();
        PutSlotEdibles();
        Put("configs", "LevelStorage",
            std::string(R"({"_levelConfig":[{"LevelComplexity":"Easy",)") + R"("Levels":)" +
                c.easy + R"(}],"_bonusLevels":["B0"],"_levelIndexRegenerated":0})");
        Prefs::SetInt(PlayerData::KeyCurrentLevelIndexGenerator, c.index);
        StartHub();
        LogCapture log;
        LevelGenerator::Generate(nullptr);
        EXPECT_EQ(Spawned(), c.spawned) << c.easy;
        // The place is checked in memory and in the store, because a skip that was not saved would
        // be lost when the program ends.
        EXPECT_EQ(PlayerData::CurrentLevelIndexGenerator(), c.placeAfter) << c.easy;
        EXPECT_EQ(Prefs::GetInt(PlayerData::KeyCurrentLevelIndexGenerator), c.placeAfter) << c.easy;
        // One line for the file, however often it is listed; one more when nothing is left.
        const std::size_t lines = c.spawned[0] ? 1u : 2u;
        ASSERT_EQ(log.Errors().size(), lines) << c.easy;
        EXPECT_NE(log.Errors()[0].find("Bad.json"), std::string::npos) << log.Errors()[0];
        LevelGenerator::Generate(nullptr);  // the same place again: no new line
        // The refused file is remembered and not reported again. When nothing can be played, the
        // line saying so does come back with each attempt, which makes three lines for the last
        // case.
        EXPECT_EQ(log.Errors().size(), c.spawned[0] ? lines : lines + 1) << c.easy;
    }
}

// Each case breaks one rule in a level that is otherwise playable. One error has to name both the
// file and the offending place, and N1 is spawned with the stored place moved from 1 to 2.
TEST_F(LevelTest, ALevelThatCannotBeWonIsRefusedWithItsLineAndPlayMovesOn) {
    // Levels that read well but cannot be played through: the game refuses them as the
    // level tool does, and never spawns one.
    auto replace = [](std::string s, const std::string& from, const std::string& to) {
        // Only the first match is replaced, so the change lands in the first lane. The check makes
        // a case fail when LevelJson no longer writes the searched text, since the level would
        // then be tested unchanged.
        const std::size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    };
    // Two lanes of the same shape, so a reference turned towards Lane1 still finds a matching
    // platform there. Only the rule about lanes can refuse it.
    gametest::LaneSpec withCheckpoint;
    withCheckpoint.kinds = {"StartPlatform", "CheckPointPlatform", "FinishPlatform"};
    gametest::LaneSpec aiWithCheckpoint = withCheckpoint;
    aiWithCheckpoint.type = "AI";
    // The platforms of a lane stand two units apart, at x = 0, 2 and 4. Raising the finish at 4 to
    // 500 gives the height change of 500, and moving the middle one to -7 gives the step of 7 from
    // the first.
    const std::string plain = LevelJson({Lane("Player", 1), Lane("AI", 1)});
    const std::string checkpoints = LevelJson({withCheckpoint, aiWithCheckpoint});
    struct Case {
        const char* what;
        std::string text;
        const char* line;
    } cases[] = {
        {"a finish 500 units up", replace(plain, "[4.000000,0,", "[4.000000,500,"),
         "Level/Lane0:Road.Platforms[2]: height change of 500.00 from P1, more than 0.5"},
        {"a step beyond reach", replace(plain, "[2.000000,0,", "[-7.000000,0,"),
         "Level/Lane0:Road.Platforms[1]: step of 7.00 units from P0, beyond a sneaker's reach"},
        {"a respawn point in another lane",
         replace(checkpoints, R"("_startPosition":"#Lane0/P1/Start")",
                 R"("_startPosition":"#Lane1/P1/Start")"),
         "Level/Lane0/P1:CheckPointPlatform._startPosition: reference into another lane (Lane1): "
         "#Lane1/P1/Start"},
        {"a checkpoint of another lane",
         replace(checkpoints, R"("Platforms":["#Lane0/P0","#Lane0/P1")",
                 R"("Platforms":["#Lane0/P0","#Lane1/P1")"),
         "Level/Lane0:Road.Platforms[1]: platform of another lane (Lane1): #Lane1/P1"},
        {"a finish without its trigger", replace(plain, R"("tag":"Finish")", R"("tag":"Goal")"),
         "Level/Lane0:Road.Platforms[2]: finish platform without a trigger tagged \"Finish\""},
        {"a checkpoint without its trigger",
         replace(
             checkpoints,
             R"("name":"Trigger","active":false,"components":[{"type":"BoxCollider","isTrigger":true)",
             R"("name":"Trigger","active":false,"components":[{"type":"BoxCollider","isTrigger":false)"),
         "Level/Lane0/P1:CheckPointPlatform: checkpoint without a trigger volume"},
    };
    for (const Case& c : cases) {
        gametest::ResetGame();
        PutSlotEdibles();
        Put("levels", "Bad", c.text);
        Put("configs", "LevelStorage",
            R"({"_levelConfig":[{"LevelComplexity":"Easy","Levels":["N0","Bad","N1"]}],)"
            R"("_bonusLevels":["B0"],"_levelIndexRegenerated":0})");
        Prefs::SetInt(PlayerData::KeyCurrentLevelIndexGenerator, 1);
        StartHub();
        LogCapture log;
        LevelGenerator::Generate(nullptr);
        EXPECT_EQ(Spawned(), "N1") << c.what;
        EXPECT_EQ(PlayerData::CurrentLevelIndexGenerator(), 2) << c.what;
        // Exactly one line per refused level: the reason has to be in the same message as the file
        // name.
        ASSERT_EQ(log.Errors().size(), 1u) << c.what;
        EXPECT_NE(log.Errors()[0].find("Bad.json"), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find(c.line), std::string::npos) << c.what << "\n"
                                                                   << log.Errors()[0];
    }
}

// Memory holds one level's data at a time, so spawning N1 lets go of N0, and N0 is read afresh
// when play comes back to it. That a file was refused is remembered separately and outlasts the
// change of level.
TEST_F(LevelTest, OnlyTheLevelInPlayStaysReadAndALevelLetGoIsReadAgainWhenItComesRound) {
    Put("levels", "Bad", "{\"name\": ");
    Put("configs", "LevelStorage",
        R"({"_levelConfig":[{"LevelComplexity":"Easy","Levels":["N0","N1","Bad"]}],)"
        R"("_bonusLevels":["B0"],"_levelIndexRegenerated":0})");
    StartHub();
    const auto& easy = LevelCasher::GetLevels(LevelComplexity::Easy);
    ASSERT_EQ(easy.size(), 3u);
    LogCapture log;
    const struct {
        int place;
        const char* spawned;
        bool n0, n1;  // read after the spawn
    } steps[] = {
        {0, "N0", true, false},
        {1, "N1", false, true},
        {2, "N0", true, false},  // Bad is skipped (reported), play wraps to N0, read again
        {2, "N0", true, false},  // and Bad is not read nor reported again
    };
    for (const auto& step : steps) {
        // The place is set on every step because a skip moves it: after Bad at place 2 play has
        // wrapped to N0, and the last step has to go back to 2 to meet Bad again.
        PlayerData::SetCurrentLevelIndexGenerator(step.place);
        LevelGenerator::Generate(nullptr);
        // The former copy lives until the end of the frame, so Read is checked only after a frame
        // has run.
        gametest::Frames(1);
        EXPECT_EQ(Spawned(), step.spawned) << "place " << step.place;
        EXPECT_EQ(easy[0].Read(), step.n0) << "place " << step.place;
        EXPECT_EQ(easy[1].Read(), step.n1) << "place " << step.place;
    }
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Bad.json"), std::string::npos) << log.Errors()[0];
}

TEST_F(LevelTest, AnUnplayableBonusLevelGivesWayToTheNextBonusLevel) {
    // The text is valid JSON but has no Level component, so it is refused after reading and not by
    // the parser.
    Put("levels", "Bad", R"({"name":"Level","children":[]})");
    Put("configs", "LevelStorage",
        R"({"_levelConfig":[{"LevelComplexity":"Easy","Levels":["N0"]}],"_bonusLevels":["Bad","B1"]})");
    Prefs::SetInt("levelIndex", 5);
    StartHub();
    LogCapture log;
    LevelGenerator::Generate(nullptr);
    EXPECT_TRUE(LevelGenerator::IsBonusLevelSpawned);
    EXPECT_EQ(Spawned(), "B1");
    // The stored bonus index moves from 0 to 1 along with the skip, so it names the bonus level
    // that is really in play.
    EXPECT_EQ(PlayerData::BonusLevelIndexGenerated(), 1);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("no Level component"), std::string::npos) << log.Errors()[0];
}

TEST_F(LevelTest, WithNoBonusLevelToPlayTheLevelNumberPlaysItsNormalLevel) {
    // A bonus turn whose bonus levels are all refused, or a bonus list left empty: the
    // normal level plays, or the game would stand without a level at this number for good.
    Put("levels", "Bad", R"({"name":"Level","children":[]})");
    // One refused level, the same one listed twice, and an empty list: each leaves nothing to
    // choose, and none may end in an endless search or an index into an empty list.
    for (const char* bonus : {R"(["Bad"])", R"(["Bad","Bad"])", R"([])"}) {
        gametest::ResetGame();
        PutSlotEdibles();
        Put("configs", "LevelStorage",
            std::string(R"({"_levelConfig":[{"LevelComplexity":"Easy","Levels":["N0","N1"]}],)") +
                R"("_bonusLevels":)" + bonus + R"(,"_levelIndexRegenerated":0})");
        Prefs::SetInt("levelIndex", 5);
        // Place 1 makes N1 the expected level, so the fallback is seen to use the stored place and
        // not simply the first level. The place itself must not move, since nothing was skipped in
        // the normal list.
        Prefs::SetInt(PlayerData::KeyCurrentLevelIndexGenerator, 1);
        StartHub();
        LevelGenerator::Generate(nullptr);
        EXPECT_FALSE(LevelGenerator::IsBonusLevelSpawned) << bonus;
        EXPECT_EQ(Spawned(), "N1") << bonus;
        EXPECT_EQ(PlayerData::CurrentLevelIndexGenerator(), 1) << bonus;
        // Not a bonus level played: none is counted as generated for this number.
        EXPECT_EQ(Prefs::GetInt(LevelGenerator::KeyLastIndexBonusGenerated, -1), -1) << bonus;
    }
}

}  // namespace
