// The game screen and its HUD on the shipped screens template, in a race on test
// levels: the progress line and the tap hint, the boost bar, the level label, the
// crystal count, the tap that starts the race through the engine's pointer, and the
// way back from a won or lost race to the waiting screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/screens/ButtonScript.h"
#include "game/screens/CountCrystalsIndicator.h"
#include "game/screens/GamePage.h"
#include "game/screens/LevelIndicator.h"
#include "game/screens/LevelProgressUI.h"
#include "game/screens/PlaceholderPages.h"
#include "game/screens/ProgressBar.h"
#include "game/screens/TapAndReleaseAnimator.h"
#include "game/screens/UITextController.h"
#include "game/walkers/BaseMovementController.h"
#include "tests/game/ScreenRaceFixture.h"

using gametest::Frames;
using gametest::Lane;
using gametest::LevelJson;

namespace {

// The helpers put walkers on platforms by hand, so the HUD can be checked at an exact place on the
// lane, and look widgets up by their path in the screens template.
class GameScreenTest : public gametest::ScreenRaceTest {
protected:
    void SetUp() override {
        ScreenRaceTest::SetUp();
        // The count starts at SetUp and covers the whole test, so a test that expects 1 also
        // expects no earlier restart.
        LevelGenerator::LevelRestart.Add(this, 0, [this] { ++_restarts; });
    }

    template <class T>
    static T* FindComponent(const std::string& path) {
        // A wrong path and an object without the component both give null, so a test that asserts
        // on the pointer stops there instead of reading through it.
        GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    static Vector2 ScreenCentre() {
        return {eng::Screen::Width() * 0.5f, eng::Screen::Height() * 0.5f};
    }

    static GameObject* Hint() { return Find("GamePage/TapHint"); }
    static eng::Image* BarFill() {
        return FindComponent<eng::Image>("GamePage/GameInfo/BoosterProgressBar/Fill");
    }
    /// Both sneakers of a walker on platform p, as the platform probes report it.
    static void StandOn(SneakersParent* w, Platform* p) {
        // Only the sneakers' record of where they stand changes, not their positions; p may be
        // null, for a walker that has not found its platform yet.
        for (Sneaker* s : {w->_leftSneaker.Get(), w->_rightSneaker.Get()})
            s->SneakerMover->MyPlatform = p;
    }
    /// Both sneakers of a walker put on the stand points of platform p (the probes find it).
    static void MoveTo(SneakersParent* w, Platform* p) {
        w->_leftSneaker->SetPosition(p->LeftBoots->Position());
        w->_rightSneaker->SetPosition(p->RightBoots->Position());
        StandOn(w, p);
    }
    /// Starts the scene, waits out the page's start delay and taps to start.
    void StartRace() {
        StartScene();
        Frames(40);
        Finger(true, ScreenCentre());
        Finger(false, ScreenCentre());
        ASSERT_TRUE(GameController::IsGameStarted());
    }
    int _restarts = 0;
};

TEST_F(GameScreenTest, TheProgressRatioIsThePlatformIndexOverTheLaneLength) {
    Catalogue({LevelJson({Lane("Player", 5), Lane("AI", 5)}, true)});
    StartScene();
    SneakersParent* w = Player();
    ASSERT_TRUE(w && w->baseMovementController);
    // The count is read from the road, not taken from the lane's length: a lane of 30 in a later
    // test makes a road of 32 platforms.
    const int n = static_cast<int>(RoadAt(0)->Platforms.size());
    struct Case {
        int platform;  // -1: a platform of another lane
        float ratio;
    };
    // The ratio is index over count, so it runs from 0 to just under 1: on a road of 32 the last
    // platform gives 31/32, about 0.97. A platform of another lane counts as 0.
    for (const Case c :
         {Case{0, 0.0f}, Case{2, 2.0f / n}, Case{n - 1, (n - 1.0f) / n}, Case{-1, 0.0f}}) {
        StandOn(w, c.platform < 0 ? PlatformOf(1, 3) : PlatformOf(0, c.platform));
        EXPECT_FLOAT_EQ(LevelProgressUI::Ratio(w), c.ratio) << c.platform;
    }
    EXPECT_EQ(LevelProgressUI::Ratio(nullptr), 0.0f);
}

TEST_F(GameScreenTest, MarkersStartAtTheLineStartAndFollowTheirWalkers) {
    Catalogue({LevelJson({Lane("Player", 5), Lane("AI", 5), Lane("AI", 5)}, true)});
    StartScene();
    auto* player =
        FindComponent<eng::AnchoredRect>("GamePage/GameInfo/TopPanelDefault/PlayerSmile");
    auto* ai1 = FindComponent<eng::AnchoredRect>("GamePage/GameInfo/TopPanelDefault/Ai1Smile");
    auto* end = FindComponent<eng::AnchoredRect>("GamePage/GameInfo/TopPanelDefault/EndMark");
    const float startX = player->AnchoredPosition.x, endX = end->AnchoredPosition.x;
    GameController::StartGameplay();
    EXPECT_FLOAT_EQ(player->AnchoredPosition.x, startX);
    EXPECT_TRUE(ai1->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(ai1->AnchoredPosition.x, startX);
    // The player's walker (nobody presses, so it stays where it is put).
    const std::size_t n = RoadAt(0)->Platforms.size();
    MoveTo(Player(), PlatformOf(0, n - 2));
    Frames(1);
    const float target = startX + (endX - startX) * (n - 2.0f) / n;
    EXPECT_NEAR(player->AnchoredPosition.x, startX + (target - startX) * 2.0f / 60.0f, 0.5f)
        << "each frame it goes 2 dt of the way";
    GameController::SetIsGameStarted(true);  // a race start places the marks at once
    EXPECT_NEAR(player->AnchoredPosition.x, target, 0.01f);
}

// Each mark is drawn in the body colour its walker wears in the race; the player's mark
// stands apart from every rival's (a dark ring and a "YOU" tag).
TEST_F(GameScreenTest, EachMarkWearsItsWalkersBodyColourAndThePlayersStandsApart) {
    Catalogue({LevelJson({Lane("Player", 5), Lane("AI", 5), Lane("AI", 5)}, true),
               LevelJson({Lane("Player", 5), Lane("AI", 5), Lane("AI", 5)}, true)});
    StartRace();
    const std::string panel = "GamePage/GameInfo/TopPanelDefault/";
    auto colour = [&](const std::string& path) {
        return FindComponent<eng::Image>(panel + path)->Color;
    };
    auto worn = [](const SneakersParent* w) {
        const auto& m =
            SneakersParent::Model == ModelEnum::Boy ? w->BoyMaterial() : w->GouseMaterial();
        return m->GetColor().WithAlpha(1);
    };
    for (int race = 0; race < 2; ++race) {
        Frames(30);  // the race's information comes in
        EXPECT_EQ(colour("PlayerSmile/Dot"), worn(Player())) << race;
        EXPECT_EQ(colour("Ai1Smile/Dot"), worn(Ai(0))) << race;
        EXPECT_EQ(colour("Ai2Smile/Dot"), worn(Ai(1))) << race;
        EXPECT_NE(colour("Ai1Smile/Dot"), colour("Ai2Smile/Dot")) << "two rivals, two colours";
        for (const char* rival : {"Ai1Smile", "Ai2Smile"}) {
            EXPECT_NE(colour("PlayerSmile/Dot"), colour(std::string(rival) + "/Dot")) << rival;
            EXPECT_NE(colour("PlayerSmile/Ring"), colour(std::string(rival) + "/Ring")) << rival;
        }
        const GameObject* you = Find(panel + "PlayerSmile/You");
        ASSERT_NE(you, nullptr);
        EXPECT_TRUE(you->ActiveInHierarchy());
        EXPECT_EQ(FindComponent<eng::Text>(panel + "PlayerSmile/You/Label/Text")->GetText(), "YOU");
        EXPECT_EQ(Find(panel + "Ai1Smile/You"), nullptr);
        // The next level's lanes draw their colours again.
        FinishController::OnFinishEnter(Player()->_leftSneaker.Get());
        FinishController::OnFinishEnter(Player()->_rightSneaker.Get());
        GameController::NextLevelButtonCLick();
        Frames(40);
        Finger(true, ScreenCentre());
        Finger(false, ScreenCentre());
        ASSERT_TRUE(GameController::IsGameStarted());
    }
}

TEST_F(GameScreenTest, AIMarksShowByTheComputerWalkersAndNeverOnABonusLevel) {
    struct Case {
        int ais;
        bool bonus;
        bool ai1, ai2;
    };
    // In the last case a computer walker does race, yet its mark has to stay off, and the bonus
    // level shows the other top panel.
    for (const Case c : {Case{0, false, false, false}, Case{1, false, true, false},
                         Case{2, false, true, true}, Case{1, true, false, false}}) {
        // Each case begins from a reset game, and the pointer source is set after the reset so
        // that the held state comes from the engine's input.
        gametest::ResetGame();
        PointerSource::IsHeld = [] { return eng::Input::IsPointerHeld(); };
        std::vector<gametest::LaneSpec> lanes{Lane("Player", 4)};
        for (int i = 0; i < c.ais; ++i) lanes.push_back(Lane("AI", 4));
        if (c.bonus)
            Catalogue({LevelJson({Lane("Player", 4)}, true)}, {LevelJson(lanes, true)}, 1);
        else
            Catalogue({LevelJson(lanes, true)});
        StartScene();
        ASSERT_EQ(LevelGenerator::IsBonusLevelSpawned, c.bonus);
        GameController::StartGameplay();
        EXPECT_EQ(Find("GamePage/GameInfo/TopPanelDefault/Ai1Smile")->ActiveSelf(), c.ai1) << c.ais;
        EXPECT_EQ(Find("GamePage/GameInfo/TopPanelDefault/Ai2Smile")->ActiveSelf(), c.ai2) << c.ais;
        EXPECT_EQ(Find("GamePage/GameInfo/TopPanelBonusLevel")->ActiveSelf(), c.bonus);
        EXPECT_EQ(Find("GamePage/GameInfo/TopPanelDefault")->ActiveSelf(), !c.bonus);
    }
}

TEST_F(GameScreenTest, TheTapHintGoesAtFourPercentAndOnlyOpenBringsItBack) {
    Catalogue({LevelJson({Lane("Player", 30)}, true)});
    StartRace();
    SneakersParent* w = Player();
    // The percentages in the table hold for 32 platforms only, so a changed road length stops the
    // test here.
    ASSERT_EQ(RoadAt(0)->Platforms.size(), 32u);
    struct Case {
        int platform;
        bool hint;  // 1 of 32 is 3.1 %, 2 of 32 is 6.3 %
    };
    for (const Case c : {Case{1, true}, Case{2, false}, Case{1, true}}) {
        MoveTo(w, PlatformOf(0, c.platform));
        Frames(1);
        EXPECT_EQ(Hint()->ActiveSelf(), c.hint) << c.platform;
    }
    // Closed, the page does not hear the progress.
    FinishController::OnFinishEnter(w->_leftSneaker.Get());
    FinishController::OnFinishEnter(w->_rightSneaker.Get());
    ASSERT_EQ(OpenPage(), "FinishPage");
    EXPECT_FALSE(Hint()->ActiveSelf());
    // Raised by hand with a ratio under four percent while FinishPage is open: the hint has to
    // stay off until the game page opens again.
    LevelProgressUI::ProgressChanged.Raise(0.0f);
    EXPECT_FALSE(Hint()->ActiveSelf());
    GameController::NextLevelButtonCLick();
    EXPECT_TRUE(Hint()->ActiveSelf()) << "Open shows it again";
}

// In a boost both sneakers hop at once, and over a gap neither stands on a platform for a
// moment: the walker keeps its place on the line (the mark does not fly back to the
// start, the tap hint does not come back near the finish).
TEST_F(GameScreenTest, BothSneakersOverAGapKeepTheWalkersPlaceOnTheLine) {
    // Platforms 0.8 long, 2 apart: gaps of 1.2, as wide as the shipped levels' last ones.
    std::string level = LevelJson({Lane("Player", 30)}, true);
    for (std::size_t at; (at = level.find("\"scale\":[1.6,")) != std::string::npos;)
        level.replace(at, 13, "\"scale\":[0.8,");
    Catalogue({level});
    StartRace();
    SneakersParent* w = Player();
    auto* mark = FindComponent<eng::AnchoredRect>("GamePage/GameInfo/TopPanelDefault/PlayerSmile");
    std::vector<float> reported;
    LevelProgressUI::ProgressChanged.Add(this, 0, [&](float p) { reported.push_back(p); });
    const std::size_t n = RoadAt(0)->Platforms.size();
    MoveTo(w, PlatformOf(0, n - 4));
    Frames(1);
    const float before = mark->AnchoredPosition.x;
    ASSERT_FALSE(Hint()->ActiveSelf());
    // Both sneakers in the air over the gap to the next platform: the probes find nothing.
    const float gapX = (PlatformOf(0, n - 4)->GetTransform()->Position().x +
                        PlatformOf(0, n - 3)->GetTransform()->Position().x) *
                       0.5f;
    reported.clear();
    for (int f = 0; f < 10; ++f) {
        for (Sneaker* s : {w->_leftSneaker.Get(), w->_rightSneaker.Get()}) {
            Vector3 p = s->GetTransform()->Position();
            p.x = gapX;
            s->SetPosition(p);
        }
        Frames(1);
        ASSERT_EQ(w->baseMovementController->OldPlatform(), nullptr) << "over the gap";
        EXPECT_FALSE(Hint()->ActiveSelf()) << f;
        EXPECT_GE(mark->AnchoredPosition.x, before - 0.01f) << f;
    }
    ASSERT_FALSE(reported.empty());
    for (float p : reported) EXPECT_FLOAT_EQ(p, (n - 4.0f) / n * 100) << "the last place holds";
    // Landed on the next platform, it goes on from there.
    MoveTo(w, PlatformOf(0, n - 3));
    Frames(1);
    EXPECT_FLOAT_EQ(reported.back(), (n - 3.0f) / n * 100);
    LevelProgressUI::ProgressChanged.RemoveOwner(this);
}

TEST_F(GameScreenTest, TheBoostBarFillsWithApplesTurnsRedAndDrainsThenSettlesGreen) {
    Catalogue({LevelJson({Lane("Player", 8)}, true)});
    StartRace();
    BoosterController* booster = Player()->MyBoosterController.get();
    eng::Image* fill = BarFill();
    const int toBoost = booster->CountAppleToBoost;
    // With at least 2 apples to the boost, half of them is at least one and still short of the
    // boost.
    ASSERT_GE(toBoost, 2);
    // The half is an integer division, and the expected fill uses the same one: for 5 apples it is
    // 2, a fill of 0.4 and not 0.5.
    booster->SetCountApple(toBoost / 2);
    Frames(35);  // a 0.5 s fill
    EXPECT_NEAR(fill->FillAmount(), static_cast<float>(toBoost / 2) / toBoost, 0.01f);
    const eng::Color green = fill->Color;  // the template's green, the bar's own
    booster->SetCountApple(toBoost);       // time 0, boost on, the count (ignored)
    EXPECT_NE(fill->Color, green) << "red while the boost runs";
    Frames(300);  // 5 s of the 10 s drain toward 0.1
    EXPECT_LT(fill->FillAmount(), 0.5f);
    EXPECT_GT(fill->FillAmount(), 0.1f);
    const float draining = fill->FillAmount();
    // Heard as an ordinary count, this would pull the bar up to (toBoost - 1) / toBoost; the fill
    // has to end below the value noted before it.
    booster->SetCountApple(toBoost - 1);  // an apple count while boosted moves nothing
    Frames(40);
    EXPECT_LT(fill->FillAmount(), draining);
    // The boost ends (boost off, count 0, time 0): green, and at 0.1 within 0.5 s.
    Frames(60 * 6);
    EXPECT_FALSE(booster->IsBoostEnable());
    EXPECT_EQ(fill->Color, green);
    EXPECT_NEAR(fill->FillAmount(), ProgressBar::kMinFill, 0.001f);
}

TEST_F(GameScreenTest, TheBarFollowsOnlyTheLastBoosterAnnounced) {
    Catalogue({LevelJson({Lane("Player", 8)}, true)});
    StartRace();
    auto old = Player()->MyBoosterController;  // kept alive past its walker
    GameController::RestartLevel();
    BoosterController* now = Player()->MyBoosterController.get();
    ASSERT_NE(now, old.get());
    // The bar gets longer than its 0.5 s fill to come to rest, or the value noted next could still
    // be moving by itself.
    Frames(40);
    const float before = BarFill()->FillAmount();
    // One apple short of the boost is the largest count that does not start it, so a bar that
    // still listened would move clearly.
    old->SetCountApple(old->CountAppleToBoost - 1);
    Frames(40);
    EXPECT_FLOAT_EQ(BarFill()->FillAmount(), before) << "the old walker's booster is not heard";
    // The same kind of count from the new walker's booster does move the bar, which shows that the
    // silence above came from the source and not from the count.
    now->SetCountApple(now->CountAppleToBoost - 1);
    Frames(40);
    EXPECT_GT(BarFill()->FillAmount(), before);
}

TEST_F(GameScreenTest, TheLevelLabelAndTheCrystalCountFollowTheStore) {
    EXPECT_EQ(LevelIndicator::Label(1), "LEVEL 1");
    EXPECT_EQ(LevelIndicator::Label(12), "LEVEL 12");
    Catalogue({LevelJson({Lane("Player", 4)}, true)});
    StartScene();
    auto* label = FindComponent<eng::Text>("GamePage/GameInfo/LevelIndicatorDefault/Text");
    auto* count = FindComponent<eng::Text>("GamePage/CountCrystals/Group/Count/Text");
    EXPECT_EQ(label->GetText(), "LEVEL 1") << "a fresh install";
    EXPECT_EQ(count->GetText(), "0");
    // The test runs no frames between these two writes and the checks, so the label and the count
    // have to follow the store's change itself, not a later update.
    PlayerData::SetCurrentLevel(7);
    PlayerData::SetCountСrystals(1234);
    EXPECT_EQ(label->GetText(), "LEVEL 7");
    EXPECT_EQ(count->GetText(), "1234");
}

TEST_F(GameScreenTest, TheCrystalCountFadesOutAtTheStartAndBackInOnTheWaitingScreen) {
    Catalogue({LevelJson({Lane("Player", 4)}, true)});
    StartRace();
    auto* crystals = FindComponent<CountCrystalsIndicator>("GamePage/CountCrystals");
    GameObject* group = Find("GamePage/CountCrystals/Group");
    EXPECT_FALSE(crystals->IsShow);
    Frames(20);
    EXPECT_FALSE(group->ActiveSelf()) << "inactive once faded out";
    crystals->Hide();  // already hidden: nothing
    EXPECT_FALSE(group->ActiveSelf());
    GameController::RestartLevel();  // the waiting screen again
    EXPECT_TRUE(group->ActiveSelf());
    EXPECT_EQ(group->GetComponent<eng::UiGroup>()->Alpha, 0.0f);
    Frames(20);
    EXPECT_FLOAT_EQ(group->GetComponent<eng::UiGroup>()->Alpha, 1.0f);
}

TEST_F(GameScreenTest, ATapStartsTheRaceOnlyAfterTheStartDelayAndOnlyOnce) {
    Catalogue({LevelJson({Lane("Player", 6)}, true)});
    StartScene();
    // The test waits out no frames after StartScene, so this tap falls inside the start delay and
    // has to be lost, not kept for later.
    Finger(true, ScreenCentre());
    Finger(false, ScreenCentre());
    EXPECT_FALSE(GameController::IsGameStarted()) << "within 0.5 s of the page's creation";
    Frames(30);
    int started = 0;
    // The listener counts the starts, since IsGameStarted alone would read true after one start or
    // two.
    GameController::GameStarted.Add(this, 0, [&] { ++started; });
    Finger(true, ScreenCentre());
    EXPECT_TRUE(GameController::IsGameStarted()) << "the press starts it, not the release";
    Finger(false, ScreenCentre());
    Finger(true, ScreenCentre());
    Finger(false, ScreenCentre());
    EXPECT_EQ(started, 1) << "a second tap in the race does nothing";
    EXPECT_FALSE(ApplicationObserver::LockInput);
    Frames(20);
    EXPECT_FALSE(Find("GamePage/Logo")->ActiveSelf());
    EXPECT_TRUE(Find("GamePage/GameInfo")->ActiveSelf());
}

TEST_F(GameScreenTest, APressBeforeTheSneakersFoundTheirPlatformStillStartsTheWalk) {
    Catalogue({LevelJson({Lane("Player", 6)}, true)});
    StartScene();
    Frames(40);
    // A fresh level: its walker's platform probes have not run yet.
    GameController::NextLevelButtonCLick();
    SneakersParent* w = Player();
    StandOn(w, nullptr);
    // The press comes in a frame with no physics step, so nothing finds the platform first.
    eng::Input::InjectMove(ScreenCentre());
    eng::Input::InjectPointer(true, ScreenCentre(), true);
    // A frame of 1 ms is too short to bring a physics step; the assertion on MyPlatform below
    // confirms that nothing filled the platform in.
    eng::FrameLoop::RunFrame(0.001f);
    ASSERT_TRUE(GameController::IsGameStarted());
    ASSERT_EQ(w->_leftSneaker->SneakerMover->MyPlatform.Get(), nullptr);
    // The finger stays down and no new press is injected, so the jump has to come from the held
    // one; either sneaker may be the one to go.
    const int frames = FramesUntil(10, [w] {
        return w->_leftSneaker->SneakerMover->IsJumping ||
               w->_rightSneaker->SneakerMover->IsJumping;
    });
    EXPECT_GT(frames, 0) << "the held press steps once the platform is known";
}

TEST_F(GameScreenTest, AWonRaceLeadsThroughItsPageToTheNextLevelsWaitingScreen) {
    Catalogue({LevelJson({Lane("Player", 4), Lane("AI", 4)}, true),
               LevelJson({Lane("Player", 5), Lane("AI", 5)}, true)});
    StartRace();
    const int level = PlayerData::CurrentLevel();
    FinishController::OnFinishEnter(Player()->_leftSneaker.Get());
    FinishController::OnFinishEnter(Player()->_rightSneaker.Get());
    ASSERT_EQ(OpenPage(), "FinishPage");
    EXPECT_TRUE(Find("UITexts/Victory")->ActiveSelf());
    EXPECT_FALSE(Find("UITexts/Defeat")->ActiveSelf());
    EXPECT_TRUE(Find("UITexts/TextCamera")->ActiveSelf());
    EXPECT_TRUE(ApplicationObserver::LockInput) << "closing the game page locks the input";
    ButtonScript* next = FindComponent<ButtonScript>("FinishPage/UIParent/NextLevelButton");
    ASSERT_GT(FramesUntil(600, [next] { return next->IsEnabled(); }), 0);
    Tap(next->GetGameObject());
    Frames(20);  // the page fades out first
    EXPECT_EQ(OpenPage(), "GamePage");
    EXPECT_EQ(PlayerData::CurrentLevel(), level + 1);
    EXPECT_FALSE(GameController::IsGameStarted());
    EXPECT_FALSE(Find("UITexts/Victory")->ActiveSelf());
    Frames(60);
    EXPECT_TRUE(Find("GamePage/Logo")->ActiveSelf()) << "the waiting look";
    EXPECT_FALSE(Find("GamePage/GameInfo")->ActiveSelf());
    EXPECT_NEAR(FindComponent<eng::AnchoredRect>("GamePage/ShopButton")->AnchoredPosition.x,
                GamePage::kShopShownX, 0.5f);
    Finger(true, ScreenCentre());
    EXPECT_TRUE(GameController::IsGameStarted()) << "and the next race starts with a tap";
}

TEST_F(GameScreenTest, ALostRaceLeadsThroughItsPageToTheSameLevelsWaitingScreen) {
    Catalogue({LevelJson({Lane("Player", 4), Lane("AI", 4)}, true)});
    StartRace();
    const int level = PlayerData::CurrentLevel();
    // Kept to show that losing restarts the same Level object: the pointer compared at the end has
    // to be this one still.
    Level* copy = LevelGenerator::CurrentLevel.Get();
    FinishController::OnFinishEnter(Ai()->_leftSneaker.Get());
    FinishController::OnFinishEnter(Ai()->_rightSneaker.Get());
    ASSERT_EQ(OpenPage(), "LoosePage");
    EXPECT_TRUE(Find("UITexts/Defeat")->ActiveSelf());
    Frames(100);  // the defeat title, then the continue button
    Tap(Find("LoosePage/UiParent/TapToContinue/ContinueButton"));
    Frames(20);  // the continue holds a quarter second
    EXPECT_EQ(OpenPage(), "GamePage");
    EXPECT_EQ(_restarts, 1);
    EXPECT_EQ(PlayerData::CurrentLevel(), level);
    EXPECT_EQ(LevelGenerator::CurrentLevel.Get(), copy);
    EXPECT_FALSE(GameController::IsGameStarted());
}

TEST_F(GameScreenTest, TheShopButtonOpensTheShopAndItsBackButtonTheWaitingScreen) {
    Catalogue({LevelJson({Lane("Player", 4)}, true)});
    StartScene();
    Frames(60);  // the shop button has slid in
    Tap(Find("GamePage/ShopButton"));
    EXPECT_EQ(OpenPage(), "ShopPage");
    EXPECT_FALSE(GameController::IsGameStarted()) << "the tap went to the button, not the area";
    Frames(70);  // the shop's panel has slid up
    Tap(Find("ShopPage/Screen/Middle/Panel/Back/CloseButton"));
    EXPECT_EQ(OpenPage(), "ShopPage") << "the panel slides away first";
    // The page changes only after the panel has slid away, so 70 frames, about 1.2 s, are waited
    // out on the way back too.
    Frames(70);
    EXPECT_EQ(OpenPage(), "GamePage");
}

TEST_F(GameScreenTest, TheSkipButtonRestsHidden) {
    Catalogue({LevelJson({Lane("Player", 4)}, true)});
    StartScene();
    Frames(60 * 6);  // past a rewarded-ready report
    EXPECT_NEAR(FindComponent<eng::AnchoredRect>("GamePage/SkipLevelButton")->AnchoredPosition.x,
                GamePage::kSkipHiddenX, 0.5f);
}

}  // namespace

namespace {

TEST_F(GameScreenTest, ABonusLevelDeathOffersRevivalWhoseButtonsReviveOrLose) {
    struct Case {
        const char* button;
        const char* page;  // open afterwards
        bool racing;
    };
    for (const Case c : {Case{"RevivePage/UiParent/DownPanel/ReviveButton", "GamePage", true},
                         Case{"RevivePage/UiParent/DownPanel/NoThanks", "LoosePage", false}}) {
        gametest::ResetGame();
        PointerSource::IsHeld = [] { return eng::Input::IsPointerHeld(); };
        Catalogue({LevelJson({Lane("Player", 4)}, true)},
                  {LevelJson({Lane("Player", 4), Lane("AI", 4)}, true)}, 1);
        StartRace();
        ASSERT_TRUE(LevelGenerator::IsBonusLevelSpawned);
        // The Ref turns false once the old walker is gone, which lets the test tell a new walker
        // from the old one set going again.
        Ref<SneakersParent> old(Player());
        GameController::Dead(old->_leftSneaker.Get(), false, nullptr);
        ASSERT_EQ(OpenPage(), "RevivePage");
        // 200 frames are about 3.3 s, enough for the later of the two buttons, so one wait serves
        // both cases.
        Frames(200);  // no thanks comes in after 3 s
        Tap(Find(c.button));
        EXPECT_GT(FramesUntil(150, [&] { return OpenPage() == c.page; }), 0) << c.button;
        EXPECT_EQ(GameController::IsGameStarted(), c.racing) << c.button;
        if (c.racing) {
            EXPECT_GT(FramesUntil(30, [&] { return !old && Player(); }), 0)
                << "a fresh walker takes its place";
            EXPECT_FALSE(ApplicationObserver::LockInput) << "the race goes on under the finger";
        }
    }
}

// The layout is made afresh for every frame: whatever a script changes on a widget of
// the HUD shows in the next drawn frame, whether it moved, was recoloured, took another
// sprite or text, or went away and came back.
TEST_F(GameScreenTest, EveryWidgetChangeShowsInTheNextDrawnFrame) {
    Catalogue({LevelJson({Lane("Player", 5)}, true)});
    StartScene();
    Frames(2);
    // One drawn frame: the vertices of the UI, as the backend gets them.
    auto drawn = [] {
        Frames(1);
        eng::Renderer::RenderFrame();
        return eng::UiSystem::Mesh().Vertices();
    };
    auto count = [](const std::vector<eng::ColorVertex>& v, auto pred) {
        return std::count_if(v.begin(), v.end(), pred);
    };
    auto drawsUnder = [](const GameObject* root) {
        for (const eng::UiDrawItem& it : eng::UiSystem::Items())
            for (Transform* t = it.graphic->GetTransform(); t; t = t->Parent())
                if (t->GetGameObject() == root) return true;
        return false;
    };
    auto* gem = FindComponent<eng::AnchoredRect>("GamePage/CountCrystals/Group/Gem");
    eng::Image* fill = BarFill();
    GameObject* hint = Hint();
    ASSERT_TRUE(gem && fill && hint);

    // A rect moved: its graphic is placed there, as the rect's own corners say.
    drawn();
    const Vector2 before = CentreOf(gem->GetGameObject());
    gem->AnchoredPosition += Vector2{-120, -80};
    drawn();
    Vector2 corners[4];
    gem->GetScreenCorners(corners);
    const Vector2 after = (corners[0] + corners[2]) * 0.5f;
    const float scale = eng::Screen::Width() / 1080.0f;
    EXPECT_NEAR(after.x - before.x, -120 * scale, 0.01f);
    EXPECT_NEAR(after.y - before.y, -80 * scale, 0.01f);
    const auto itemOf = [](const eng::Graphic* g) -> const eng::UiDrawItem* {
        for (const eng::UiDrawItem& it : eng::UiSystem::Items())
            if (it.graphic == g) return &it;
        return nullptr;
    };
    const eng::UiDrawItem* gemItem = itemOf(gem->GetGameObject()->GetComponent<eng::Image>());
    ASSERT_NE(gemItem, nullptr);
    const eng::UiRect r = gemItem->element.rect;
    const Vector2 placed = gemItem->element.toScreen.Apply(r.Center());
    EXPECT_NEAR(placed.x, after.x, 0.01f);
    EXPECT_NEAR(placed.y, after.y, 0.01f);

    // A colour and a sprite: the bar's fill is drawn in them.
    const eng::Color tint{0.2f, 0.4f, 0.6f, 1};
    const std::uint32_t rgb = eng::ColorVertex::Pack(tint) & 0xFFFFFFu;
    auto tinted = [&](const eng::ColorVertex& v) { return (v.color & 0xFFFFFFu) == rgb; };
    EXPECT_EQ(count(drawn(), tinted), 0);
    fill->Color = tint;
    EXPECT_GT(count(drawn(), tinted), 0);
    auto star = eng::Sprites::Get("Star");
    ASSERT_NE(star, nullptr);
    auto onStar = [&](const eng::ColorVertex& v) {
        return tinted(v) && v.uv.x >= star->U0 && v.uv.x <= star->U1 && v.uv.y >= star->V0 &&
               v.uv.y <= star->V1;
    };
    EXPECT_EQ(count(drawn(), onStar), 0);
    fill->SetSprite(star);
    EXPECT_GT(count(drawn(), onStar), 0);

    // A text: seven digits for one, seven times the glyphs.
    auto* digits = FindComponent<eng::Text>("GamePage/CountCrystals/Group/Count/Text");
    ASSERT_NE(digits, nullptr);
    const eng::Color ink{0.9f, 0.1f, 0.3f, 1};
    const std::uint32_t inkRgb = eng::ColorVertex::Pack(ink) & 0xFFFFFFu;
    auto inked = [&](const eng::ColorVertex& v) { return (v.color & 0xFFFFFFu) == inkRgb; };
    digits->Color = ink;
    PlayerData::SetCountСrystals(8);
    const auto one = count(drawn(), inked);
    ASSERT_GT(one, 0);
    PlayerData::SetCountСrystals(8888888);
    EXPECT_EQ(count(drawn(), inked), 7 * one);

    // An object switched off and on.
    drawn();
    ASSERT_TRUE(drawsUnder(hint));
    hint->SetActive(false);
    drawn();
    EXPECT_FALSE(drawsUnder(hint));
    hint->SetActive(true);
    drawn();
    EXPECT_TRUE(drawsUnder(hint));
}

}  // namespace
