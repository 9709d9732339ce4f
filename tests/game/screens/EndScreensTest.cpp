// The bonus level's finish with its gem flight, the revive screen with its countdown
// and the defeat screen, on the shipped screens template in races on test levels,
// pressed through the engine's pointer as a player would.
#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Wallet.h"
#include "game/progression/ChestRoomController.h"
#include "game/screens/CollectedCrystalIndicator.h"
#include "game/screens/FinishBonusLevelPage.h"
#include "game/screens/FlyController.h"
#include "game/screens/LoosePage.h"
#include "game/screens/RevivePage.h"
#include "game/screens/ReviveTimer.h"
#include "game/walkers/CrystalPickaper.h"
#include "tests/game/ScreenRaceFixture.h"

using gametest::Frames;
using gametest::Lane;
using gametest::LevelJson;

namespace {

// GemBudget turns a payment and the balance before it into three numbers: how many gems fly, what
// each adds, and the balance when the last has landed.
TEST(GemBudgetTest, HowManyGemsFlyAndWhatEachIsWorth) {
    struct Case {
        int crystals, gems, perGem;
    };
    // perGem is the whole-number share: 7 over 5 gems is 1, and 1000 over 15 is 66. Fourteen gems
    // then bring 924 and the last one 76. A payment of 1 flies no gem at all but still has to
    // reach the total.
    for (const Case& c : std::vector<Case>{{0, 0, 0},
                                           {1, 0, 0},
                                           {7, 5, 1},
                                           {10, 5, 2},
                                           {37, 8, 4},
                                           {100, 10, 10},
                                           {1000, 15, 66}}) {
        const GemBudget b = GemBudget::For(c.crystals, 250);
        EXPECT_EQ(b.count, c.gems) << c.crystals;
        EXPECT_EQ(b.perGem, c.perGem) << c.crystals;
        EXPECT_EQ(b.total, 250 + c.crystals) << "the last gem makes up the remainder";
    }
    EXPECT_EQ(GemBudget::For(-5, 10).total, 10) << "a negative count pays nothing";
    // Added plainly, INT_MAX - 1 and 100 would overflow a signed int, so the total has to be
    // capped.
    EXPECT_EQ(GemBudget::For(100, INT_MAX - 1).total, INT_MAX) << "the balance saturates";
}

// The tests drive whole races and read pages, counters and balances. Restarts and stops are
// counted through the game's own events, because a second restart or defeat could leave the screen
// looking the same.
class EndScreensTest : public gametest::ScreenRaceTest {
protected:
    void SetUp() override {
        ScreenRaceTest::SetUp();
        LevelGenerator::LevelRestart.Add(this, 0, [this] { ++_restarts; });
        GameController::GameStopped.Add(this, 0, [this] { ++_stops; });
    }

    // Goes through the same GameController::Dead entry for each test, with the left sneaker of the
    // walker in play, so a race with a player must be running.
    static void Die() { GameController::Dead(Player()->_leftSneaker.Get(), false, nullptr); }
    // There is no null check: the path must lead to an object with an eng::Text, and its page must
    // be in the scene.
    static std::string Label(const std::string& path) {
        return Find(path)->GetComponent<eng::Text>()->GetText();
    }
    static FinishBonusLevelPage* Bonus() { return PageManager::GetPage<FinishBonusLevelPage>(); }
    static RevivePage* Revive() { return PageManager::GetPage<RevivePage>(); }
    // Each page with a gem flight has its own Fly child, so the page has to be named to count the
    // right gems.
    static FlyController* FlyOn(const std::string& page) {
        return Find(page + "/Fly")->GetComponent<FlyController>();
    }
    /// A bonus level after every normal one (the first level too), on one player lane
    /// (no rival to finish first).
    void BonusOnly() {
        // Call this before StartScene, which builds the race from the catalogue. One lane text
        // serves the normal and the bonus levels alike.
        const std::string lane = LevelJson({Lane("Player", 4)}, true);
        Catalogue({lane}, {lane, lane}, 1);
    }
    /// From the waiting screen to a running bonus race: a normal level in between is won.
    void ToBonusRace() {
        TapToStart();
        // The level waiting may already be a bonus one, as it is right after StartScene, and then
        // there is nothing to win first.
        if (LevelGenerator::IsBonusLevelSpawned) return;
        Win();
        GameController::NextLevelButtonCLick();  // past the normal level in between
        TapToStart();
        // An ASSERT in a helper leaves just the helper: the test records the failure and carries
        // on with its next line.
        ASSERT_TRUE(LevelGenerator::IsBonusLevelSpawned);
    }

    // These are paths in the screens template, read from the page down; renaming or moving an
    // object there breaks the lookups.
    static constexpr const char* kX5 = "FinishBonusLevelPage/UiParent/DownPanel/ClaimX5Button";
    static constexpr const char* kClaim = "FinishBonusLevelPage/UiParent/DownPanel/ClaimButton";
    static constexpr const char* kBonusCount =
        "FinishBonusLevelPage/UiParent/MiddlePanel/Collected/Back/Count/Text";
    static constexpr const char* kRevive = "RevivePage/UiParent/DownPanel/ReviveButton";
    static constexpr const char* kNoThanks = "RevivePage/UiParent/DownPanel/NoThanks";
    static constexpr const char* kContinue = "LoosePage/UiParent/TapToContinue/ContinueButton";
    // Counts restarts of the same level; going on to the next one leaves it at 0.
    int _restarts = 0;
    // One defeat raises GameStopped twice, so 2 stands for a single loss and 0 for none.
    int _stops = 0;
};

TEST_F(EndScreensTest, ClaimX5CountsUpFliesTenGemsAndPaysFiveFold) {
    BonusOnly();
    StartScene();
    TapToStart();
    PlayerData::SetCountСrystals(40);
    CrystalPickaper::SetCountGemsPickaped(20);
    // The bonus index and the level number are both noted before the win, since a bonus level must
    // move the first and leave the second alone.
    const int bonusIndex = PlayerData::BonusLevelIndexGenerated();
    const int level = PlayerData::CurrentLevel();
    Win();
    ASSERT_EQ(OpenPage(), "FinishBonusLevelPage");
    EXPECT_EQ(Label(kBonusCount), "20");
    EXPECT_EQ(PlayerData::CountСrystals(), 60) << "the level's 20 are paid as it ends";
    EXPECT_EQ(Wallet::Shown(), 40) << "the counter waits for the gems";
    // Fifty frames are short of 1.0 s and the next 15 take it past, so the button is checked on
    // both sides of the moment it opens.
    Frames(50);
    EXPECT_FALSE(Bonus()->ClaimX5Button()->IsEnabled()) << "x5 takes presses from 1.0 s";
    Frames(15);
    ASSERT_TRUE(Bonus()->ClaimX5Button()->IsEnabled());
    EXPECT_FALSE(Find(kClaim)->ActiveSelf()) << "the plain claim comes in a second later";
    Tap(Find(kX5));
    EXPECT_TRUE(Bonus()->ClaimStarted());
    Frames(30);
    // Half a second into the count-up from 20 to 100, the label must lie strictly between the two;
    // either end would mean that it jumped or did not move.
    const int midway = std::stoi(Label(kBonusCount));
    EXPECT_GT(midway, 20);
    EXPECT_LT(midway, 100) << "the label counts up over a second";
    FlyController* fly = FlyOn("FinishBonusLevelPage");
    ASSERT_GT(FramesUntil(60, [&] { return fly->FlyGemCount() > 0; }), 0);
    // The flight carries the full 100, not just the 80 paid at the press, because the shown
    // counter has not taken in the first 20 yet: 10 gems of 10.
    EXPECT_EQ(fly->FlyGemCount(), 10);
    EXPECT_EQ(Label(kBonusCount), "0") << "the label drops to 0 as the gems take off";
    EXPECT_EQ(PlayerData::CountСrystals(), 140) << "the other 80 were paid at the press";
    EXPECT_EQ(Wallet::Shown(), 40);
    // The gems burst out and home in: what is on the screen moves.
    Frames(3);
    // Ten frames apart, the two readings must differ by more than 5 units in x and y together.
    // This holds whichever way the gem goes, and fails for one that is counted as flying but
    // stands still.
    auto* gem = fly->Gems().front()->GetComponent<eng::AnchoredRect>();
    const Vector2 before = gem->AnchoredPosition;
    Frames(10);
    const Vector2 moved = gem->AnchoredPosition - before;
    EXPECT_GT(std::abs(moved.x) + std::abs(moved.y), 5.0f);
    EXPECT_TRUE(Bonus()->ClaimX5Button()->IsEnabled() == false);
    ASSERT_GT(FramesUntil(90, [&] { return fly->FlyGemCount() == 0; }), 0);
    EXPECT_EQ(Wallet::Shown(), 140) << "20 x 5 on top of 40";
    // The press came at 65 frames, before the plain claim was due at 120, and that claim must not
    // turn up afterwards.
    EXPECT_FALSE(Find(kClaim)->ActiveSelf()) << "x5 before the plain claim keeps it hidden";
    ASSERT_GT(FramesUntil(120, [] { return OpenPage() == "GamePage"; }), 0);
    EXPECT_EQ(PlayerData::CountСrystals(), 140);
    EXPECT_EQ(CrystalPickaper::CountGemsPickaped(), 0);
    EXPECT_EQ(PlayerData::BonusLevelIndexGenerated(), bonusIndex + 1);
    EXPECT_EQ(PlayerData::CurrentLevel(), level) << "a bonus level is not a level number";
}

TEST_F(EndScreensTest, ThePlainClaimPaysExactlyAndOneCrystalOrNoneStillMovesOn) {
    BonusOnly();
    StartScene();
    // 37 sends 8 gems, while 1 and 0 send none. Without a gem there is no landing to wait for, so
    // the page has to leave by another way.
    for (int collected : {37, 1, 0}) {
        SCOPED_TRACE(collected);
        // The first pass starts straight in a bonus race; the later ones have a normal level to
        // win on the way.
        ToBonusRace();
        // Set afresh on each pass, as the pass before and the level in between change the balance.
        PlayerData::SetCountСrystals(5);
        CrystalPickaper::SetCountGemsPickaped(collected);
        Win();
        ASSERT_EQ(OpenPage(), "FinishBonusLevelPage");
        Frames(125);  // the plain claim takes presses from 2.0 s
        ASSERT_TRUE(Bonus()->ClaimButton()->IsEnabled());
        // The plain claim goes first. If the second tap also counted, a haul of 37 would end as
        // 190 and not as 42.
        Tap(Find(kClaim));
        Tap(Find(kX5));  // too late: a claim has started
        FlyController* fly = FlyOn("FinishBonusLevelPage");
        EXPECT_EQ(fly->FlyGemCount(), GemBudget::For(collected, 0).count);
        ASSERT_GT(FramesUntil(150, [] { return OpenPage() == "GamePage"; }), 0)
            << "never stuck on the bonus finish";
        EXPECT_EQ(PlayerData::CountСrystals(), 5 + collected) << "not five-fold, nothing lost";
        EXPECT_EQ(CrystalPickaper::CountGemsPickaped(), 0);
    }
}

TEST_F(EndScreensTest, RevivePutsTheWalkerBackIntoTheRunningRace) {
    BonusOnly();
    StartScene();
    TapToStart();
    CrystalPickaper::SetCountGemsPickaped(12);
    SneakersParent* old = Player();
    // The Ref turns empty once the walker is destroyed. The raw pointer does not, so it is
    // compared only while the walker is known to exist.
    Ref<SneakersParent> oldRef(old);
    Die();
    ASSERT_EQ(OpenPage(), "RevivePage");
    EXPECT_EQ(RevivePage::SneakersParent.Get(), old);
    EXPECT_TRUE(ApplicationObserver::LockInput) << "the walkers take no press meanwhile";
    EXPECT_EQ(Label("RevivePage/UiParent/MiddlePanel/Collected/Back/Count/Text"), "12");
    EXPECT_FALSE(Find(kNoThanks)->ActiveSelf()) << "no thanks comes in after 3 s";
    Frames(25);
    EXPECT_LT(Revive()->Timer()->Fill(), 1.0f) << "the ring runs down";
    Tap(Find(kRevive));
    EXPECT_TRUE(Revive()->ReviveTaken());
    ASSERT_GT(FramesUntil(80, [] { return OpenPage() == "GamePage"; }), 0);
    EXPECT_FALSE(ApplicationObserver::LockInput);
    EXPECT_TRUE(GameController::IsGameStarted()) << "the race goes on";
    EXPECT_EQ(RevivePage::SneakersParent.Get(), nullptr);
    EXPECT_FLOAT_EQ(Revive()->Timer()->Fill(), 1.0f) << "closing stops the countdown";
    // Both conditions are needed: a new player is there and the old walker is gone, so the dead
    // one was replaced and not just stood up again.
    ASSERT_GT(FramesUntil(20, [&] { return Player() && !oldRef; }), 0) << "a fresh walker";
    EXPECT_EQ(CrystalPickaper::CountGemsPickaped(), 12) << "the crystals stay to be won";
    // The full countdown is 600 frames. If it were still running behind the race it would end in
    // here and bring up the defeat screen or a stop.
    Frames(600);  // well past where the countdown would have ended
    EXPECT_EQ(OpenPage(), "GamePage");
    EXPECT_EQ(_stops, 0);
}

TEST_F(EndScreensTest, TheCountdownEndingDuringANoThanksPressBanksOnceAndLosesOnce) {
    BonusOnly();
    StartScene();
    TapToStart();
    // Added after the race has started, so it is a key of this race and would be the one lost if
    // declining took keys back.
    ChestRoomController::AddKey();
    PlayerData::SetCountСrystals(3);
    CrystalPickaper::SetCountGemsPickaped(100);
    const int bonusIndex = PlayerData::BonusLevelIndexGenerated();
    Ref<SneakersParent> dead(Player());
    Die();
    ASSERT_EQ(OpenPage(), "RevivePage");
    // The press goes down a frame before the ten seconds end and lifts on the last one.
    Frames(RevivePage::kNoThanksDelay * 60 + 10);
    ASSERT_TRUE(Find(kNoThanks)->ActiveSelf());
    // The centre is taken while the button is in place, so that press and lift hit the same point.
    const Vector2 at = CentreOf(Find(kNoThanks));
    Frames(600 - 1 - (RevivePage::kNoThanksDelay * 60 + 10) - 1);
    ASSERT_TRUE(Revive()->Timer()->IsRunning());
    Finger(true, at);
    Finger(false, at);
    EXPECT_TRUE(Revive()->NoThanksStarted());
    FlyController* fly = FlyOn("RevivePage");
    EXPECT_EQ(fly->FlyGemCount(), 10) << "one flight of 10 gems, not two";
    EXPECT_EQ(Label("RevivePage/UiParent/MiddlePanel/Collected/Back/Count/Text"), "0");
    // Called directly and not tapped, so it is the page's own state that has to refuse it,
    // whatever the button looks like.
    Revive()->ReviveButtonClick();  // too late: no thanks has started
    ASSERT_GT(FramesUntil(150, [] { return OpenPage() == "LoosePage"; }), 0);
    // Both the press and the countdown's end lead to banking; doing it twice would give 203.
    EXPECT_EQ(PlayerData::CountСrystals(), 103) << "banked once";
    EXPECT_EQ(CrystalPickaper::CountGemsPickaped(), 0);
    Frames(30);
    EXPECT_EQ(_stops, 2) << "one loss: GameStopped at once and at the end of the frame";
    EXPECT_EQ(ChestRoomController::CountKeys(), 1) << "declining keeps the race's keys";
    EXPECT_TRUE(dead) << "no revive came after: the dead walker stays";
    // A lost bonus level goes on to the next level.
    Frames(70);
    Tap(Find(kContinue));
    ASSERT_GT(FramesUntil(30, [] { return OpenPage() == "GamePage"; }), 0);
    EXPECT_EQ(PlayerData::BonusLevelIndexGenerated(), bonusIndex + 1);
    EXPECT_EQ(_restarts, 0);
    EXPECT_EQ(PlayerData::CountСrystals(), 103);
}

TEST_F(EndScreensTest, TheDefeatScreenRestartsOnceAndTheLostRacesKeysAreTakenBack) {
    Catalogue({LevelJson({Lane("Player", 4), Lane("AI", 4)}, true)});
    StartScene();
    // Set before the race starts: this 1 is the count that a lost race goes back to.
    ChestRoomController::SetKeysCount(1);
    TapToStart();
    ChestRoomController::AddKey();
    ChestRoomController::AddKey();
    ChestRoomController::AddKey();  // three held already: the count stays
    EXPECT_EQ(ChestRoomController::CountKeys(), 3);
    // Kept to compare identity: a restart must reuse this very Level object, not spawn an equal
    // one.
    Level* copy = LevelGenerator::CurrentLevel.Get();
    // Both of the rival's sneakers are sent over the finish, and the race is then lost.
    FinishController::OnFinishEnter(Ai()->_leftSneaker.Get());
    FinishController::OnFinishEnter(Ai()->_rightSneaker.Get());
    ASSERT_EQ(OpenPage(), "LoosePage");
    EXPECT_EQ(ChestRoomController::CountKeys(), 1) << "back to the one held at the start";
    // The stored count is checked beside the one in memory; the default of -1 would expose a key
    // that was never written.
    EXPECT_EQ(Prefs::GetInt(ChestRoomController::KeyCount, -1), 1);
    Frames(30);
    // The check is at half a second and the next at 100 frames, on either side of the 1.0 s at
    // which the button appears.
    EXPECT_FALSE(Find(kContinue)->ActiveInHierarchy()) << "the continue comes at 1.0 s";
    Frames(70);
    ASSERT_TRUE(Find(kContinue)->ActiveInHierarchy());
    Tap(Find(kContinue));
    // A double tap must give one restart, which the count of 1 below confirms.
    Tap(Find(kContinue));  // during the hold: nothing more
    ASSERT_GT(FramesUntil(30, [] { return OpenPage() == "GamePage"; }), 0);
    Frames(30);
    EXPECT_EQ(_restarts, 1);
    EXPECT_EQ(LevelGenerator::CurrentLevel.Get(), copy) << "the same level again";
    EXPECT_EQ(ChestRoomController::CountKeys(), 1);
    // A key picked up and the race restarted: taken back; a won race keeps its key.
    TapToStart();
    ChestRoomController::AddKey();
    // A forced restart ends the race without a defeat screen, and has to give back the key in the
    // same way: 2 goes back to 1.
    GameController::ForceRestartLevel();
    EXPECT_EQ(ChestRoomController::CountKeys(), 1);
    TapToStart();
    ChestRoomController::AddKey();
    Win();
    // The win keeps what the loss and the restart took away: 1 held at the start plus 1 picked up,
    // in memory and in the store.
    EXPECT_EQ(ChestRoomController::CountKeys(), 2);
    EXPECT_EQ(Prefs::GetInt(ChestRoomController::KeyCount, -1), 2);
}

}  // namespace

namespace {
// A revive pressed in the countdown's last moment: the countdown runs out while the page
// fades out to the race, and the walker still goes back into it (no banking, no defeat).
TEST_F(EndScreensTest, AReviveInTheCountdownsLastMomentIsNotUndoneWhenItRunsOut) {
    BonusOnly();
    StartScene();
    TapToStart();
    PlayerData::SetCountСrystals(3);
    CrystalPickaper::SetCountGemsPickaped(12);
    Ref<SneakersParent> dead(Player());
    Die();
    ASSERT_EQ(OpenPage(), "RevivePage");
    // Ten frames of the countdown are left, enough for the tap to register while the timer still
    // runs.
    Frames(600 - 10);
    ASSERT_TRUE(Revive()->Timer()->IsRunning());
    Tap(Find(kRevive));
    ASSERT_TRUE(Revive()->ReviveTaken());
    // In the earlier revive test closing the page stops the timer. Here it runs out first, so its
    // end has to see that a revive was taken and do nothing.
    ASSERT_GT(FramesUntil(20, [] { return !Revive()->Timer()->IsRunning(); }), 0)
        << "the countdown ends while the page leaves";
    ASSERT_GT(FramesUntil(80, [] { return OpenPage() == "GamePage"; }), 0);
    // Two more seconds give a late defeat or gem flight time to show itself before the checks.
    Frames(120);
    EXPECT_EQ(OpenPage(), "GamePage") << "no defeat after the revive";
    EXPECT_TRUE(GameController::IsGameStarted()) << "the race goes on";
    EXPECT_FALSE(dead) << "the walker came back";
    EXPECT_EQ(FlyOn("RevivePage")->FlyGemCount(), 0) << "no gems flew";
    EXPECT_EQ(PlayerData::CountСrystals(), 3) << "nothing banked";
    EXPECT_EQ(CrystalPickaper::CountGemsPickaped(), 12) << "the crystals stay to be won";
    EXPECT_EQ(_stops, 0);
}
}  // namespace
