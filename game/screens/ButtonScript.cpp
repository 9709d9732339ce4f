/*
 * Turns pointer events into scale tweens and a click event, and runs the appear and hide
 * animations. A press sets the exit flag, leaving the button clears it, and a click needs it set
 * and uses it up, so one press gives at most one click. Pointer feedback runs in scaleTween and
 * appear and hide in appearAnimationSequrnce; AppearAnimated and Hide stop both first, so that two
 * tweens do not drive the same scale.
 */
#include "game/screens/ButtonScript.h"

#include "game/core/FeedbackEvents.h"
#include "game/core/RacePause.h"

HOPLANE_REGISTER_COMPONENT(ButtonScript)

using eng::Ease;
using eng::Tweens;

void ButtonScript::Awake() {
    // Read at creation, not on the first frame: a page may hide its buttons (scale 0.8)
    // in its own first frame, before this one's, and the button would then rest at 0.8.
    if (Transform* t = button.Get()) startScale = t->LocalScale();
    endScale = startScale * kPressedScale;
}

void ButtonScript::OnDestroy() {
    scaleTween.Kill();
    appearAnimationSequrnce.Kill();
}

void ButtonScript::ScaleTo(Vector3 scale, float duration) {
    scaleTween.Kill();
    if (!button) return;
    scaleTween = Tweens::Scale(button, scale, duration)
                     .SetEase(Ease::OutBack, kPressOvershoot)
                     .SetUnscaled(unscaledTime);
}

eng::Tween ButtonScript::FadeTo(float alpha, float duration) {
    eng::UiGroup* group = fadeGroup.Get();
    // Without a group an empty tween of the same length stands in, so the sequence keeps its
    // duration and its completion still comes.
    if (!group) return Tweens::Float(0, 0, duration, [](float) {});
    Ref<eng::UiGroup> ref(group);
    return Tweens::To(
               [ref] {
                   eng::UiGroup* g = ref.Get();
                   return g ? g->Alpha : 0.0f;
               },
               [ref](float a) {
                   if (eng::UiGroup* g = ref.Get()) g->Alpha = a;
               },
               alpha, duration)
        .SetTarget(group);
}

void ButtonScript::OnPointerDown(const eng::PointerEventData&) {
    // Claimed before the enabled test, so a press on a disabled button is not taken for a step
    // either.
    if (claimsPress) PressGuard::ClaimPress();
    if (!enabledState) return;
    exit = true;
    ScaleTo(endScale, kPressTime);
}

// The exit flag is left alone here, so a click delivered after the release still counts.
void ButtonScript::OnPointerUp(const eng::PointerEventData&) {
    if (!enabledState) return;
    ScaleTo(startScale, kReleaseTime);
}

void ButtonScript::OnPointerExit(const eng::PointerEventData&) {
    if (!enabledState) return;
    exit = false;
    ScaleTo(startScale, kReleaseTime);
}

void ButtonScript::OnPointerClick(const eng::PointerEventData&) {
    if (!enabledState || !exit) return;
    exit = false;
    ScaleTo(startScale, kReleaseTime);
    FeedbackEvents::ButtonPressed.Raise();
    // Raised last, so a handler that calls Hide stops the release tween started above instead of
    // having it begin afterwards and undo the hidden scale.
    onClick.Raise();
}

void ButtonScript::SetEnabled(bool inIsEnabled, bool animation) {
    enabledState = inIsEnabled;
    if (scaleTween.IsValid()) scaleTween.Kill(true);
    Transform* disabled = disabledState.Get();
    // Without a second visual only the flag and the running tween are affected; the button looks
    // the same.
    if (!disabled) return;
    if (Transform* visual = button.Get()) {
        visual->GetGameObject()->SetActive(inIsEnabled);
        visual->SetLocalScale(Vector3::One());
    }
    // The disabled visual starts at the pressed size and grows to the resting one.
    if (animation) disabled->SetLocalScale(endScale);
    disabled->GetGameObject()->SetActive(!inIsEnabled);
    if (animation) {
        scaleTween = Tweens::Scale(disabledState, startScale, kReleaseTime)
                         .SetEase(Ease::OutBack, kPressOvershoot)
                         .SetUnscaled(unscaledTime);
    }
}

void ButtonScript::AppearAnimated() {
    appearAnimationSequrnce.Kill();
    scaleTween.Kill();  // a press tween left running would fight the pop
    // The pointer waits for the end of the pop: a tap on a half-grown button is lost.
    enabledState = false;
    GetGameObject()->SetActive(true);
    // The pop starts from the current scale, 0.8 after a Hide. The fade takes 0.2 s and the scale
    // 0.3 s side by side, so the pointer is accepted again after 0.3 s.
    appearAnimationSequrnce = Tweens::NewSequence().Append(FadeTo(1.0f, kFadeTime));
    if (button)
        appearAnimationSequrnce.Join(Tweens::Scale(button, Vector3::One(), kAppearScaleTime)
                                         .SetEase(Ease::OutBack, kAppearOvershoot));
    appearAnimationSequrnce.OnComplete([this] { enabledState = true; })
        .SetTarget(this)
        .SetUnscaled(unscaledTime);
}

void ButtonScript::Hide(bool animated, std::function<void()> onComplete) {
    enabledState = false;
    scaleTween.Kill();  // a release tween left running would undo the hidden scale
    if (!animated) {
        appearAnimationSequrnce.Kill();
        if (eng::UiGroup* group = fadeGroup.Get()) group->Alpha = 0;
        if (Transform* visual = button.Get()) visual->SetLocalScale(Vector3::One() * kHiddenScale);
        GetGameObject()->SetActive(false);
        // Called after the deactivation, so a callback that shows the button again is not undone.
        if (onComplete) onComplete();
        return;
    }
    appearAnimationSequrnce.Kill();
    // Shared ownership lets copies of the completion lambda use one callback.
    auto done = std::make_shared<std::function<void()>>(std::move(onComplete));
    appearAnimationSequrnce = Tweens::NewSequence().Append(FadeTo(0.0f, kFadeTime));
    if (button)
        appearAnimationSequrnce.Join(
            Tweens::Scale(button, Vector3::One() * kHiddenScale, kHideScaleTime)
                .SetEase(Ease::InBack, kAppearOvershoot));
    appearAnimationSequrnce
        .OnComplete([this, done] {
            GetGameObject()->SetActive(false);
            if (*done) (*done)();
        })
        .SetTarget(this)
        .SetUnscaled(unscaledTime);
}
