/*
 * Drives ButtonScript with simulated pointer input and checks its scale, fade, enabled state and
 * clicks as frames pass. The fixture builds a root that takes the pointer and carries the script,
 * with a child visual that the script scales. Presses, swaps, hiding and appearing all work on the
 * same few values, so many tests start one animation during another and check which one wins.
 * Results due within a call are checked before any frame is stepped, and animated ones after
 * enough frames for the tween to end.
 */
#include "game/screens/ButtonScript.h"

#include <gtest/gtest.h>

#include "tests/game/screens/ScreensFixture.h"

namespace {

class ButtonScriptTest : public screenstest::ScreensTest {
protected:
    void SetUp() override {
        screenstest::ScreensTest::SetUp();
        canvas = MakeCanvas("Canvas");
        eng::AnchoredRect* root = MakeRect("Button", canvas->GetTransform(), {0, 0}, {400, 200});
        group = root->GetGameObject()->AddComponent<eng::UiGroup>();
        root->GetGameObject()->AddComponent<eng::HitArea>();
        eng::AnchoredRect* visual = MakeRect("Visual", root->GetTransform(), {0, 0}, {400, 200});
        visual->GetGameObject()->AddComponent<eng::Image>();
        script = root->GetGameObject()->AddComponent<ButtonScript>();
        script->button = visual->GetTransform();
        script->fadeGroup = group;
        clicks = script->onClick.Listen([this] { ++clicks_; });
        on = ScreenOf(canvas, {0, 0});
        // The button is 200 high and centred, so it reaches 100 units up, and a point 700 units
        // away is clearly off it.
        off = ScreenOf(canvas, {0, 700});
        Frame();
    }
    /// Adds the optional disabled visual.
    Transform* AddDisabledVisual() {
        // The disabled visual is a sibling of the normal one under the root, so either can be
        // switched off without hiding the other. It starts inactive, as on an enabled button.
        eng::AnchoredRect* d = MakeRect("Disabled", script->GetTransform(), {0, 0}, {400, 200});
        d->GetGameObject()->AddComponent<eng::Image>();
        d->GetGameObject()->SetActive(false);
        script->disabledState = d->GetTransform();
        return d->GetTransform();
    }
    // Reads the child visual, the part that the press scales, and not the root.
    float Scale() const { return script->button->LocalScale().x; }
    void Tap() {
        Pointer(true, on);
        Pointer(false, on);
    }

    eng::Canvas* canvas = nullptr;
    eng::UiGroup* group = nullptr;
    ButtonScript* script = nullptr;
    Subscription clicks;
    int clicks_ = 0;
    Vector2 on, off;
};

TEST_F(ButtonScriptTest, PressShrinksReleaseRestoresAndClicks) {
    Pointer(true, on);
    Frame(2);  // the press tween moves from the frame after it is made
    EXPECT_LT(Scale(), 0.99f);
    // With the 2 frames above this makes 12, or 0.2 s at 60 frames a second, which is past the
    // 0.15 s tween.
    Frame(10);  // 0.15 s: pressed size
    EXPECT_NEAR(Scale(), ButtonScript::kPressedScale, 1e-3f);
    EXPECT_EQ(clicks_, 0);
    Pointer(false, on);
    // The click comes with the release itself and does not wait for the visual to grow back.
    EXPECT_EQ(clicks_, 1);
    Frame(2);
    EXPECT_GT(Scale(), 0.91f);
    Frame(16);  // 0.25 s
    EXPECT_NEAR(Scale(), 1.0f, 1e-3f);
}

TEST_F(ButtonScriptTest, PointerSequencesThatDoNotClick) {
    struct Case {
        const char* name;
        bool touch;
    };
    // Both cases share one button, so each must end at rest and full size before the next begins.
    // The click count is never reset, and 0 therefore covers all the sequences so far.
    for (const Case& c : {Case{"finger", true}, Case{"mouse", false}}) {
        SCOPED_TRACE(c.name);
        // Press on the button, drag off it, release there.
        Pointer(true, on, c.touch);
        Frame(12);
        Pointer(true, off, c.touch);
        Pointer(false, off, c.touch);
        EXPECT_EQ(clicks_, 0);
        Frame(2);
        EXPECT_GT(Scale(), ButtonScript::kPressedScale + 0.01f);  // on its way back
        Frame(16);
        EXPECT_NEAR(Scale(), 1.0f, 1e-3f);
    }
    // Leaving and coming back before the release: the press left, so no click either.
    Pointer(true, on);
    Pointer(true, off);
    Pointer(true, on);
    Pointer(false, on);
    EXPECT_EQ(clicks_, 0);
}

TEST_F(ButtonScriptTest, DisabledButtonIgnoresThePointer) {
    script->SetEnabled(false, false);
    EXPECT_FALSE(script->IsEnabled());
    Pointer(true, on);
    Frame(12);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    Pointer(false, on);
    EXPECT_EQ(clicks_, 0);
    // The press made while disabled must leave nothing behind: after enabling, one tap gives
    // exactly one click.
    script->SetEnabled(true, false);
    Tap();
    EXPECT_EQ(clicks_, 1);
}

TEST_F(ButtonScriptTest, SetEnabledWithoutDisabledVisualOnlyGatesAndEndsTheTween) {
    Pointer(true, on);
    Frame(2);  // mid-press
    script->SetEnabled(false, true);
    // No frame has passed since SetEnabled, so the call itself carried the half-finished press to
    // its end value. The 5 frames below show that no tween is left running.
    EXPECT_NEAR(Scale(), ButtonScript::kPressedScale, 1e-4f);  // ended in its final state
    EXPECT_TRUE(script->button->GetGameObject()->ActiveSelf());
    Frame(5);
    EXPECT_NEAR(Scale(), ButtonScript::kPressedScale, 1e-4f);
    Pointer(false, on);
}

TEST_F(ButtonScriptTest, SetEnabledSwapsToTheDisabledVisualWithAPop) {
    Transform* disabled = AddDisabledVisual();
    script->SetEnabled(false, true);
    EXPECT_FALSE(script->button->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(disabled->GetGameObject()->ActiveSelf());
    // The disabled visual starts at the pressed size within the call and then grows to 1, which
    // makes the pop.
    EXPECT_NEAR(disabled->LocalScale().x, ButtonScript::kPressedScale, 1e-4f);
    Frame(2);
    EXPECT_GT(disabled->LocalScale().x, ButtonScript::kPressedScale + 0.01f);
    Frame(16);
    EXPECT_NEAR(disabled->LocalScale().x, 1.0f, 1e-3f);
    // Without animation the normal visual is back at full size at once, with no frame needed.
    script->SetEnabled(true, false);
    EXPECT_TRUE(script->button->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(disabled->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(ButtonScriptTest, HideAtOnceRunsTheCallbackBeforeReturning) {
    bool done = false;
    script->Hide(false, [&] { done = true; });
    // No frame is stepped in this test, so the callback and the whole hidden state must be in
    // place when Hide returns.
    EXPECT_TRUE(done);
    EXPECT_FALSE(script->IsEnabled());
    EXPECT_FALSE(script->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(group->Alpha, 0.0f);
    EXPECT_FLOAT_EQ(Scale(), ButtonScript::kHiddenScale);
}

TEST_F(ButtonScriptTest, AnimatedHideDisablesAtOnceAndFinishesInactive) {
    int done = 0;
    script->Hide(true, [&] { ++done; });
    EXPECT_FALSE(script->IsEnabled());  // before any animation runs
    EXPECT_TRUE(script->GetGameObject()->ActiveSelf());
    // Here the fade is under way and the callback still waits. By 3 + 12 = 15 frames it has run
    // once and the object is inactive.
    Frame(3);
    EXPECT_LT(group->Alpha, 1.0f);
    EXPECT_EQ(done, 0);
    Frame(12);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(script->GetGameObject()->ActiveSelf());
    EXPECT_NEAR(group->Alpha, 0.0f, 1e-4f);
    EXPECT_NEAR(Scale(), ButtonScript::kHiddenScale, 1e-3f);
}

TEST_F(ButtonScriptTest, AppearTakesThePointerOnlyOnceItHasPoppedIn) {
    // Hiding at once gives the appearance its starting point: inactive, alpha 0 and the hidden
    // scale.
    script->Hide(false);
    script->AppearAnimated();
    EXPECT_TRUE(script->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(script->IsEnabled());
    Tap();  // 2 frames in: ignored
    EXPECT_EQ(clicks_, 0);
    EXPECT_GT(group->Alpha, 0.0f);
    Frame(16);  // past 0.3 s
    EXPECT_TRUE(script->IsEnabled());
    EXPECT_NEAR(group->Alpha, 1.0f, 1e-4f);
    EXPECT_NEAR(Scale(), 1.0f, 1e-3f);
    Tap();
    EXPECT_EQ(clicks_, 1);
}

TEST_F(ButtonScriptTest, ButtonHiddenBeforeItsFirstFrameStillRestsAtItsDesignedSize) {
    // A page hiding its buttons when it opens, in the same first frame.
    GameObject* go = GameObject::Create("Late", canvas->GetTransform());
    go->SetActive(false);
    auto* late = go->AddComponent<ButtonScript>();
    eng::AnchoredRect* visual = MakeRect("Visual", go->GetTransform(), {0, 0}, {100, 100});
    late->button = visual->GetTransform();
    go->SetActive(true);
    // Hide shrinks the visual before any frame has run. A resting size read from the transform
    // after this would be the hidden scale, and the button would never return to 1. No fade group
    // is set here, so both calls also have to work without one.
    late->Hide(false);
    late->AppearAnimated();
    Frame(30);
    // The handlers are called directly because this object has no hit area. The release then
    // animates the visual back to its resting size, which is what the last check reads.
    late->OnPointerDown({});
    late->OnPointerUp({});
    Frame(30);
    EXPECT_NEAR(visual->GetTransform()->LocalScale().x, 1.0f, 1e-3f);
}

TEST_F(ButtonScriptTest, HideDuringAppearWins) {
    script->Hide(false);
    script->AppearAnimated();
    Frame(5);
    script->Hide(true);
    // 30 frames outlast both animations, so an appearance still running would have enabled the
    // button by now.
    Frame(30);
    EXPECT_FALSE(script->IsEnabled());  // the appear's completion never ran
    EXPECT_FALSE(script->GetGameObject()->ActiveSelf());
}

}  // namespace
