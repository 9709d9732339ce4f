#pragma once
// The tap hint of the waiting screen: a hand taps (its circle pulses) and the boots
// hop at every tap, over and over.
#include "engine/ui/AnchoredRect.h"
#include "game/config/EngineTypes.h"

class TapAndReleaseAnimator final : public Component {
public:
    const char* TypeName() const override { return "TapAndReleaseAnimator"; }
    static void Reflect(FieldList<TapAndReleaseAnimator>& f);

    static constexpr float kBootsLift = 5.0f;      // the hop's top, times the start Y
    static constexpr float kBootsUpTime = 0.5f;    // seconds
    static constexpr float kBootsHold = 0.5f;      // seconds
    static constexpr float kBootsDownTime = 0.2f;  // seconds
    static constexpr float kBootsTilt = -10.0f;    // degrees about z at the top
    static constexpr float kHandWait = 1.0f;       // seconds before each turn of the hand
    static constexpr float kHandTurnTime = 0.3f;   // seconds
    static constexpr float kHandUp = 10.0f;        // degrees
    static constexpr float kHandDown = 30.0f;      // degrees: the tap

    void Awake() override;

private:
    void BootsAnimation();
    void HandAnimation();

    Ref<eng::AnchoredRect> _boots;
    Ref<eng::AnchoredRect> _hand;
    Ref<eng::AnchoredRect> _circle;
    Ref<eng::AnchoredRect> _text;  // not animated
    Vector2 _bootsStartPosition;
};
