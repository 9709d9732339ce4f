// Box reward progress: the stored progress, the next locked entry of the sequence, the
// readiness rule, claiming, and the skip rule.
#include "game/progression/BoxRewardController.h"

#include <filesystem>
#include <string>
#include <vector>

#include "game/progression/RewardManager.h"
#include "tests/game/GameTestEnv.h"

namespace {

// Key and type are pasted in without escaping, so they must hold no quotes or backslashes.
std::string Entry(const std::string& key, const std::string& type, bool unlock) {
    return R"({"Key":")" + key + R"(","RewardType":")" + type + R"(","IsUnlock":)" +
           (unlock ? "true" : "false") + "}";
}

// The small catalogue behind the tests: Boots1 and SkinNone are owned from the start, while
// Boots2, Boots3 and Skin1 are still to be won. A box for Boots1 thus means "nothing left", and
// Boots9 is absent on purpose.
const std::string kRewards = Entry("Boots1", "Sneaker", true) + "," +
                             Entry("Boots2", "Sneaker", false) + "," +
                             Entry("Boots3", "Sneaker", false) + "," +
                             Entry("SkinNone", "Skin", true) + "," + Entry("Skin1", "Skin", false);

// Takes the boxes as a list already joined by commas; an empty string gives an empty sequence,
// which one test uses.
std::string Config(const std::string& boxes) {
    return R"({"_allRewards":[)" + kRewards + R"(],"_boxRewardses":[)" + boxes +
           R"(],"_chestRoomRewardConfigs":[]})";
}

// The count is measured against the progress, which moves by 10 a step, and a box is ready before
// the progress equals it: a count of 30 is ready at progress 10.
std::string Box(const std::string& key, int count) {
    return R"({"Key":")" + key + R"(","CountLevelsToOpen":)" + std::to_string(count) + "}";
}

// Start plays a whole program start, and can be called repeatedly in one test because it resets
// the game first. The stored progress has to be in place before BoxRewardController::Init, which
// is where it is read.
class BoxRewardControllerTest : public gametest::GameTest {
protected:
    /// The store, then the catalogue, which starts the box progress.
    void Start(const std::string& boxes, int storedProgress = -1) {
        gametest::ResetGame();
        // The default of -1 leaves the key out of the store, which is the very first start; 0 is a
        // stored value like any other. A negative progress cannot be set this way, so the test for
        // it writes the store itself.
        if (storedProgress >= 0)
            Prefs::SetInt(BoxRewardController::KeyBoxRewardProgress, storedProgress);
        Put("configs", "RewardsConfig", Config(boxes));
        // Cleared after the new config is written and before the services start, so a test that
        // calls Start again does not get the boxes of the call before.
        eng::Assets::ClearCache();
        PlayerData::Init();
        RewardManager::Init();
        BoxRewardController::Init();
    }
};

TEST_F(BoxRewardControllerTest, TheFirstStartWritesZeroAndALaterStartReadsTheStoredProgress) {
    int raised = -1;
    Start(Box("Boots2", 30));
    EXPECT_EQ(BoxRewardController::CurrentProgress(), 0);
    EXPECT_TRUE(Prefs::HasKey("BoxRewardProgress"));
    // Asking with a default of -1 tells a written 0 from a key that is not there.
    EXPECT_EQ(Prefs::GetInt("BoxRewardProgress", -1), 0);
    Start(Box("Boots2", 30), 40);
    Subscription s =
        BoxRewardController::BoxRewardProgressChanged.Listen([&](int p) { raised = p; });
    EXPECT_EQ(BoxRewardController::CurrentProgress(), 40);
    // One step is 10, so 40 becomes 50, and the listener is given the new progress, not the size
    // of the step.
    BoxRewardController::UpdateProgress();
    EXPECT_EQ(raised, 50);
    EXPECT_EQ(Prefs::GetInt("BoxRewardProgress", -1), 50) << "written at once";
}

TEST_F(BoxRewardControllerTest, TheBoxIsReadyWhenOneMoreStepReachesWhatIsLeft) {
    // A box is ready when the progress after one more step is at least what is left. With a count
    // of 100 and progress 45, 55 is left and the next progress is 55: ready. With 40, 60 is left
    // against 50: not yet. What is left is the plain difference and may go below zero.
    struct Case {
        int count, progress;
        int left;  // GetCountGemsToNextReward
        bool ready;
    };
    const Case cases[] = {
        {100, 0, 100, false},  {100, 40, 60, false}, {100, 45, 55, true},  // 2p + 10 >= C
        {100, 50, 50, true},   {30, 0, 30, false},   {30, 10, 20, true},
        {30, 200, -170, true},  // far past: still ready
        {0, 0, 0, true},
    };
    for (const Case& c : cases) {
        Start(Box("Boots2", c.count), c.progress);
        EXPECT_EQ(BoxRewardController::GetNextProgress(), c.progress + 10);
        EXPECT_EQ(BoxRewardController::GetCountGemsToNextReward(), c.left)
            << c.count << " " << c.progress;
        EXPECT_EQ(BoxRewardController::IsRewardReady(), c.ready) << c.count << " " << c.progress;
    }
}

TEST_F(BoxRewardControllerTest, AnEntryOwnedAlreadyIsSkippedAndAMissingOneStaysTheTarget) {
    eng::LogCapture log;
    // The progress belongs to the sequence and not to one box: when Boots2 drops out, the 20
    // points count towards Skin1, leaving 100 - 20 = 80.
    Start(Box("Boots2", 30) + "," + Box("Skin1", 100) + "," + Box("Boots9", 70), 20);
    ASSERT_EQ(BoxRewardController::FindReward()->Key, RewardKey::Boots2);
    RewardManager::UnlockReward(RewardKey::Boots2);  // bought in the shop
    EXPECT_EQ(BoxRewardController::FindReward()->Key, RewardKey::Skin1);
    EXPECT_EQ(BoxRewardController::GetCountGemsToNextReward(), 80);
    RewardManager::UnlockReward(RewardKey::Skin1);
    // Boots9 is not in the catalogue: it counts as locked, after the catalogue's line.
    ASSERT_NE(BoxRewardController::FindReward(), nullptr);
    EXPECT_EQ(BoxRewardController::FindReward()->Key, RewardKey::Boots9);
    EXPECT_TRUE(log.HasError("Награда с ключом Boots9 не найдена"));
}

TEST_F(BoxRewardControllerTest, WithEverythingOwnedThereIsNoBoxHoweverFarTheProgress) {
    eng::LogCapture log;
    Start(Box("Boots1", 30), 5000000);
    EXPECT_FALSE(BoxRewardController::HasNextReward());
    EXPECT_FALSE(BoxRewardController::IsRewardReady());
    // The number given when there is no box. The next progress, 5000010, is above it, so readiness
    // cannot rest on the comparison alone; it also needs a box to exist.
    EXPECT_EQ(BoxRewardController::GetCountGemsToNextReward(), 999999);
    BoxRewardController::ClaimReward();
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "Награда не найдена нечего получать"), 1);
    EXPECT_EQ(BoxRewardController::CurrentProgress(), 5000000) << "nothing changes";
    Start("", 0);  // an empty sequence is the same
    EXPECT_FALSE(BoxRewardController::HasNextReward());
}

TEST_F(BoxRewardControllerTest, AClaimUnlocksAndWearsTheRewardAndStartsTheProgressAgain) {
    // With a count of 30 and progress 10, 20 is left and the next progress is 20, so the first box
    // is just ready. After the claim, Skin1 has 50 left against a next progress of 10.
    Start(Box("Boots2", 30) + "," + Box("Skin1", 50), 10);
    ASSERT_TRUE(BoxRewardController::IsRewardReady());
    BoxRewardController::ClaimReward();
    EXPECT_TRUE(RewardManager::IsRewardUnlocked(RewardKey::Boots2));
    EXPECT_EQ(PlayerData::SneakerSelected(), RewardKey::Boots2);
    EXPECT_EQ(BoxRewardController::CurrentProgress(), 0);
    EXPECT_EQ(Prefs::GetInt("BoxRewardProgress", -1), 0);
    EXPECT_EQ(BoxRewardController::FindReward()->Key, RewardKey::Skin1) << "the next box";
    EXPECT_FALSE(BoxRewardController::IsRewardReady());
}

TEST_F(BoxRewardControllerTest, TheSkipRuleJumpsToOneStepBeforeTheBoxOrAddsAStep) {
    // From 0 with a count of 100, what is left less one step is 90. At 50 and at 60 that jump
    // would not lead forward, so a plain step of 10 is added. Without a box, what is left is
    // 999999, which less one step gives 999989.
    struct Case {
        std::string boxes;
        int progress, after;
    };
    const Case cases[] = {
        {Box("Boots2", 100), 0, 90},   // the next finish finds the box ready
        {Box("Boots2", 100), 60, 70},  // past the middle: one step
        {Box("Boots2", 100), 50, 60},
        {Box("Boots1", 100), 0, 999989},  // nothing left to win
    };
    for (const Case& c : cases) {
        Start(c.boxes, c.progress);
        BoxRewardController::UpdateProgressSkipButton();
        EXPECT_EQ(BoxRewardController::CurrentProgress(), c.after) << c.boxes << " " << c.progress;
    }
    // Follows the jump to its purpose: at 90 only 10 is left and the next progress is 100, so the
    // box is ready.
    Start(Box("Boots2", 100), 0);
    BoxRewardController::UpdateProgressSkipButton();
    EXPECT_TRUE(BoxRewardController::IsRewardReady());
}

TEST_F(BoxRewardControllerTest, ADamagedStoredProgressDoesNotOverflow) {
    Start(Box("Boots2", 30), 2147483647);
    // The progress is the largest int, so the added step has to stop there instead of wrapping
    // below zero, which would make the box look out of reach.
    EXPECT_EQ(BoxRewardController::GetNextProgress(), 2147483647);
    EXPECT_TRUE(BoxRewardController::IsRewardReady());
    // Below zero (a hand-edited store) it comes back to 0 with one line naming the key.
    Prefs::SetInt("BoxRewardProgress", -2147483647 - 1);
    // Opened after the bad value is stored and just before the second Init, so the counts below
    // cover that reload alone.
    LogCapture log;
    BoxRewardController::Init();
    EXPECT_EQ(BoxRewardController::CurrentProgress(), 0);
    EXPECT_EQ(Prefs::GetInt("BoxRewardProgress", -1), 0);
    // Taking the smallest int from 30 would not fit in an int; the progress must be back at 0
    // before this difference is formed.
    EXPECT_EQ(BoxRewardController::GetCountGemsToNextReward(), 30);
    EXPECT_FALSE(BoxRewardController::IsRewardReady());
    // Two counts together: there is one error in all, and it is the one that names the key with
    // its old value.
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 1);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "\"BoxRewardProgress\" -2147483648"), 1);
}

TEST_F(BoxRewardControllerTest, ProgressAndWonRewardsSurviveReopeningTheStore) {
    // Start begins with a reset of the game, so the start-up calls are written out here, after the
    // store is opened on a file that can be reopened.
    const std::string path = (_root / "progress.db").string();
    ASSERT_TRUE(Prefs::Open(path));
    Put("configs", "RewardsConfig", Config(Box("Boots2", 30) + "," + Box("Skin1", 50)));
    eng::Assets::ClearCache();
    PlayerData::Init();
    RewardManager::Init();
    BoxRewardController::Init();
    // One step brings the progress to 10, enough for the box of 30. The claim sets it to 0, and
    // two more steps leave 20, the value expected after the reopen. Skin1 then has 30 left against
    // a next progress of 30, so it is ready.
    BoxRewardController::UpdateProgress();
    BoxRewardController::ClaimReward();
    BoxRewardController::UpdateProgress();
    BoxRewardController::UpdateProgress();
    // The program ends without another save: everything was written when it changed.
    Prefs::Close();
    // Drops what both services hold in memory, so that the progress and the won reward seen below
    // come from the file.
    RewardManager::Reset();
    BoxRewardController::Reset();
    ASSERT_TRUE(Prefs::Open(path));
    PlayerData::Init();
    RewardManager::Init();
    BoxRewardController::Init();
    EXPECT_EQ(BoxRewardController::CurrentProgress(), 20);
    EXPECT_TRUE(RewardManager::IsRewardUnlocked(RewardKey::Boots2));
    EXPECT_EQ(PlayerData::SneakerSelected(), RewardKey::Boots2);
    EXPECT_EQ(BoxRewardController::FindReward()->Key, RewardKey::Skin1);
    EXPECT_TRUE(BoxRewardController::IsRewardReady());
    Prefs::Close();
}

}  // namespace

namespace {

// Runs on the shipped configs, so a change to the reward balance can fail this test without any
// change in code.
class ShippedBoxSequenceTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
    }
};

TEST_F(ShippedBoxSequenceTest, APlayerWinningEveryRaceOpensFourBoxesInTheFirstTwentyLevels) {
    eng::LogCapture log;
    PlayerData::Init();
    RewardManager::Init();
    BoxRewardController::Init();
    const auto& boxes = RewardsConfig::Instance().GetBoxRewards();
    ASSERT_FALSE(boxes.empty());
    // Checks each box before playing: an entry owned from the start would be skipped and never
    // offered, and one absent from the catalogue would stay the target.
    for (const BoxRewards& b : boxes) {
        const Reward* r = RewardManager::GetReward(b.Key);
        ASSERT_NE(r, nullptr) << RewardKeyName(b.Key);
        EXPECT_NE(r->RewardType(), RewardType::Crystal) << RewardKeyName(b.Key);
        EXPECT_FALSE(r->IsUnlock()) << RewardKeyName(b.Key) << " is owned from the start";
    }
    // Twenty levels with a bonus level every fifth are sixteen finish screens.
    std::vector<RewardKey> won;
    // A finish either opens a box or adds a step, never both, so a claim costs a finish of its
    // own. A count of 30, for example, takes two: a step to 10, then the claim.
    for (int finish = 0; finish < 16; ++finish) {
        if (BoxRewardController::IsRewardReady()) {
            // The key is noted before the claim, because afterwards FindReward already points to
            // the next box.
            won.push_back(BoxRewardController::FindReward()->Key);
            BoxRewardController::ClaimReward();
        } else {
            BoxRewardController::UpdateProgress();
        }
    }
    EXPECT_EQ(won, (std::vector<RewardKey>{RewardKey::Boots2, RewardKey::Skin1, RewardKey::Boots3,
                                           RewardKey::Skin2}));
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
