// The chest room's keys (carried from race to race, taken back when a race is lost or
// restarted, kept in the store) and the choice of its main prize.
#include "game/progression/ChestRoomController.h"

#include <string>
#include <vector>

#include "tests/game/GameTestEnv.h"

namespace {

using eng::Prefs;

std::string Entry(const std::string& key, const std::string& type, bool unlock) {
    return R"({"Key":")" + key + R"(","RewardType":")" + type + R"(","Visualize":")" + key +
           R"(","LineColor":"#FF0000","IsUnlock":)" + (unlock ? "true" : "false") + "}";
}

std::string Prize(const std::string& key, int crystals, int min, int max) {
    return R"({"Key":")" + key + R"(","CrystalReward":)" + std::to_string(crystals) +
           R"(,"MinCrystal":)" + std::to_string(min) + R"(,"MaxCrystal":)" + std::to_string(max) +
           "}";
}

// Unlike a full restart, Start does not reset the game, so a test can put a key count or prize
// index in the store first and have it read by the start-up. A test that loops over cases must
// call ResetGame itself, before writing the store.
class ChestRoomControllerTest : public gametest::GameTest {
protected:
    /// The services in their start-up order: store, keys, catalogue (which starts the
    /// prize generator).
    void Start(const std::vector<std::string>& prizes = {}) {
        std::string list;
        // Puts a comma before every prize but the first, so no prizes at all give a valid empty
        // list.
        for (const std::string& p : prizes) list += (list.empty() ? "" : ",") + p;
        Put("configs", "RewardsConfig",
            R"({"_allRewards":[)" + Entry("Crystals1", "Crystal", false) + "," +
                Entry("Boots1", "Sneaker", true) + "," + Entry("Boots2", "Sneaker", false) + "," +
                Entry("Boots3", "Sneaker", false) + "," + Entry("SkinNone", "Skin", true) + "," +
                Entry("Skin1", "Skin", false) +
                R"(],"_boxRewardses":[],"_chestRoomRewardConfigs":[)" + list + "]}");
        // The config has just been rewritten, so cached assets are dropped before the services
        // read it.
        eng::Assets::ClearCache();
        PlayerData::Init();
        ChestRoomController::Init();
        RewardManager::Init();
        ChestRoomRewardConfigGenerator::Init();
    }
    static int Keys() { return ChestRoomController::CountKeys(); }
};

TEST_F(ChestRoomControllerTest, KeysAreCappedAtThreeAndCarriedFromRaceToRace) {
    Start();
    std::vector<int> heard;
    Subscription s =
        ChestRoomController::CountKeysChanged.Listen([&](int n) { heard.push_back(n); });
    // The start of a race is the point from which picked-up keys are counted; a loss or a restart
    // goes back to it.
    GameController::SetIsGameStarted(true);
    ChestRoomController::AddKey();
    ChestRoomController::AddKey();
    EXPECT_FALSE(ChestRoomController::IsChestRoomReady());
    FinishController::GameFinished.Raise(nullptr);  // won: the keys stay
    GameController::SetIsGameStarted(false);
    GameController::SetIsGameStarted(true);
    ChestRoomController::AddKey();
    ChestRoomController::AddKey();  // a fourth: still three, and nothing added
    EXPECT_EQ(Keys(), 3);
    EXPECT_EQ(Prefs::GetInt(ChestRoomController::KeyCount), 3);
    // The fourth key raises the event once more with 3, although the count did not move, so
    // listeners must cope with a repeated value.
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(ChestRoomController::GetChestRoomState(), ChestRoomState::Open);
    EXPECT_TRUE(ChestRoomController::IsChestRoomReady());
    // Losing this race takes back what it added: the two held at its start stay.
    GameController::AIFinished(true);
    // The race began with two keys and AddKey ran twice, but only one key fitted under the cap.
    // Taking back the one that counted gives 3 - 1 = 2; taking back two would cost the player a
    // key from an earlier race.
    EXPECT_EQ(Keys(), 2);
    EXPECT_EQ(ChestRoomController::CountKeysPickupInLevel(), 0);
    // With three held from the start, a key picked up and the race lost leaves three.
    ChestRoomController::AddKey();
    // The third key was added before this start, so it belongs to the keys held and not to the
    // race. The key picked up next is over the cap and adds nothing, so the loss has nothing to
    // take.
    GameController::SetIsGameStarted(true);
    ChestRoomController::AddKey();
    EXPECT_EQ(Keys(), 3);
    GameController::AIFinished(true);
    EXPECT_EQ(Keys(), 3);
    EXPECT_EQ(Prefs::GetInt(ChestRoomController::KeyCount), 3);
    // A restart straight after a loss must not take keys a second time.
    LevelGenerator::LevelRestart.Raise();
    EXPECT_EQ(Keys(), 3);
}

TEST_F(ChestRoomControllerTest, ALostOrRestartedRaceGivesBackOnlyItsOwnKeys) {
    // The ways to end a race are plain function pointers, which works because the lambdas capture
    // nothing.
    struct Case {
        const char* how;
        void (*end)();
        int left;
    };
    // Each race starts with one key and picks up two. An ending that gives keys back leaves 3 - 2
    // = 1, and one that keeps them leaves 3.
    const Case cases[] = {
        {"lost to a computer walker", [] { GameController::AIFinished(true); }, 1},
        {"restarted", [] { LevelGenerator::LevelRestart.Raise(); }, 1},
        // Declining revival on a bonus level loses without PlayerDead: the keys stay.
        {"revival declined", [] { GameController::AIFinished(false); }, 3},
        {"won", [] { FinishController::GameFinished.Raise(nullptr); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        gametest::ResetGame();
        // Written between the reset and Start, since ChestRoomController::Init reads the stored
        // count.
        Prefs::SetInt(ChestRoomController::KeyCount, 1);
        Start();
        GameController::SetIsGameStarted(true);
        ChestRoomController::AddKey();
        ChestRoomController::AddKey();
        c.end();
        EXPECT_EQ(Keys(), c.left);
        EXPECT_EQ(Prefs::GetInt(ChestRoomController::KeyCount), c.left);
        // The next race, lost with nothing picked up, takes nothing more.
        GameController::SetIsGameStarted(true);
        // Shows that the number of picked-up keys starts again with each race: after a win with
        // three keys, a leftover count of two would bring this loss down to one.
        GameController::AIFinished(true);
        EXPECT_EQ(Keys(), c.left);
    }
}

// A hand-edited count: -5 would swallow the next keys, 1000 would open the room for good.
TEST_F(ChestRoomControllerTest, AStoredCountOutOfRangeIsClampedOnLoadWithALine) {
    struct Case {
        int stored, loaded;
        bool line;
    };
    // The valid range is 0 to 3 with both ends included, so 3 passes without a line while 4 is
    // already clamped. The flag says whether the load must log an error.
    for (const Case c : {Case{-5, 0, true}, Case{1000, 3, true}, Case{4, 3, true},
                         Case{INT32_MIN, 0, true}, Case{2, 2, false}, Case{3, 3, false}}) {
        SCOPED_TRACE(c.stored);
        gametest::ResetGame();
        Prefs::SetInt(ChestRoomController::KeyCount, c.stored);
        // The capture must exist before Start, because the line is written while the stored count
        // is loaded.
        LogCapture log;
        Start();
        EXPECT_EQ(Keys(), c.loaded);
        EXPECT_EQ(Prefs::GetInt(ChestRoomController::KeyCount), c.loaded) << "written back";
        EXPECT_EQ(ChestRoomController::IsChestRoomReady(), c.loaded == 3);
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "\"KeyCount\""), c.line ? 1 : 0);
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "out of its range"), c.line ? 1 : 0);
        // From -5 the count is loaded as 0 and one key makes it 1. At 3 the cap would hide the
        // added key, so that case is left out.
        if (c.loaded < 3) {  // the next key counts at once
            GameController::SetIsGameStarted(true);
            ChestRoomController::AddKey();
            EXPECT_EQ(Keys(), c.loaded + 1);
        }
    }
}

TEST_F(ChestRoomControllerTest, KeysAndThePrizeIndexSurviveAStoreReopen) {
    const std::string file = (_root / "prefs.db").string();
    ASSERT_TRUE(Prefs::Open(file));
    // The index is stored before the start-up, which reads it; 1 points to the second prize.
    Prefs::SetInt(ChestRoomRewardConfigGenerator::KeyChestRoomRewardIndex, 1);
    Start({Prize("Boots2", 0, 5, 10), Prize("Skin1", 0, 5, 10)});
    GameController::SetIsGameStarted(true);
    ChestRoomController::AddKey();
    ChestRoomController::AddKey();
    FinishController::GameFinished.Raise(nullptr);
    // The program ends without a goodbye and starts again on the same file.
    Prefs::Close();
    // The reset falls between closing the file and opening it again, so the keys and the index
    // found afterwards must have come from the file.
    gametest::ResetGame();
    ASSERT_TRUE(Prefs::Open(file));
    Start({Prize("Boots2", 0, 5, 10), Prize("Skin1", 0, 5, 10)});
    EXPECT_EQ(Keys(), 2);
    EXPECT_EQ(ChestRoomRewardConfigGenerator::CurrentIndexReward(), 1);
    // Boots2, at index 0, has not been won either, so getting Skin1 shows that the index was used
    // and not just the first free prize.
    EXPECT_EQ(ChestRoomRewardConfigGenerator::GetConfig().Key, RewardKey::Skin1)
        << "the search starts at the stored index";
    Prefs::Close();
}

TEST_F(ChestRoomControllerTest, TheMainPrizeIsTheFirstNotWonEntryFromTheStoredIndex) {
    struct Case {
        const char* what;
        int index;
        std::vector<RewardKey> won;
        RewardKey expected;
        int crystals;
    };
    const std::vector<std::string> list = {
        Prize("Boots2", 0, 5, 10), Prize("Crystals1", 250, 5, 10), Prize("Skin1", 0, 20, 40)};
    // With index 2 and Skin1 won, the search passes the end of the list and goes on at 0, where
    // Boots2 is free. An index of 7 or -3 lies outside the three entries and is set to 0 at load,
    // so the search begins at Boots2.
    const std::vector<Case> cases = {
        {"first start", 0, {}, RewardKey::Boots2, 0},
        {"a won sneaker drops out", 0, {RewardKey::Boots2}, RewardKey::Crystals1, 250},
        {"from the stored index on", 2, {}, RewardKey::Skin1, 0},
        {"wraps to the start", 2, {RewardKey::Skin1}, RewardKey::Boots2, 0},
        {"an index past the list", 7, {}, RewardKey::Boots2, 0},
        {"a negative index", -3, {}, RewardKey::Boots2, 0},
    };
    // The 3 is the length of the prize list above and has to change along with it.
    const auto inList = [](int i) { return i >= 0 && i < 3; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gametest::ResetGame();
        Prefs::SetInt(ChestRoomRewardConfigGenerator::KeyChestRoomRewardIndex, c.index);
        LogCapture log;
        Start(list);
        // Outside the list, the index starts it again, stored so, with one line.
        EXPECT_EQ(ChestRoomRewardConfigGenerator::CurrentIndexReward(),
                  inList(c.index) ? c.index : 0);
        EXPECT_EQ(log.Count(eng::LogLevel::Error, "\"ChestRoomRewardIndex\""),
                  inList(c.index) ? 0 : 1);
        // The prizes are won only after the start-up, so GetConfig has to take account of unlocks
        // made since then.
        for (RewardKey k : c.won) RewardManager::UnlockReward(k);
        const ChestRoomRewardConfig config = ChestRoomRewardConfigGenerator::GetConfig();
        EXPECT_EQ(config.Key, c.expected);
        EXPECT_EQ(config.CrystalReward, c.crystals);
    }
}

TEST_F(ChestRoomControllerTest, WithEveryPrizeWonTheRoomGivesAnEmptyCrystalPrize) {
    Start({Prize("Boots2", 0, 5, 10), Prize("Skin1", 0, 20, 40)});
    RewardManager::UnlockReward(RewardKey::Boots2);
    RewardManager::UnlockReward(RewardKey::Skin1);
    const ChestRoomRewardConfig config = ChestRoomRewardConfigGenerator::GetConfig();
    // Even with nothing left there is a config to return: its key falls back to Crystals, which is
    // not in the list, with all amounts at zero.
    EXPECT_EQ(config.Key, RewardKey::Crystals);
    EXPECT_EQ(config.CrystalReward + config.MinCrystal + config.MaxCrystal, 0);
}

}  // namespace
