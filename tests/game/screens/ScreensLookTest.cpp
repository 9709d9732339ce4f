// The look page built by the screens' UI kit: its references reach the right nodes, so
// every screen written with the same helpers is wired the same way.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/screens/AdsButton.h"
#include "game/screens/PageManager.h"
#include "tests/game/screens/ScreensFixture.h"

namespace {

class ScreensLookTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        eng::Assets::SetRoot(HOPLANE_SOURCE_DIR "/assets");
        ButtonStates::Init();
    }
    // Looks the path up from _look, which must be set first. A missing node and a missing
    // component both give null, so callers assert the result before using it.
    template <class T>
    T* At(const char* path) {
        Transform* t = _look->GetTransform()->Find(path);
        return t ? t->GetGameObject()->GetComponent<T>() : nullptr;
    }
    GameObject* _look = nullptr;
};

TEST_F(ScreensLookTest, TheKitsButtonsAreWiredAndTakeTheRealPointer) {
    LogCapture log;
    _look = Templates::Instantiate(Templates::Load("ScreensLook"));
    ASSERT_NE(_look, nullptr);
    Frame();
    // The streamed message is evaluated only when the expectation fails, so Errors()[0] is read
    // only if the list has an entry.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
    BasePage* page = PageManager::OpenedPage();
    ASSERT_NE(page, nullptr);
    EXPECT_STREQ(page->TypeName(), "ScreensLookPage");
    EXPECT_TRUE(page->GetCanvas()->Enabled());

    auto* locked = At<ButtonScript>("Page/Middle/Panel/Back/Locked");
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(locked->IsEnabled());
    EXPECT_TRUE(locked->disabledState->GetGameObject()->ActiveSelf());

    auto* reward = At<AdsButton>("Page/Bottom/Reward");
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(reward->IsButtonReady());
    // Compared with the ButtonStates entry instead of a literal colour, so changing the Orange
    // tint does not break the test.
    EXPECT_EQ(reward->_image->Color, ButtonStates::GetValue(BackButtonState::Orange).Tint);
    EXPECT_EQ(reward->RewardPlace(), "ad_rewarded_claim_bonus_crystals");

    auto* play = At<ButtonScript>("Page/Middle/Panel/Back/Play");
    ASSERT_NE(play, nullptr);
    ASSERT_NE(play->button.Get(), nullptr);
    int clicks = 0;
    Subscription sub = play->onClick.Listen([&] { ++clicks; });
    auto* rect = play->GetGameObject()->GetComponent<eng::RectTransform>();
    Vector2 c[4];
    rect->GetScreenCorners(c);
    // Corners 0 and 2 are diagonally opposite, so their mean is the centre: (100, 200) and (300,
    // 260) would give (200, 230).
    const Vector2 at = (c[0] + c[2]) * 0.5f;
    Pointer(true, at);
    // Pointer has already run one frame with the press, so the scale has 13 frames in all to
    // settle within 0.001 of kPressedScale.
    Frame(12);
    EXPECT_NEAR(play->button->LocalScale().x, ButtonScript::kPressedScale, 1e-3f);
    // Releasing at the point of the press completes the tap, which must reach the listener exactly
    // once.
    Pointer(false, at);
    EXPECT_EQ(clicks, 1);
    // The disabled one does nothing under the same finger.
    locked->GetGameObject()->GetComponent<eng::RectTransform>()->GetScreenCorners(c);
    const Vector2 atLocked = (c[0] + c[2]) * 0.5f;
    Pointer(true, atLocked);
    Frame(12);
    // After the same 13 held frames the scale is still 1, so the press did not start the shrink
    // that Play shows.
    EXPECT_FLOAT_EQ(locked->button->LocalScale().x, 1.0f);
    Pointer(false, atLocked);
}

}  // namespace
