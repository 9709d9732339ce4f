// The chest room on the shipped screens template: it opens from the game screen with
// three keys, one chest holds the main prize and the others one of the two amounts,
// chests open with keys through the engine's pointer, and the next and no-thanks
// buttons lead back to the game screen.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Wallet.h"
#include "game/screens/ChestRoomPage.h"
#include "game/screens/GamePage.h"
#include "tests/game/ScreenRaceFixture.h"

using gametest::Frames;
using gametest::Lane;
using gametest::LevelJson;

namespace {

// Runs the chest room inside the real game scene. The helpers look the page and its chests up
// again on each call, so they give the present state after the room has been left and reopened.
class ChestRoomScreenTest : public gametest::ScreenRaceTest {
protected:
    /// The game scene with keys held and one prize in the room's list.
    void Start(int keys, const std::string& prize, int crystals, int min, int max) {
        Put("configs", "RewardsConfig",
            R"({"_allRewards":[
                {"Key":"Crystals1","RewardType":"Crystal","Visualize":"Crystals1","LineColor":"#4DABF7"},
                {"Key":"Boots1","RewardType":"Sneaker","Visualize":"Sneaker1","LineColor":"#FF6B6B","IsUnlock":true},
                {"Key":"Boots2","RewardType":"Sneaker","Visualize":"Sneaker2","LineColor":"#69DB7C"},
                {"Key":"SkinNone","RewardType":"Skin","Visualize":"SkinNone","LineColor":"#FFFFFF","IsUnlock":true}],
              "_boxRewardses":[],
              "_chestRoomRewardConfigs":[{"Key":")" +
                prize + R"(","CrystalReward":)" + std::to_string(crystals) + R"(,"MinCrystal":)" +
                std::to_string(min) + R"(,"MaxCrystal":)" + std::to_string(max) + "}]}");
        // Keys, rewards and levels are all in place before StartScene, because the game screen
        // decides from the held keys whether to open the room.
        Prefs::SetInt(ChestRoomController::KeyCount, keys);
        Catalogue({LevelJson({Lane("Player", 4), Lane("AI", 4)}, true)});
        StartScene();
    }

    static ChestRoomPage* Room() { return PageManager::GetPage<ChestRoomPage>(); }
    static std::vector<ChestRoomItem*> Chests() {
        std::vector<ChestRoomItem*> out;
        for (const Ref<ChestRoomItem>& ref : Room()->Items()) out.push_back(ref.Get());
        return out;
    }
    // MainChest on the page is an index into Items, and Chests keeps that order. The checked at()
    // throws on a bad index instead of reading past the end.
    static ChestRoomItem* MainChest() { return Chests().at(Room()->MainChest()); }
    // Finds a closed chest without the main prize, passing over the first skip of them. The
    // decrement stands last in the condition, so only chests that qualify use it up: with skip 1
    // the first match compares 1 with 0 and is passed, and the second compares 0 and is returned.
    // Opened chests drop out, so repeated calls walk through the room; null means none is left.
    static ChestRoomItem* OtherChest(int skip = 0) {
        for (ChestRoomItem* c : Chests())
            if (c != MainChest() && c->MyState() == ChestRoomItem::State::Close && skip-- == 0)
                return c;
        return nullptr;
    }
    using ScreenRaceTest::Tap;
    // A Tap declared here hides the inherited ones, which is why the using line above is needed
    // for this call to reach them.
    static void Tap(const Component* c) { Tap(c->GetGameObject()); }
};

TEST_F(ChestRoomScreenTest, ThreeKeysOpenTheRoomWithOneMainPrizeAndTheOtherChestsAtMinOrMax) {
    Start(3, "Boots2", 0, 5, 40);
    ASSERT_EQ(OpenPage(), "ChestRoomPage") << "the game screen sends the player on";
    EXPECT_TRUE(ApplicationObserver::LockInput);
    ASSERT_EQ(Chests().size(), 9u);
    std::set<int> amounts;
    for (int visit = 0; visit < 6; ++visit) {
        if (visit) PageManager::Open<GamePage>();  // the keys are still held: back again
        ASSERT_EQ(OpenPage(), "ChestRoomPage");
        int mains = 0;
        for (ChestRoomItem* c : Chests()) {
            EXPECT_EQ(c->MyState(), ChestRoomItem::State::Close);
            if (c->PrizeKey()) {
                ++mains;
                EXPECT_EQ(*c->PrizeKey(), RewardKey::Boots2);
                // A main prize that is not crystals carries -1 instead of an amount, so it cannot
                // be mistaken for a chest worth 0.
                EXPECT_EQ(c->CountCrystals(), -1);
            } else {
                // Six visits with eight such chests give 48 amounts. The set reduces them to the
                // distinct values, so a number between 5 and 40 would stand out.
                amounts.insert(c->CountCrystals());
            }
        }
        EXPECT_EQ(mains, 1);
        EXPECT_EQ(MainChest()->PrizeKey(), RewardKey::Boots2);
    }
    EXPECT_EQ(amounts, (std::set<int>{5, 40})) << "one of the two amounts, nothing between";
}

TEST_F(ChestRoomScreenTest, KeysOpenChestsThroughThePointerAndTheNoThanksLeadsBack) {
    Start(3, "Crystals1", 250, 10, 30);
    ASSERT_EQ(OpenPage(), "ChestRoomPage");
    PlayerData::SetCountСrystals(100);
    // The chests take no tap before they pop in.
    Tap(MainChest()->Button());
    EXPECT_EQ(MainChest()->MyState(), ChestRoomItem::State::Close);
    EXPECT_EQ(ChestRoomController::CountKeys(), 3);
    Frames(20);
    // A crystal main prize is paid at once.
    Tap(MainChest()->Button());
    EXPECT_EQ(MainChest()->MyState(), ChestRoomItem::State::Open);
    EXPECT_EQ(ChestRoomController::CountKeys(), 2);
    EXPECT_EQ(PlayerData::CountСrystals(), 350);
    // An open chest takes no second key.
    Tap(MainChest()->Button());
    EXPECT_EQ(ChestRoomController::CountKeys(), 2);
    // Another chest's crystals fly into the count.
    CrystalPickaper::SetCountGemsPickaped(7);
    ChestRoomItem* other = OtherChest();
    const int amount = other->CountCrystals();
    Tap(other->Button());
    EXPECT_EQ(ChestRoomController::CountKeys(), 1);
    EXPECT_GT(other->GemsInFlight(), 0);
    EXPECT_EQ(PlayerData::CountСrystals(), 350 + amount) << "paid with the key, at the tap";
    EXPECT_EQ(Wallet::Shown(), 350) << "the counter waits for the gems";
    Frames(90);
    EXPECT_EQ(other->GemsInFlight(), 0);
    EXPECT_EQ(PlayerData::CountСrystals(), 350 + amount);
    EXPECT_EQ(Wallet::Shown(), 350 + amount);
    EXPECT_EQ(CrystalPickaper::CountGemsPickaped(), 0);
    // The last key: the offer of three more comes, and a no-thanks 3 s later.
    Tap(OtherChest()->Button());
    EXPECT_EQ(ChestRoomController::CountKeys(), 0);
    Tap(OtherChest()->Button());
    int closed = 0;
    for (ChestRoomItem* c : Chests()) closed += c->MyState() == ChestRoomItem::State::Close;
    EXPECT_EQ(closed, 6) << "no key, no chest";
    Frames(30);
    EXPECT_TRUE(Room()->ClaimRewardButton()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Room()->NextButton()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Room()->NoThanks()->GetGameObject()->ActiveSelf());
    Frames(60 * 3 + 10);
    ASSERT_TRUE(Room()->NoThanks()->GetGameObject()->ActiveSelf());
    Frames(60 * 3);
    EXPECT_FLOAT_EQ(Room()->NoThanks()->Alpha, 1.0f);
    Tap(Room()->NoThanksButton());
    EXPECT_EQ(OpenPage(), "GamePage");
    for (ChestRoomItem* c : Chests()) EXPECT_EQ(c->MyState(), ChestRoomItem::State::Close);
    Frames(60);
    EXPECT_EQ(OpenPage(), "GamePage") << "with no key the room stays shut";
}

TEST_F(ChestRoomScreenTest, TwoChestsInFlightAtOnceFlyVisibleGemsAndPayBothAmountsExactly) {
    // 37 flies as 8 gems of 4 (the last adds the 5 left), 1000 as 15 of 66 (the last 76).
    Start(3, "Boots2", 0, 37, 1000);
    ASSERT_EQ(OpenPage(), "ChestRoomPage");
    FlyController* fly = Room()->Fly();
    ASSERT_NE(fly, nullptr);
    Frames(20);
    for (int round = 0; round < 2; ++round) {
        ChestRoomController::SetKeysCount(3);
        PlayerData::SetCountСrystals(100);
        ChestRoomItem* a = OtherChest();
        ChestRoomItem* b = OtherChest(1);
        const int paid = a->CountCrystals() + b->CountCrystals();
        const int gems = GemBudget::For(a->CountCrystals(), 0).count +
                         GemBudget::For(b->CountCrystals(), 0).count;
        Tap(a->Button());
        Tap(b->Button());
        ASSERT_EQ(fly->FlyGemCount(), gems) << "both chests' gems are in the air";
        ASSERT_EQ(static_cast<int>(fly->Gems().size()), gems);
        // A gem is drawn: it pops in, moves across the page and grows on the way.
        auto* gem = fly->Gems().front()->GetComponent<eng::AnchoredRect>();
        const Vector2 from = gem->AnchoredPosition;
        Frames(12);
        EXPECT_GT(gem->GetTransform()->LocalScale().x, 0.5f);
        EXPECT_GT((gem->AnchoredPosition - from).Magnitude(), 5.0f) << "the gem moves";
        EXPECT_TRUE(gem->GetGameObject()->ActiveInHierarchy());
        if (round == 0) {
            EXPECT_EQ(PlayerData::CountСrystals(), 100 + paid) << "paid at the taps";
            EXPECT_LT(Wallet::Shown(), 100 + paid) << "still on their way";
            Frames(90);
            EXPECT_EQ(fly->FlyGemCount(), 0);
            EXPECT_EQ(a->GemsInFlight() + b->GemsInFlight(), 0);
            EXPECT_EQ(Wallet::Shown(), 100 + paid) << "both amounts, to the crystal";
        } else {
            // Leaving the room mid-flight pays what is on its way, once.
            PageManager::Open<GamePage>();
            EXPECT_EQ(PlayerData::CountСrystals(), 100 + paid);
            EXPECT_EQ(Wallet::Shown(), 100 + paid);
            EXPECT_EQ(fly->FlyGemCount(), 0);
            Frames(90);
            EXPECT_EQ(PlayerData::CountСrystals(), 100 + paid) << "and nothing more later";
        }
        EXPECT_EQ(CrystalPickaper::CountGemsPickaped(), 0);
    }
}

TEST_F(ChestRoomScreenTest, TheKeyOfferRefillsTheKeysAndOnceEveryChestIsOpenNextLeadsBack) {
    Start(3, "Boots2", 0, 10, 30);
    ASSERT_EQ(OpenPage(), "ChestRoomPage");
    Frames(20);
    // Three rounds of three keys open all nine chests. The offer is expected after the first two
    // rounds only, since after the third there is nothing left to open.
    for (int round = 0; round < 3; ++round) {
        for (int k = 0; k < 3; ++k) {
            ChestRoomItem* next = OtherChest();
            // The eight other chests are used up by now and OtherChest returns null, so this line
            // also keeps the assertion below from failing.
            if (round == 2 && k == 2) next = MainChest();  // the prize last
            ASSERT_NE(next, nullptr);
            Tap(next->Button());
        }
        EXPECT_EQ(ChestRoomController::CountKeys(), 0);
        Frames(30);
        if (round < 2) {
            ASSERT_TRUE(Room()->ClaimRewardButton()->GetGameObject()->ActiveSelf());
            Frames(20);  // it takes the pointer once it has popped in
            Tap(Room()->ClaimRewardButton());
            EXPECT_EQ(ChestRoomController::CountKeys(), 3) << "the offer is granted at once";
            Frames(30);
        }
    }
    EXPECT_TRUE(RewardManager::IsRewardUnlocked(RewardKey::Boots2));
    // Boots2 is the one sneaker in the test config without IsUnlock, so both its unlocking and its
    // selection come from the chest.
    EXPECT_EQ(PlayerData::SneakerSelected(), RewardKey::Boots2) << "the won sneaker is worn";
    EXPECT_FALSE(Room()->ClaimRewardButton()->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(Room()->NextButton()->GetGameObject()->ActiveSelf());
    Frames(20);
    Tap(Room()->NextButton());
    EXPECT_EQ(OpenPage(), "GamePage");
}

}  // namespace

namespace {

TEST_F(ChestRoomScreenTest, TheKeysRowShowsTheHeldKeysAtOnceAndAnimatesLaterChanges) {
    Start(1, "Boots2", 0, 10, 30);
    ASSERT_EQ(OpenPage(), "GamePage") << "one key does not open the room";
    auto badge = [](int i) {
        return Find("ChestRoomPage/Top/CountKeys/Key" + std::to_string(i) + "/Badge")
            ->GetComponent<eng::Image>();
    };
    // The lit and unlit colours are sampled from the row itself, with one key held, so the test
    // does not depend on the values in the template.
    const eng::Color on = badge(0)->Color, off = badge(1)->Color;
    EXPECT_NE(on, off) << "the held key is lit from the first frame";
    EXPECT_EQ(badge(2)->Color, off);
    GameController::SetIsGameStarted(true);
    // The second key lights the badge with index 1. After two frames its colour must be neither of
    // the samples, and after the wait it must equal the lit one exactly.
    ChestRoomController::AddKey();
    Frames(2);
    EXPECT_NE(badge(1)->Color, off) << "on its way";
    EXPECT_NE(badge(1)->Color, on) << "not there at once";
    Frames(40);
    EXPECT_EQ(badge(1)->Color, on);
}

}  // namespace

namespace {
// The chests are drawn (their panel fading in) a moment before they pop in; a tap in
// that moment opens nothing and spends no key.
TEST_F(ChestRoomScreenTest, ATapWhileTheChestsAreStillComingInOpensNothing) {
    Start(3, "Crystals1", 250, 10, 30);
    ASSERT_EQ(OpenPage(), "ChestRoomPage");
    PlayerData::SetCountСrystals(100);
    const auto* middle = Find("ChestRoomPage/Middle")->GetComponent<eng::UiGroup>();
    ASSERT_GT(FramesUntil(20, [middle] { return middle->Alpha > 0.2f; }), 0);
    ChestRoomItem* chest = MainChest();
    Tap(chest->Button());
    ASSERT_FALSE(ChestRoomItem::IsRewardReady) << "the tap came before the chests were ready";
    EXPECT_EQ(chest->MyState(), ChestRoomItem::State::Close);
    EXPECT_EQ(ChestRoomController::CountKeys(), 3);
    EXPECT_EQ(PlayerData::CountСrystals(), 100);
    Frames(20);
    EXPECT_EQ(Find("ChestRoomPage/Middle/Chests/Chest" + std::to_string(Room()->MainChest()) +
                   "/Visual/Pop/Reward")
                  ->GetTransform()
                  ->LocalScale()
                  .x,
              0.0f)
        << "the chest still shows its closed face";
    // Once they have come in, the same tap opens it.
    Tap(chest->Button());
    EXPECT_EQ(chest->MyState(), ChestRoomItem::State::Open);
    EXPECT_EQ(ChestRoomController::CountKeys(), 2);
    EXPECT_EQ(PlayerData::CountСrystals(), 350);
}
}  // namespace

namespace {
// The heading beside the room's prize says "BEST PRIZE" until the main chest is opened,
// then that the prize is won; the next visit offers a prize again.
TEST_F(ChestRoomScreenTest, ThePrizeHeadingSaysWonOnceTheMainChestIsOpened) {
    Start(3, "Boots2", 0, 10, 30);
    ASSERT_EQ(OpenPage(), "ChestRoomPage");
    const auto heading = [] {
        return Find("ChestRoomPage/Middle/Prize/Back/Heading/Text")
            ->GetComponent<eng::Text>()
            ->GetText();
    };
    EXPECT_EQ(heading(), "BEST PRIZE");
    Frames(20);
    Tap(OtherChest());
    EXPECT_EQ(heading(), "BEST PRIZE") << "a crystal chest";
    Tap(MainChest());
    ASSERT_TRUE(RewardManager::IsRewardUnlocked(RewardKey::Boots2));
    EXPECT_EQ(heading(), "PRIZE WON!");
    PageManager::Open<GamePage>();
    PageManager::Open<ChestRoomPage>();
    EXPECT_EQ(heading(), "BEST PRIZE");
}
}  // namespace
