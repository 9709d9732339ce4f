/*
 * Checks the rewarded-ad button, the icon pair it swaps and the panel fader on small UI trees
 * built by hand. The button paints its back from the ButtonStates cache, so the order of
 * ButtonStates::Init and MakeButton decides which sprite and tint a new button shows first.
 * MakeButton leaves the image, the icon changer and both icon transforms in fixture fields, which
 * the tests read after stepping frames. Tweens and the readiness routine move on with those
 * frames, while changes that must happen inside a call are checked with no frame in between.
 */
#include "game/screens/AdsButton.h"

#include <gtest/gtest.h>

#include "game/screens/ShowHide.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

// The tints turn into the colours the tests expect: #808080 is 128 / 255 = 0.5019608 per channel
// for the grey back, and #00FF00 is (0, 1, 0, 1) for the green one.
constexpr const char* kButtonsData = R"({"_buttonStatesDatas":[
    {"ButtonStates":"Grey","Sprite":"Pill","Tint":"#808080"},
    {"ButtonStates":"Green","Sprite":"Pill","Tint":"#00FF00"}]})";

class AdsButtonTest : public screenstest::ScreensTest {
protected:
    // Storing the config does not fill the cache yet. A test calls ButtonStates::Init itself,
    // before or after the button exists.
    void SetUp() override {
        ScreensTest::SetUp();
        Put("configs", "ButtonsData", kButtonsData);
        canvas = MakeCanvas("Canvas");
    }
    /// A rewarded button as the screens' template builds it, made inactive so the
    /// designer fields can be set before its creation hooks run.
    AdsButton* MakeButton() {
        eng::AnchoredRect* root = MakeRect("Reward", canvas->GetTransform(), {0, 0}, {500, 180});
        GameObject* go = root->GetGameObject();
        go->SetActive(false);
        go->AddComponent<eng::UiGroup>();
        go->AddComponent<eng::HitArea>();
        eng::AnchoredRect* visual = MakeRect("Visual", root->GetTransform(), {0, 0}, {500, 180});
        image = visual->GetGameObject()->AddComponent<eng::Image>();
        // Both icons share one spot on the visual, so the changer has to put one away as it brings
        // the other in.
        offer = MakeRect("Offer", visual->GetTransform(), {-150, 0}, {100, 100})->GetTransform();
        loading =
            MakeRect("Loading", visual->GetTransform(), {-150, 0}, {100, 100})->GetTransform();
        icons = go->AddComponent<ButtonsIconChanger>();
        icons->_defaultIcon = offer;
        icons->_loadingIcon = loading;
        AdsButton* b = go->AddComponent<AdsButton>();
        b->button = visual->GetTransform();
        b->_image = image;
        b->_buttonsIconChanger = icons;
        b->_adsReadyCheker = ADSReadyCheker::Revive;
        // Sprite and tint both differ from the cached Pill pair, so a test can tell which source
        // painted the back.
        b->_defaultBackSprite.Sprite = "RoundedRect";  // the designer's own pair
        b->_defaultBackSprite.Tint = Color(0, 0, 1, 1);
        b->_disableBackSprite.Sprite = "Circle";
        go->SetActive(true);
        return b;
    }
    eng::Canvas* canvas = nullptr;
    eng::Image* image = nullptr;
    ButtonsIconChanger* icons = nullptr;
    Transform *offer = nullptr, *loading = nullptr;
};

TEST_F(AdsButtonTest, PlacementKeysByOffer) {
    const std::pair<ADSReadyCheker, const char*> table[] = {
        {ADSReadyCheker::Skip, "ad_rewarded_skip"},
        {ADSReadyCheker::PickupBonusCrystals, "ad_rewarded_claim_bonus_crystals"},
        {ADSReadyCheker::GetNewBoots, "ad_rewarded_bootsReward"},
        {ADSReadyCheker::ChestRoom, "ad_rewarded_chestRoom"},
        {ADSReadyCheker::Revive, "ad_rewarded_revive"},
    };
    for (const auto& [which, key] : table) EXPECT_EQ(AdsButton::PlacementKey(which), key);
    // The capture has to exist before the bad call, or the error that call logs would be missed.
    // The value 5 matches no offer and yields an empty key.
    LogCapture log;
    EXPECT_EQ(AdsButton::PlacementKey(static_cast<ADSReadyCheker>(5)), "");
    EXPECT_TRUE(log.HasError("out of range"));
}

TEST_F(AdsButtonTest, ReadyFromCreationWithTheCachedBackAndStaysReady) {
    ButtonStates::Init();
    AdsButton* b = MakeButton();
    EXPECT_EQ(b->RewardPlace(), "ad_rewarded_revive");
    EXPECT_TRUE(b->IsButtonReady());
    EXPECT_EQ(image->Color, Color(0, 1, 0, 1));  // the cached green
    EXPECT_EQ(image->GetSprite(), eng::Sprites::Get("Pill"));
    Frame(30);  // the swap: loading icon away, offer icon in
    EXPECT_TRUE(icons->IsAdsShowed());
    EXPECT_TRUE(offer->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(loading->GetGameObject()->ActiveSelf());
    EXPECT_NEAR(offer->LocalScale().x, 1.0f, 1e-3f);
    // At 60 frames a second this is 720 frames, or 12 s. The later checks must not bring the
    // loading icon back.
    Frame(60 * 12);  // two more readiness checks
    EXPECT_TRUE(b->IsButtonReady());
    EXPECT_TRUE(offer->GetGameObject()->ActiveSelf());
}

TEST_F(AdsButtonTest, CreatedBeforeTheCacheShowsItsOwnSpritesUntilDataArrives) {
    AdsButton* b = MakeButton();
    EXPECT_TRUE(b->IsButtonReady());
    EXPECT_EQ(image->GetSprite(), eng::Sprites::Get("RoundedRect"));
    EXPECT_EQ(image->Color, Color(0, 0, 1, 1));
    ButtonStates::Init();
    // No frame runs after Init, so the call itself has to repaint buttons that already exist.
    EXPECT_EQ(image->GetSprite(), eng::Sprites::Get("Pill"));
    EXPECT_EQ(image->Color, Color(0, 1, 0, 1));
}

TEST_F(AdsButtonTest, EnablingAgainRestartsTheReadinessCheck) {
    ButtonStates::Init();
    AdsButton* b = MakeButton();
    // The button turns grey within the call. This gives the restart below something to undo, since
    // a new button is already ready and green.
    b->SetIsButtonReady(false);
    EXPECT_EQ(image->Color, Color(0.5019608f, 0.5019608f, 0.5019608f, 1));  // the grey back
    b->GetGameObject()->SetActive(false);
    b->GetGameObject()->SetActive(true);
    EXPECT_TRUE(b->IsButtonReady());  // the new routine's first step runs at once
    EXPECT_EQ(image->Color, Color(0, 1, 0, 1));
}

TEST_F(AdsButtonTest, ClickIsAPlainClick) {
    ButtonStates::Init();
    AdsButton* b = MakeButton();
    int granted = 0;
    // The listener writes to granted by reference. The counter is declared first and so outlives
    // the subscription.
    Subscription sub = b->onClick.Listen([&] { ++granted; });
    Frame();
    // The canvas centre is also the centre of the 500 by 180 button, so the press lands well
    // inside it.
    const Vector2 at = ScreenOf(canvas, {0, 0});
    Pointer(true, at);
    Pointer(false, at);
    EXPECT_EQ(granted, 1);
}

// Reuses the canvas and the icon fields of the button fixture but never calls MakeButton, so no
// AdsButton is there to ask for the offer icon.
class IconChangerTest : public AdsButtonTest {};

TEST_F(IconChangerTest, LoadingIconSpinsUntilTheOfferShowsThenStops) {
    // An icon pair without a rewarded button: it starts on the loading icon.
    GameObject* go = GameObject::Create("Icons", canvas->GetTransform());
    go->SetActive(false);
    offer = MakeRect("Offer", go->GetTransform(), {0, 0}, {100, 100})->GetTransform();
    loading = MakeRect("Loading", go->GetTransform(), {0, 0}, {100, 100})->GetTransform();
    icons = go->AddComponent<ButtonsIconChanger>();
    icons->_defaultIcon = offer;
    icons->_loadingIcon = loading;
    go->SetActive(true);
    Frame(30);
    EXPECT_FALSE(icons->IsAdsShowed());
    EXPECT_TRUE(loading->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(offer->GetGameObject()->ActiveSelf());
    // The spin is judged by comparing two snapshots 20 frames apart: a changed rotation means the
    // icon turns, an equal one that it rests.
    const Quaternion a = loading->LocalRotation();
    Frame(20);
    EXPECT_FALSE(loading->LocalRotation() == a);  // spinning

    icons->ShowAdsIcon();
    icons->ShowAdsIcon();  // already asked: nothing more
    Frame(30);
    EXPECT_TRUE(offer->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(loading->GetGameObject()->ActiveSelf());
    const Quaternion b = loading->LocalRotation();
    Frame(20);
    EXPECT_TRUE(loading->LocalRotation() == b);  // paused

    // The way back must also end at full size, with no scale left over from the swap that put the
    // loading icon away.
    icons->ShowLoadingIcon();
    Frame(30);
    EXPECT_TRUE(loading->GetGameObject()->ActiveSelf());
    EXPECT_NEAR(loading->LocalScale().x, 1.0f, 1e-3f);
}

class ShowHideTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        eng::Canvas* canvas = MakeCanvas("Canvas");
        GameObject* panel =
            MakeRect("Panel", canvas->GetTransform(), {0, 0}, {600, 400})->GetGameObject();
        group = panel->AddComponent<eng::UiGroup>();
        // The fader lives on its own object, outside the panel. Hiding switches the panel off, and
        // the component that must show it again stays active.
        fade = GameObject::Create("Fader")->AddComponent<ShowHide>();
        fade->_fadeGroup = group;
    }
    eng::UiGroup* group = nullptr;
    ShowHide* fade = nullptr;
};

TEST_F(ShowHideTest, ShowAndHideAreIdempotent) {
    int shown = 0, hidden = 0;
    fade->Show([&] { ++shown; });  // shown from the start: nothing happens
    Frame(20);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(eng::Tweens::Count(), 0);

    fade->Hide([&] { ++hidden; });
    // Both calls raise the same counter, so the total of 1 checked below proves that the second
    // request adds no callback of its own.
    fade->Hide([&] { ++hidden; });
    // After 3 frames the fade is under way and the panel still active. After 3 + 12 = 15 it has
    // ended, and only then is the panel switched off.
    Frame(3);
    EXPECT_LT(group->Alpha, 1.0f);
    EXPECT_TRUE(group->GetGameObject()->ActiveSelf());
    Frame(12);
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(group->GetGameObject()->ActiveSelf());
    EXPECT_NEAR(group->Alpha, 0.0f, 1e-4f);

    fade->Show([&] { ++shown; });
    // Show switches the panel on within the call but leaves it at alpha 0, so it fades in from
    // nothing and does not flash at full strength.
    EXPECT_TRUE(group->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(group->Alpha, 0.0f);
    Frame(15);
    EXPECT_EQ(shown, 1);
    EXPECT_NEAR(group->Alpha, 1.0f, 1e-4f);
}

TEST_F(ShowHideTest, ShowDuringHideTakesOver) {
    int hidden = 0;
    fade->Hide([&] { ++hidden; });
    Frame(5);
    // The hide is only 5 frames in. Were its ending still to run, it would raise the counter and
    // switch off the panel that is being shown.
    fade->Show();
    Frame(20);
    EXPECT_EQ(hidden, 0);  // the hide was stopped before it ended
    EXPECT_TRUE(group->GetGameObject()->ActiveSelf());
    EXPECT_NEAR(group->Alpha, 1.0f, 1e-4f);
}

}  // namespace
