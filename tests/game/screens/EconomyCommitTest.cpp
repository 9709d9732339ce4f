// Nothing paid or won is lost to a kill: each decision of the economy (a shop draw, a
// chest, a finished level, a box claim, a declined revive) is in the store file whole at
// the moment it is made, and every state the file passes through is one a player could
// be left with. The animations after it only show what is saved: the crystal counters
// still count up gem by gem as they always did.
//
// The store runs on a file with the inline writer; every commit's file is recorded
// (StoreCommits), and "a kill now" is the file as it stands, read from the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "game/core/Wallet.h"
#include "game/progression/BoxRewardController.h"
#include "game/screens/ChestRoomPage.h"
#include "game/screens/FinishBonusLevelPage.h"
#include "game/screens/FinishPage.h"
#include "game/screens/FlyController.h"
#include "game/screens/GamePage.h"
#include "game/screens/RevivePage.h"
#include "game/screens/RewardPage.h"
#include "game/screens/ShopItem.h"
#include "game/screens/UnlockRandom.h"
#include "tests/game/ScreenRaceFixture.h"
#include "tests/game/StoreCommits.h"

using gametest::Frames;
using gametest::Lane;
using gametest::LevelJson;
using gametest::StoreState;
using gametest::ValueOf;

namespace {

// The С in this identifier is a Cyrillic letter, as in SetCountСrystals, so a name typed with a
// Latin C does not match it.
const std::string kCrystals = PlayerData::KeyCountСrystals;

// Each test plays the real screens on a store file of its own, taps once, and then compares three
// things: the file at that moment, the values the game holds in memory, and what the screen shows.
class EconomyCommitTest : public gametest::ScreenRaceTest {
protected:
    // The base set-up comes first because the store's path is built from _root.
    void SetUp() override {
        ScreenRaceTest::SetUp();
        _file = (_root / "progress.db").string();
        _store.emplace(_file);
    }
    // The store is closed after the base class has torn the game down, so it is still there for
    // anything the teardown touches.
    void TearDown() override {
        ScreenRaceTest::TearDown();
        _store.reset();
    }

    /// The game as a new start finds it after a kill now: a fresh program on a copy of the
    /// file as it stands.
    void RestartAfterKill() {
        // The copy is made before the old store is closed, so it holds what was on the disk at
        // this moment and nothing a closing store might add. Call this once per test: _file goes
        // on naming the first file.
        const std::string copy = (_root / "after-kill.db").string();
        std::filesystem::copy_file(_file, copy, std::filesystem::copy_options::overwrite_existing);
        gametest::ResetGame();
        CleanUi();
        _store.reset();
        _store.emplace(copy);
        StartScene();
    }
    // Screen, input and UI state is static and outlives ResetGame, so it is cleared apart from it.
    // The pointer source is then bound again to the engine's input, which is where the tests'
    // presses arrive.
    static void CleanUi() {
        eng::Screen::Reset();
        eng::Input::Reset();
        eng::UiSystem::Reset();
        PointerSource::IsHeld = [] { return eng::Input::IsPointerHeld(); };
    }

    // A missing object gives "?", so a wrong path fails as a readable mismatch in the expectation
    // and not as a crash. An object that is found must carry an eng::Text.
    static std::string Text(const std::string& path) {
        GameObject* go = Find(path);
        return go ? go->GetComponent<eng::Text>()->GetText() : "?";
    }
    // Both halves matter: a button's object can be on the screen before the button takes presses,
    // and a tap in that time would do nothing.
    static bool Shown(const ButtonScript* b) {
        return b && b->GetGameObject()->ActiveSelf() && b->IsEnabled();
    }
    using ScreenRaceTest::Tap;
    // The using line above keeps the inherited Tap visible; without it this overload would hide
    // the one it calls. A null component is passed on as a null object.
    static void Tap(const Component* c) { Tap(c ? c->GetGameObject() : nullptr); }

    std::string _file;
    // Optional because the path is known only in SetUp, and because a restart swaps the store for
    // one on the copied file.
    std::optional<gametest::StoreCommits> _store;
};

TEST_F(EconomyCommitTest, AShopDrawSavesItsPriceWithItsPrizeAtThePressAndShowsItAfter) {
    Catalogue({LevelJson({Lane("Player", 4)}, true)});
    StartScene();
    // The draw costs 250, so 1000 becomes 750. That one figure later tells a paid state from an
    // unpaid one.
    PlayerData::SetCountСrystals(1000);
    Frames(60);
    Tap(Find("GamePage/ShopButton"));
    ASSERT_EQ(OpenPage(), "ShopPage");
    Frames(70);
    const std::string panel = "ShopPage/Screen/Middle/Panel/Back/";
    auto* draw = Find(panel + "Down/Regular")->GetComponent<UnlockRandom>();
    int selections = 0;
    Subscription heard =
        PlayerData::SneakerSelectedChanged.Listen([&](RewardKey) { ++selections; });
    // Drops the commits made while setting up, so the loop at the end judges just those from the
    // press on.
    _store->Clear();

    Tap(Find(panel + "Down/Regular/UnlockButton"));
    // The prize is settled at the press, while the draw still runs, which is why its name and tile
    // can be looked up here.
    ASSERT_TRUE(draw->IsDrawRunning());
    const RewardKey prize = draw->Prize();
    const std::string name = RewardKeyName(prize);
    auto* tile = Find(panel + "View/Content/Regular/" + name)->GetComponent<ShopItem>();
    // A kill now keeps both the price and the prize, worn.
    const StoreState now = _store->Now();
    // The file was read before any further frame was asked for, so the flashing animation cannot
    // have helped to save these values.
    EXPECT_EQ(ValueOf(now, kCrystals), 750);
    EXPECT_EQ(ValueOf(now, name), 1);
    EXPECT_EQ(ValueOf(now, PlayerData::KeySneakerSelected), static_cast<int>(prize));
    // The screen shows the draw as it always did: the price at once, the prize at the end.
    EXPECT_EQ(Text("GamePage/CountCrystals/Group/Count/Text"), "750");
    // The tile stays locked and no selection is announced, although the file already has the
    // sneaker unlocked and worn. Saving and showing are separate steps.
    EXPECT_EQ(tile->MyState(), ShopItem::State::Locked);
    EXPECT_EQ(selections, 0);
    Frames(30);
    EXPECT_EQ(tile->MyState(), ShopItem::State::Locked) << "still flashing";
    // With the 30 frames before, this makes 90, or 1.5 s at 60 frames a second, by which time the
    // draw has ended.
    Frames(60);
    EXPECT_FALSE(draw->IsDrawRunning());
    EXPECT_EQ(tile->MyState(), ShopItem::State::Active);
    EXPECT_EQ(selections, 1);
    // No commit on the way held the price without the prize.
    ASSERT_FALSE(_store->States.empty());
    // Comparing the two conditions with each other accepts "neither" and "both" and rejects either
    // one alone: 750 without the prize fails, and so does the prize at 1000.
    for (const StoreState& s : _store->States)
        EXPECT_EQ(ValueOf(s, kCrystals) == 750, ValueOf(s, name) == 1)
            << "crystals " << ValueOf(s, kCrystals) << ", " << name << " " << ValueOf(s, name);
}

TEST_F(EconomyCommitTest, AChestSavesItsKeyWithItsCrystalsAtTheTapAndTheCounterStillCountsUp) {
    // Equal minimum and maximum fix a crystal chest at 37, so the sums below are exact. Boots2 is
    // the one reward not unlocked from the start, and the chest room names it as its main prize.
    Put("configs", "RewardsConfig",
        R"({"_allRewards":[
            {"Key":"Boots1","RewardType":"Sneaker","Visualize":"Sneaker1","LineColor":"#FF6B6B","IsUnlock":true},
            {"Key":"Boots2","RewardType":"Sneaker","Visualize":"Sneaker2","LineColor":"#69DB7C"},
            {"Key":"SkinNone","RewardType":"Skin","Visualize":"SkinNone","LineColor":"#FFFFFF","IsUnlock":true}],
          "_boxRewardses":[],
          "_chestRoomRewardConfigs":[{"Key":"Boots2","CrystalReward":0,"MinCrystal":37,"MaxCrystal":37}]})");
    // Three keys make the scene open on the chest room and not on the waiting screen, so they must
    // be stored before StartScene.
    Prefs::SetInt(ChestRoomController::KeyCount, 3);
    PlayerData::SetCountСrystals(100);
    Catalogue({LevelJson({Lane("Player", 4), Lane("AI", 4)}, true)});
    StartScene();
    ASSERT_EQ(OpenPage(), "ChestRoomPage");
    Frames(20);
    auto* room = PageManager::GetPage<ChestRoomPage>();
    ChestRoomItem* chest = nullptr;
    // MainChest is an index into Items. The loop ends with the last chest that is not the main
    // one, which is sure to hold crystals and not the sneaker.
    for (const Ref<ChestRoomItem>& c : room->Items())
        if (c.Get() != room->Items().at(room->MainChest()).Get()) chest = c.Get();
    ASSERT_NE(chest, nullptr);
    const std::string counter = "ChestRoomPage/Top/CountCrystals/Group/Count/Text";
    ASSERT_EQ(Text(counter), "100");
    _store->Clear();

    Tap(chest);
    // Gems in the air prove that the file is read while the animation is still under way.
    ASSERT_GT(chest->GemsInFlight(), 0);
    const StoreState now = _store->Now();
    EXPECT_EQ(ValueOf(now, ChestRoomController::KeyCount), 2);
    EXPECT_EQ(ValueOf(now, kCrystals), 137) << "the chest's crystals go with its key";
    // 37 flies as 8 gems of 4 and the last makes up the rest: the counter shows each step.
    std::vector<std::string> seen{Text(counter)};
    // The listener ignores the number it is given and reads the label, so it checks what a player
    // sees at each landing.
    Subscription landed = Wallet::Revealed.Listen([&](int) { seen.push_back(Text(counter)); });
    Frames(90);
    // The first entry is the count before any gem lands. Seven gems add 4 each, from 100 to 128,
    // and the eighth adds the remaining 9 to reach 137.
    EXPECT_EQ(seen, (std::vector<std::string>{"100", "104", "108", "112", "116", "120", "124",
                                              "128", "137"}));
    // Three keys must go with 100 crystals in each commit: a key spent without its crystals, or
    // crystals paid with the key still held, fails.
    for (const StoreState& s : _store->States)
        EXPECT_EQ(ValueOf(s, ChestRoomController::KeyCount) == 3, ValueOf(s, kCrystals) == 100)
            << "keys " << ValueOf(s, ChestRoomController::KeyCount) << ", crystals "
            << ValueOf(s, kCrystals);
    // The main prize, a sneaker, goes with its key too.
    _store->Clear();
    // This spends the second key, so the count goes from 2 to 1 and that 1 marks the states in
    // which Boots2 must be unlocked.
    Tap(room->Items().at(room->MainChest()).Get());
    EXPECT_EQ(ValueOf(_store->Now(), "Boots2"), 1);
    ASSERT_FALSE(_store->States.empty());
    for (const StoreState& s : _store->States)
        EXPECT_EQ(ValueOf(s, ChestRoomController::KeyCount) == 1, ValueOf(s, "Boots2") == 1);
}

TEST_F(EconomyCommitTest, ABonusLevelSavesItsHaulAsItEndsAndTheRestOfAFiveFoldAtThePress) {
    const std::string lane = LevelJson({Lane("Player", 4)}, true);
    // The last argument puts a bonus level after each normal one, so the first race is already a
    // bonus race. The single player lane leaves no rival to finish first.
    Catalogue({lane}, {lane, lane}, 1);
    StartScene();
    TapToStart();
    ASSERT_TRUE(LevelGenerator::IsBonusLevelSpawned);
    // The figures to follow: 40 held plus a haul of 20 is 60 at the finish, and the five-fold
    // claim adds the other 80 for 140.
    PlayerData::SetCountСrystals(40);
    CrystalPickaper::SetCountGemsPickaped(20);
    const int bonusIndex = PlayerData::BonusLevelIndexGenerated();
    const int analytics = PlayerData::AnalyticsLevelIndex();
    _store->Clear();

    Win();
    ASSERT_EQ(OpenPage(), "FinishBonusLevelPage");
    // File and memory differ from here until the page is left: the file already holds the next
    // level, while PlayerData still answers with the finished one that the screen is about.
    StoreState now = _store->Now();
    EXPECT_EQ(ValueOf(now, kCrystals), 60) << "the haul is saved as the level ends";
    EXPECT_EQ(ValueOf(now, PlayerData::KeyBonusLevelIndexGenerated), bonusIndex + 1);
    EXPECT_EQ(ValueOf(now, PlayerData::KeyAnalyticsLevelIndex), analytics + 1);
    EXPECT_EQ(PlayerData::BonusLevelIndexGenerated(), bonusIndex) << "the game moves on later";
    EXPECT_EQ(Wallet::Shown(), 40);
    // The five-fold button takes presses from 1.0 s, which is 60 frames; the extra 5 put the tap
    // past that.
    Frames(65);
    Tap(Find("FinishBonusLevelPage/UiParent/DownPanel/ClaimX5Button"));
    now = _store->Now();
    EXPECT_EQ(ValueOf(now, kCrystals), 140) << "the rest of the five-fold, at the press";
    // The counter still takes the 100 in gem by gem, 10 gems of 10, after the count-up.
    std::vector<int> shown{Wallet::Shown()};
    Subscription landed = Wallet::Revealed.Listen([&](int n) { shown.push_back(n); });
    // A result above 0 means the page opened within the 300 frames; the ASSERT fails if it did
    // not.
    ASSERT_GT(FramesUntil(300, [] { return OpenPage() == "GamePage"; }), 0);
    EXPECT_EQ(shown, (std::vector<int>{40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140}));
    // The move on was saved at the finish and is made in memory when the page is left. Doing it
    // afresh on top of the saved step would give bonusIndex + 2 here or in the file.
    EXPECT_EQ(PlayerData::BonusLevelIndexGenerated(), bonusIndex + 1) << "moved on once";
    EXPECT_EQ(ValueOf(_store->Now(), PlayerData::KeyBonusLevelIndexGenerated), bonusIndex + 1);
    EXPECT_EQ(ValueOf(_store->Now(), PlayerData::KeyAnalyticsLevelIndex), analytics + 1);
    // Clear was called before the win, so this covers the finish, the claim and the whole gem
    // flight. A commit per landing gem would show up as 50 or 70 and fail.
    for (const StoreState& s : _store->States) {
        const int c = ValueOf(s, kCrystals);
        EXPECT_TRUE(c == 40 || c == 60 || c == 140) << "a state in between: " << c;
        EXPECT_EQ(c > 40, ValueOf(s, PlayerData::KeyBonusLevelIndexGenerated) == bonusIndex + 1)
            << "the haul goes with the move on, crystals " << c;
    }
}

TEST_F(EconomyCommitTest, ADeclinedReviveSavesTheHaulWithTheMoveOnAtThePress) {
    const std::string lane = LevelJson({Lane("Player", 4)}, true);
    Catalogue({lane}, {lane, lane}, 1);
    StartScene();
    TapToStart();
    ASSERT_TRUE(LevelGenerator::IsBonusLevelSpawned);
    PlayerData::SetCountСrystals(3);
    CrystalPickaper::SetCountGemsPickaped(100);
    const int bonusIndex = PlayerData::BonusLevelIndexGenerated();
    GameController::Dead(Player()->_leftSneaker.Get(), false, nullptr);
    ASSERT_EQ(OpenPage(), "RevivePage");
    // With a delay of 3 s this is 380 frames: the no-thanks button is in, and the ten-second
    // countdown of 600 frames is still running, so the loss comes from the press and not from the
    // timer.
    Frames(RevivePage::kNoThanksDelay * 60 + 200);
    _store->Clear();
    Tap(Find("RevivePage/UiParent/DownPanel/NoThanks"));
    ASSERT_TRUE(PageManager::GetPage<RevivePage>()->NoThanksStarted());
    // Read straight after the press, with the gems still to land: 3 held plus the 100 collected
    // gives 103.
    const StoreState now = _store->Now();
    EXPECT_EQ(ValueOf(now, kCrystals), 103);
    EXPECT_EQ(ValueOf(now, PlayerData::KeyBonusLevelIndexGenerated), bonusIndex + 1);
    EXPECT_EQ(Wallet::Shown(), 3) << "the gems have still to show it";
    ASSERT_GT(FramesUntil(150, [] { return OpenPage() == "LoosePage"; }), 0);
    EXPECT_EQ(Wallet::Shown(), 103);
    // The continue button comes in at 1.0 s, so the tap has to wait for more than 60 frames.
    Frames(70);
    Tap(Find("LoosePage/UiParent/TapToContinue/ContinueButton"));
    ASSERT_GT(FramesUntil(30, [] { return OpenPage() == "GamePage"; }), 0);
    // The decline saved the step and the continue button leaves the level; together they must
    // count as one move, not two.
    EXPECT_EQ(PlayerData::BonusLevelIndexGenerated(), bonusIndex + 1) << "moved on once";
    EXPECT_EQ(ValueOf(_store->Now(), PlayerData::KeyBonusLevelIndexGenerated), bonusIndex + 1);
    for (const StoreState& s : _store->States)
        EXPECT_EQ(ValueOf(s, kCrystals) == 103,
                  ValueOf(s, PlayerData::KeyBonusLevelIndexGenerated) == bonusIndex + 1);
}

TEST_F(EconomyCommitTest, AKillOnTheFinishScreenNeitherReplaysTheLevelNorPaysTwice) {
    // The two levels differ and have their own indexes, so a replay of the first can be told from
    // a start of the second.
    Catalogue({LevelJson({Lane("Player", 4), Lane("AI", 4)}, true),
               LevelJson({Lane("Player", 5), Lane("AI", 5)}, true)});
    StartScene();
    TapToStart();
    PlayerData::SetCountСrystals(5);
    CrystalPickaper::SetCountGemsPickaped(7);
    _store->Clear();
    Win();
    ASSERT_EQ(OpenPage(), "FinishPage");
    EXPECT_EQ(PlayerData::CurrentLevel(), 1) << "the screen is still the first level's";
    const StoreState now = _store->Now();
    EXPECT_EQ(ValueOf(now, kCrystals), 12);
    EXPECT_EQ(ValueOf(now, PlayerData::KeyCurrentLevel), 2);
    EXPECT_EQ(ValueOf(now, PlayerData::KeyCurrentLevelIndexGenerator), 1);
    EXPECT_EQ(ValueOf(now, BoxRewardController::KeyBoxRewardProgress), 10) << "and its box step";
    EXPECT_EQ(BoxRewardController::CurrentProgress(), 0) << "the bar still shows the step coming";
    // Crystals, level number and box step belong to one commit: 12 crystals must come with level 2
    // and progress 10, and a state without the pay must have neither.
    for (const StoreState& s : _store->States) {
        const bool paid = ValueOf(s, kCrystals) == 12;
        EXPECT_EQ(paid, ValueOf(s, PlayerData::KeyCurrentLevel) == 2);
        EXPECT_EQ(paid, ValueOf(s, BoxRewardController::KeyBoxRewardProgress) == 10);
    }
    // Lets the finish screen play for a second, so the kill falls in the middle of its animation.
    Frames(60);

    RestartAfterKill();
    // These getters now answer from what the fresh start loaded. Had the finish been applied again
    // on loading, there would be 19 crystals and a progress of 20.
    EXPECT_EQ(PlayerData::CurrentLevel(), 2);
    EXPECT_EQ(PlayerData::CurrentLevelIndexGenerator(), 1) << "the next level, not a replay";
    EXPECT_EQ(PlayerData::CountСrystals(), 12) << "paid once";
    EXPECT_EQ(BoxRewardController::CurrentProgress(), 10);
}

TEST_F(EconomyCommitTest, TheNextLevelButtonMovesOnOnceAndABoxClaimSavesThePrizeWithTheReset) {
    Catalogue({LevelJson({Lane("Player", 4), Lane("AI", 4)}, true),
               LevelJson({Lane("Player", 5), Lane("AI", 5)}, true),
               LevelJson({Lane("Player", 4), Lane("AI", 4)}, true)});
    StartScene();
    auto* finish = FinishPage::Instance();
    // The first win: 10 of the 30 the first box takes, and on.
    TapToStart();
    Win();
    ASSERT_GT(FramesUntil(8 * 60, [&] { return Shown(finish->NextLevelButton()); }), 0);
    Tap(finish->NextLevelButton());
    ASSERT_GT(FramesUntil(60, [] { return OpenPage() == "GamePage"; }), 0);
    // The win already wrote level 2 to the file, so the button has to bring memory up to it
    // without adding a step of its own.
    EXPECT_EQ(PlayerData::CurrentLevel(), 2);
    EXPECT_EQ(ValueOf(_store->Now(), PlayerData::KeyCurrentLevel), 2) << "one level on";
    EXPECT_EQ(ValueOf(_store->Now(), PlayerData::KeyAnalyticsLevelIndex), 2);
    EXPECT_EQ(BoxRewardController::CurrentProgress(), 10) << "one step, not two";
    EXPECT_EQ(ValueOf(_store->Now(), BoxRewardController::KeyBoxRewardProgress), 10);
    // The second win makes the box ready; the claim saves the prize with the reset.
    TapToStart();
    Win();
    ASSERT_GT(FramesUntil(8 * 60, [&] { return Shown(finish->ClaimRewardButton()); }), 0);
    // The claim button is up, yet memory still has the progress from before this win; the claim
    // below works from that state.
    ASSERT_EQ(BoxRewardController::CurrentProgress(), 10);
    _store->Clear();
    Tap(finish->ClaimRewardButton());
    ASSERT_TRUE(RewardManager::IsRewardUnlocked(RewardKey::Boots2));
    const StoreState now = _store->Now();
    EXPECT_EQ(ValueOf(now, "Boots2"), 1);
    // The default of -1 tells a progress that was reset to 0 from a key that is not in the file at
    // all.
    EXPECT_EQ(ValueOf(now, BoxRewardController::KeyBoxRewardProgress, -1), 0);
    ASSERT_FALSE(_store->States.empty());
    for (const StoreState& s : _store->States)
        EXPECT_EQ(ValueOf(s, "Boots2") == 1,
                  ValueOf(s, BoxRewardController::KeyBoxRewardProgress, -1) == 0)
            << "a prize with the progress kept, or the reset without the prize";
}

}  // namespace
