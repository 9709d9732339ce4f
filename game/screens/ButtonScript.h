#pragma once
// The button of every screen: press feedback (shrinks to 0.9 while pressed), enabled
// and disabled visuals, and animated appear and hide. A click counts only for a press
// that began on the button and did not leave it; while disabled the button ignores
// the pointer.
//
//   Button          AnchoredRect, UiGroup (fadeGroup), HitArea, ButtonScript
//     Visual        the scaling visual (button): back image, icon, label
//     Disabled      optional second visual shown while disabled (disabledState)
// SetEnabled(bool, bool) is the button's gate; the component's own flag stays
// Component::SetEnabled. Screens listen to onClick:  _subs.push_back(_next->onClick.Listen(this,
// &FinishPage::Next));
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "game/config/EngineTypes.h"

class ButtonScript : public Component,
                     public eng::PressListener,
                     public eng::ReleaseListener,
                     public eng::TapListener,
                     public eng::HoverExitListener {
public:
    const char* TypeName() const override { return "ButtonScript"; }
    static void Reflect(FieldList<ButtonScript>& f) { ReflectButton(f); }

    static constexpr float kPressedScale = 0.9f;  // of startScale
    static constexpr float kPressTime = 0.15f;    // seconds
    static constexpr float kReleaseTime = 0.25f;  // seconds
    static constexpr float kPressOvershoot = 2.0f;
    static constexpr float kFadeTime = 0.2f;         // seconds, appear and hide
    static constexpr float kAppearScaleTime = 0.3f;  // seconds
    static constexpr float kHideScaleTime = 0.2f;    // seconds
    static constexpr float kHiddenScale = 0.8f;
    static constexpr float kAppearOvershoot = 10.0f;

    void Awake() override;
    void OnDestroy() override;

    void OnPointerDown(const eng::PointerEventData& e) override;
    void OnPointerClick(const eng::PointerEventData& e) override;
    void OnPointerUp(const eng::PointerEventData& e) override;
    void OnPointerExit(const eng::PointerEventData& e) override;

    virtual void SetEnabled(bool inIsEnabled, bool animation);
    /// Fades and pops the button in; it takes the pointer once the animation ends.
    virtual void AppearAnimated();
    /// Fades and shrinks the button out (or at once), then deactivates it and calls
    /// onComplete; the pointer is ignored from the call on.
    virtual void Hide(bool animated, std::function<void()> onComplete = nullptr);
    bool IsEnabled() const { return enabledState; }

    Ref<Transform> button;         // the visual that scales
    Ref<Transform> disabledState;  // shown while disabled; may be absent
    Event<> onClick;               // the click callbacks
    Ref<eng::UiGroup> fadeGroup;   // alpha driven by appear and hide
    bool unscaledTime = false;     // animates on real time (menus over a paused race)
    bool claimsPress = false;      // a press on it is not a step (buttons over a race)

protected:
    template <class T>
    static void ReflectButton(FieldList<T>& f) {
        // Read in place (node references are resolved into the field itself).
        f.template Field<Ref<Transform>>("button", &ButtonScript::button)
            .template Field<Ref<Transform>>("disabledState", &ButtonScript::disabledState)
            .template Field<Ref<eng::UiGroup>>("fadeGroup", &ButtonScript::fadeGroup)
            .template Field<bool>("unscaledTime", &ButtonScript::unscaledTime)
            .template Field<bool>("claimsPress", &ButtonScript::claimsPress);
    }

    /// Stops the running scale tween where it is and starts one to scale.
    void ScaleTo(Vector3 scale, float duration);
    eng::Tween FadeTo(float alpha, float duration);

    eng::Sequence appearAnimationSequrnce;
    Vector3 startScale = Vector3::One();
    Vector3 endScale = Vector3::One() * kPressedScale;
    eng::Tween scaleTween;
    bool enabledState = true;
    bool exit = false;  // a press began here and has not left
};
