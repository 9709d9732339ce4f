#pragma once
// The icon pair of a rewarded button: the offer icon, and a spinning loading icon shown
// until the offer is ready. A swap shrinks the shown icon away, then grows the other in.
#include "engine/tween/Tweens.h"
#include "game/config/EngineTypes.h"

class ButtonsIconChanger final : public Component {
public:
    const char* TypeName() const override { return "ButtonsIconChanger"; }
    static void Reflect(FieldList<ButtonsIconChanger>& f);

    void Awake() override;
    void OnDestroy() override;

    void SetState(bool isAdsReady);
    void ShowAdsIcon() { SetState(true); }
    void ShowLoadingIcon() { SetState(false); }
    bool IsAdsShowed() const { return _isAdsShowed; }

    float _animationTime = 0.3f;      // seconds, a whole swap
    float _preloaderDuration = 3.0f;  // seconds per turn of the loading icon
    Ref<Transform> _defaultIcon;
    Ref<Transform> _loadingIcon;

private:
    void ShowLoading();
    void ShowOffer();
    /// Shrinks from, then shows to and grows it in.
    void Swap(Ref<Transform> from, Ref<Transform> to);

    eng::Tween _loadingIconRotator;
    eng::Tween _changerTween;
    bool _isAdsShowed = false;
    bool _awoken = false;  // SetState before Awake only records the wish
    float _animationTimeOne = 0.15f;
};
