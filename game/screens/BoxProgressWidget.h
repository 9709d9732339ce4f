#pragma once
// The finish screen's bar towards the gift box: it fills from the stored progress to
// the progress one more level brings, with the counter "{progress}/{count to the box}"
// running alongside. It shows the coming step only; the stored progress changes when
// the player leaves the page.
#include <functional>

#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/config/EngineTypes.h"

class BoxProgressWidget final : public Component {
public:
    const char* TypeName() const override { return "BoxProgressWidget"; }
    static void Reflect(FieldList<BoxProgressWidget>& f);

    static constexpr float kFadeTime = 0.3f;     // seconds, the group fading in
    static constexpr float kPictureTime = 0.5f;  // seconds, the picture growing (out-back 2)
    static constexpr float kFillStart = 0.7f;    // seconds into the animation
    const float AnimationTime = 1.0f;            // seconds, fill and counter

    /// Fill at the stored progress, hidden, the picture at scale 0.
    void SetupBaseValue();
    /// Fades in and runs the fill and the counter to the next progress, then onComplete.
    void ShowAnimations(std::function<void()> onComplete);
    /// The label "{countGems}/{count to the next reward}", countGems truncated.
    void SetPercentText(float countGems);

    /// The running animation (tests).
    eng::Tween PercentAnimation() const { return _percentAnimation; }

    void OnDestroy() override { _percentAnimation.Kill(); }

    Ref<eng::Image> fillImage;
    Ref<eng::Text> percentText;
    Ref<Transform> imageRoot;
    Ref<eng::UiGroup> fadeGroup;

private:
    eng::Tween _percentAnimation;
};
