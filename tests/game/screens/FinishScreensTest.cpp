// The finish screen with its box bar and the reward screen, on the shipped screens
// template and box sequence, in races on test levels, pressed through the engine's
// pointer as a player would: the bar's step, the claim, the reward screen's way on,
// no thanks, the one-shot buttons, and a finish with every box reward owned.
#include <gtest/gtest.h>

#include "engine/platform/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/progression/BoxRewardController.h"
#include "game/progression/RewardManager.h"
#include "game/screens/BootsAndBoxVisible.h"
#include "game/screens/BoxProgressWidget.h"
#include "game/screens/ButtonScript.h"
#include "game/screens/FinishPage.h"
#include "game/screens/GamePage.h"
#include "game/screens/RewardPage.h"
#include "tests/game/ScreenRaceFixture.h"

using gametest::Frames;
using gametest::Lane;
using gametest::LevelJson;

namespace {

class FinishScreensTest : public gametest::ScreenRaceTest {
protected:
    void SetUp() override {
        ScreenRaceTest::SetUp();
        // Only the catalogue is set here; each test calls StartScene itself, because some write
        // Prefs first and the scene has to start on those stored values.
        Catalogue({LevelJson({Lane("Player", 4), Lane("AI", 4)}, true),
                   LevelJson({Lane("Player", 5), Lane("AI", 5)}, true)});
    }

    using ScreenRaceTest::Tap;
    static void Tap(const ButtonScript* b) { Tap(b ? b->GetGameObject() : nullptr); }
    /// Taps to start the race on the waiting screen and wins it at once.
    void WinRace() {
        TapToStart();
        Win();
        ASSERT_EQ(OpenPage(), "FinishPage");
    }
    static FinishPage* Finish() { return FinishPage::Instance(); }
    static std::string Counter() {
        return Find("FinishPage/UIParent/TopGroup/BoxProgress/Group/Bar/Count/Text")
            ->GetComponent<eng::Text>()
            ->GetText();
    }
    static float Fill() {
        return Find("FinishPage/UIParent/TopGroup/BoxProgress/Group/Bar/Fill")
            ->GetComponent<eng::Image>()
            ->FillAmount();
    }
    static bool Shown(const ButtonScript* b) {
        return b && b->GetGameObject()->ActiveSelf() && b->IsEnabled();
    }
    /// Frames until the button takes presses (at most n seconds); the seconds it took.
    static float SecondsUntilShown(const ButtonScript* b, float n) {
        const int f = FramesUntil(static_cast<int>(n * 60), [b] { return Shown(b); });
        return f < 0 ? -1 : f / 60.0f;
    }
};

TEST_F(FinishScreensTest, ABarStepThenNextLevelThenAReadyBoxClaimedOnceAndTheRewardScreen) {
    StartScene();
    const int level = PlayerData::CurrentLevel();
    WinRace();
    // The first finish: 0 of 30, the bar shows the coming step and the next-level button.
    EXPECT_EQ(Counter(), "0/30");
    EXPECT_FALSE(Shown(Finish()->NextLevelButton()));
    EXPECT_FALSE(Finish()->ClaimRewardButton()->GetGameObject()->ActiveSelf());
    EXPECT_NEAR(SecondsUntilShown(Finish()->NextLevelButton(), 8), 4.9f + 0.3f, 0.05f);
    EXPECT_EQ(Counter(), "10/30");
    EXPECT_NEAR(Fill(), 10.0f / 30.0f, 1e-4f);
    EXPECT_TRUE(Finish()->RibonNotReward()->IsShow);
    EXPECT_FALSE(Finish()->RibonReward()->IsShow);
    EXPECT_FALSE(Finish()->ClaimRewardButton()->GetGameObject()->ActiveSelf());
    EXPECT_EQ(BoxRewardController::CurrentProgress(), 0) << "the bar only shows the step";
    // Two taps on next: one step of progress, one level.
    Tap(Finish()->NextLevelButton());
    Tap(Finish()->NextLevelButton());
    Frames(20);
    EXPECT_EQ(OpenPage(), "GamePage");
    EXPECT_EQ(PlayerData::CurrentLevel(), level + 1);
    EXPECT_EQ(BoxRewardController::CurrentProgress(), 10);
    EXPECT_EQ(Prefs::GetInt("BoxRewardProgress", -1), 10);

    // The second finish: 10 + 10 reaches the 20 left, the box is offered.
    WinRace();
    EXPECT_FALSE(Finish()->NoThanksGroup()->GetGameObject()->ActiveSelf()) << "reset on open";
    EXPECT_FALSE(Finish()->Splash()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Shown(Finish()->NextLevelButton()));
    EXPECT_NEAR(SecondsUntilShown(Finish()->ClaimRewardButton(), 8), 5.5f + 0.3f, 0.05f);
    EXPECT_EQ(Counter(), "20/20");
    EXPECT_TRUE(Finish()->RibonReward()->IsShow);
    EXPECT_FALSE(Finish()->NextLevelButton()->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(Finish()->Box3D()->GetGameObject()->ActiveSelf());
    BootsAndBoxVisible* preview = BootsAndBoxVisible::Instance();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->PreviewCamera()->ActiveSelf());
    EXPECT_TRUE(preview->Box()->ActiveSelf());
    EXPECT_NEAR(preview->Box()->GetTransform()->LocalScale().x, 0.46f, 0.01f)
        << "the 3D box takes the group's full size";
    // The box turns the other way from the sneakers, one turn in 2 s.
    const Quaternion turned = preview->Box()->GetTransform()->LocalRotation();
    Frames(30);
    EXPECT_LT(Quaternion::Angle(preview->Box()->GetTransform()->LocalRotation(),
                                turned * Quaternion::Euler(0, -90, 0)),
              1.0f);

    eng::LogCapture log;
    Tap(Finish()->ClaimRewardButton());
    EXPECT_TRUE(RewardManager::IsRewardUnlocked(RewardKey::Boots2));
    EXPECT_EQ(PlayerData::SneakerSelected(), RewardKey::Boots2) << "worn at once";
    EXPECT_EQ(BoxRewardController::CurrentProgress(), 0);
    Frames(5);
    Tap(Finish()->ClaimRewardButton());  // while the box bursts
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_EQ(OpenPage(), "FinishPage");
    Frames(10);
    EXPECT_GT(preview->Box()->GetTransform()->LocalScale().x, 0.46f * 2) << "the box bursts";
    EXPECT_GT(FramesUntil(40, [] { return OpenPage() == "RewardPage"; }), 0);
    auto* reward = PageManager::GetPage<RewardPage>();
    EXPECT_EQ(reward->Title()->GetText(), "NEW SNEAKERS!");
    EXPECT_EQ(reward->ShownReward(), RewardKey::Boots2);
    EXPECT_EQ(preview->ShownModel(), "SneakerModel2");
    EXPECT_TRUE(preview->Boots()->ActiveSelf());
    EXPECT_FALSE(preview->Box()->ActiveSelf());
    EXPECT_GT(SecondsUntilShown(reward->NextButton(), 2), 0);
    Tap(reward->NextButton());
    Tap(reward->NextButton());
    Frames(20);
    EXPECT_EQ(OpenPage(), "GamePage");
    EXPECT_EQ(PlayerData::CurrentLevel(), level + 2) << "one level on";
    EXPECT_EQ(BoxRewardController::CurrentProgress(), 0) << "a claim adds no step";
    EXPECT_FALSE(preview->PreviewCamera()->ActiveSelf());
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// Prefs hold 10 before the scene starts, so the step of 10 already makes the box ready and one
// race is enough to reach the offer.
TEST_F(FinishScreensTest, NoThanksForfeitsTheBoxEvenBeforeItHasFadedIn) {
    Prefs::SetInt("BoxRewardProgress", 10);
    StartScene();
    const int level = PlayerData::CurrentLevel();
    WinRace();
    ASSERT_GT(SecondsUntilShown(Finish()->ClaimRewardButton(), 8), 0);
    GameObject* noThanks = Finish()->NoThanksGroup()->GetGameObject();
    EXPECT_FALSE(noThanks->ActiveSelf());
    // The delay starts with the claim button's entrance, 0.3 s before it takes presses.
    EXPECT_NEAR(FramesUntil(400, [noThanks] { return noThanks->ActiveSelf(); }) / 60.0f,
                3.0f - 0.3f, 0.05f);
    // One second into the fade the alpha lies between the two bounds; the taps below have to work
    // on a group that is only partly visible.
    Frames(60);
    EXPECT_GT(Finish()->NoThanksGroup()->Alpha, 0.1f);
    EXPECT_LT(Finish()->NoThanksGroup()->Alpha, 0.9f) << "still fading in";
    Tap(noThanks);
    Tap(noThanks);
    Frames(20);
    EXPECT_EQ(OpenPage(), "GamePage");
    EXPECT_EQ(PlayerData::CurrentLevel(), level + 1);
    EXPECT_FALSE(RewardManager::IsRewardUnlocked(RewardKey::Boots2));
    EXPECT_EQ(BoxRewardController::CurrentProgress(), 0) << "forfeited";
}

TEST_F(FinishScreensTest, AWonSkinShowsOnTheWornSneakersUnderItsOwnTitle) {
    Prefs::SetInt("Boots2", 1);  // owned: the box holds Skin1, ready at 20
    Prefs::SetInt("SneakerSelected", static_cast<int>(RewardKey::Boots2));
    Prefs::SetInt("BoxRewardProgress", 20);
    StartScene();
    WinRace();
    ASSERT_GT(SecondsUntilShown(Finish()->ClaimRewardButton(), 8), 0);
    Tap(Finish()->ClaimRewardButton());
    ASSERT_GT(FramesUntil(60, [] { return OpenPage() == "RewardPage"; }), 0);
    EXPECT_EQ(PlayerData::SkinSelected(), RewardKey::Skin1);
    std::vector<eng::Text*> title;  // one text, drawing its outline from itself
    Find("RewardPage/UIParent/Title")->GetComponentsInChildren(title, true);
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0]->GetText(), "NEW SKIN!");
    EXPECT_TRUE(title[0]->HasOutline());
    BootsAndBoxVisible* preview = BootsAndBoxVisible::Instance();
    EXPECT_EQ(preview->ShownModel(), "SneakerModel2") << "the sneakers worn";
    EXPECT_EQ(preview->ShownSkin(), RewardKey::Skin1) << "in the won skin's look";
    std::vector<eng::MeshRenderer*> renderers;
    preview->Boots()->GetComponentsInChildren(renderers, true);
    int uppers = 0;
    for (eng::MeshRenderer* r : renderers)
        if (r->GetGameObject()->Name() == "Upper") {
            ++uppers;
            EXPECT_EQ(r->SharedMaterial()->GetColor(),
                      RewardManager::GetReward(RewardKey::Skin1)->LineColor());
        }
    EXPECT_EQ(uppers, 2) << "a pair";
}

TEST_F(FinishScreensTest, WithEveryBoxRewardOwnedOnlyTheNextLevelButtonComes) {
    // The list has to name every reward a box can hold; the assertion on HasNextReward below fails
    // if one is missing.
    for (const char* key : {"Boots2", "Boots3", "Boots4", "Boots5", "Boots6", "Skin1", "Skin2"})
        Prefs::SetInt(key, 1);
    StartScene();
    ASSERT_FALSE(BoxRewardController::HasNextReward());
    WinRace();
    EXPECT_FALSE(Finish()->ProgressWidget()->GetGameObject()->ActiveSelf());
    // There is no bar to play, so the button is ready after 3.2 + 0.3 = 3.5 s, 1.7 s sooner than
    // after a bar step.
    EXPECT_NEAR(SecondsUntilShown(Finish()->NextLevelButton(), 8), 3.2f + 0.3f, 0.05f);
    EXPECT_FALSE(Finish()->RibonNotReward()->IsShow);
    EXPECT_FALSE(Finish()->RibonReward()->IsShow);
    EXPECT_FALSE(Finish()->ClaimRewardButton()->GetGameObject()->ActiveSelf());
    Tap(Finish()->NextLevelButton());
    Frames(20);
    EXPECT_EQ(OpenPage(), "GamePage");
}

}  // namespace

namespace {
// A race restarted while the finish screen still plays its reveal: none of the reveal
// (ribbons, bar, next-level button) may come up over the next race.
TEST_F(FinishScreensTest, AClosedFinishScreenRevealsNothingInTheNextRace) {
    StartScene();
    WinRace();
    Frames(5);
    GameController::RestartLevel();
    ASSERT_NE(OpenPage(), "FinishPage");
    // Eight seconds outlast the 5.2 s the next-level button needs on a finish left alone, so a
    // reveal still running would have shown itself by now.
    Frames(8 * 60);
    EXPECT_FALSE(Finish()->RibonNotReward()->IsShow);
    EXPECT_FALSE(Finish()->RibonReward()->IsShow);
    EXPECT_FALSE(Shown(Finish()->NextLevelButton()));
    EXPECT_EQ(Counter(), "0/30");
}
}  // namespace

namespace {
// A ready box declined: the 3D box must not stay drawn over the races that follow, and a
// claim pressed while the page fades out gives nothing (one way out per opening).
TEST_F(FinishScreensTest, NoThanksTakesThe3DBoxAwayAndAClaimDuringTheFadeGivesNothing) {
    Prefs::SetInt("BoxRewardProgress", 20);
    StartScene();
    const int level = PlayerData::CurrentLevel();
    WinRace();
    ASSERT_GT(SecondsUntilShown(Finish()->ClaimRewardButton(), 8), 0);
    BootsAndBoxVisible* preview = BootsAndBoxVisible::Instance();
    ASSERT_TRUE(preview->PreviewCamera()->ActiveInHierarchy()) << "the box is shown";
    GameObject* noThanks = Finish()->NoThanksGroup()->GetGameObject();
    ASSERT_GT(FramesUntil(400, [noThanks] { return noThanks->ActiveSelf(); }), 0);
    Frames(30);
    Tap(noThanks);
    ASSERT_EQ(OpenPage(), "FinishPage") << "still fading out";
    Tap(Finish()->ClaimRewardButton());
    ASSERT_GT(FramesUntil(60, [] { return OpenPage() == "GamePage"; }), 0);
    Frames(60);
    EXPECT_EQ(OpenPage(), "GamePage") << "no reward screen";
    EXPECT_FALSE(RewardManager::IsRewardUnlocked(RewardKey::Boots2));
    EXPECT_EQ(PlayerData::SneakerSelected(), RewardKey::Boots1) << "nothing worn";
    EXPECT_EQ(BoxRewardController::CurrentProgress(), 0) << "forfeited";
    EXPECT_EQ(PlayerData::CurrentLevel(), level + 1) << "one level on";
    EXPECT_FALSE(preview->PreviewCamera()->ActiveInHierarchy()) << "no 3D box over the race";

    // Nor on the next race's way: started, and on to the finish.
    const Vector2 centre{eng::Screen::Width() * 0.5f, eng::Screen::Height() * 0.5f};
    Finger(true, centre);
    Finger(false, centre);
    ASSERT_TRUE(GameController::IsGameStarted());
    Frames(120);
    EXPECT_FALSE(preview->PreviewCamera()->ActiveInHierarchy());
}

// A finish screen closed under the offer (a restart) takes the preview down too.
TEST_F(FinishScreensTest, AFinishScreenClosedUnderTheOfferEndsThePreview) {
    Prefs::SetInt("BoxRewardProgress", 20);
    StartScene();
    WinRace();
    ASSERT_GT(SecondsUntilShown(Finish()->ClaimRewardButton(), 8), 0);
    BootsAndBoxVisible* preview = BootsAndBoxVisible::Instance();
    ASSERT_TRUE(preview->PreviewCamera()->ActiveInHierarchy());
    GameController::RestartLevel();  // the page closed under the offer
    ASSERT_NE(OpenPage(), "FinishPage");
    EXPECT_FALSE(preview->PreviewCamera()->ActiveInHierarchy());
}
}  // namespace

namespace {
// The caption under the gift and the gift itself say what the bar will show: a box to
// open now, the next one still coming, or none left (then no gift is pictured at all).
TEST_F(FinishScreensTest, TheCaptionAndTheGiftFollowTheBoxesState) {
    struct Case {
        int progress;
        bool allOwned;
        const char* caption;
        bool gift;
    };
    for (const Case c :
         {Case{20, false, "A GIFT IS WAITING", true}, Case{0, false, "YOUR NEXT GIFT", true},
          Case{0, true, "ALL GIFTS WON!", false}}) {
        SCOPED_TRACE(c.caption);
        gametest::ResetGame();
        PointerSource::IsHeld = [] { return eng::Input::IsPointerHeld(); };
        Catalogue({LevelJson({Lane("Player", 4), Lane("AI", 4)}, true)});
        Prefs::SetInt("BoxRewardProgress", c.progress);
        if (c.allOwned)
            for (const char* key :
                 {"Boots2", "Boots3", "Boots4", "Boots5", "Boots6", "Skin1", "Skin2"})
                Prefs::SetInt(key, 1);
        StartScene();
        WinRace();
        Frames(60);  // the top block is in
        const GameObject* label = Find("FinishPage/UIParent/TopGroup/Label");
        std::vector<eng::Text*> texts;
        label->GetComponentsInChildren(texts, true);
        ASSERT_EQ(texts.size(), 1u) << "the caption is one outlined text";
        EXPECT_EQ(texts[0]->GetText(), c.caption);
        EXPECT_TRUE(texts[0]->HasOutline()) << "drawn with its outline";
        const float giftScale =
            Find("FinishPage/UIParent/TopGroup/Box")->GetTransform()->LocalScale().x;
        EXPECT_EQ(giftScale > 0.5f, c.gift) << giftScale;
    }
}
}  // namespace
