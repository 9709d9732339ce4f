/*
 * Swaps two icons by scale and keeps the loading one turning while it is wanted. SetState records
 * which icon is wanted and, once Awake has run, starts the matching swap through ShowLoading or
 * ShowOffer. Both finish in Swap, and _changerTween holds whichever half of the swap is running.
 */
#include "game/screens/ButtonsIconChanger.h"

#include <cmath>

HOPLANE_REGISTER_COMPONENT(ButtonsIconChanger)

using eng::Tweens;

void ButtonsIconChanger::Reflect(FieldList<ButtonsIconChanger>& f) {
    f.Field("_animationTime", &ButtonsIconChanger::_animationTime)
        .Field("_preloaderDuration", &ButtonsIconChanger::_preloaderDuration)
        .Field("_defaultIcon", &ButtonsIconChanger::_defaultIcon)
        .Field("_loadingIcon", &ButtonsIconChanger::_loadingIcon);
}

void ButtonsIconChanger::Awake() {
    // Designer times: a negative or non-finite one would freeze or flood the tweens.
    if (!std::isfinite(_animationTime) || _animationTime < 0) {
        Log::Error("ButtonsIconChanger: _animationTime must be a time, 0.3 used");
        _animationTime = 0.3f;
    }
    // Zero is refused here but allowed for the swap time: a swap may be instant, while an endless
    // loop needs a turn of some length.
    if (!std::isfinite(_preloaderDuration) || _preloaderDuration <= 0) {
        Log::Error("ButtonsIconChanger: _preloaderDuration must be a time, 3 used");
        _preloaderDuration = 3.0f;
    }
    _awoken = true;
    // Each half of a swap gets half the time: 0.3 s becomes 0.15 s out and 0.15 s in.
    _animationTimeOne = _animationTime * 0.5f;
    _loadingIconRotator = Tweens::LocalRotate(_loadingIcon, {0, 0, -360}, _preloaderDuration,
                                              eng::RotateMode::LocalAxisAdd)
                              .SetEase(eng::Ease::Linear)
                              .SetLoops(-1, eng::LoopType::Restart);
    // A rewarded button on the same object may already have asked for the offer icon.
    if (_isAdsShowed)
        ShowOffer();
    else
        ShowLoading();
}

void ButtonsIconChanger::OnDestroy() {
    _loadingIconRotator.Kill();
    _changerTween.Kill();
}

void ButtonsIconChanger::SetState(bool isAdsReady) {
    // Acts on a change alone, so repeating the same state does not restart a swap.
    if (isAdsReady && !_isAdsShowed) {
        _isAdsShowed = true;
        if (_awoken) ShowOffer();
    } else if (!isAdsReady && _isAdsShowed) {
        _isAdsShowed = false;
        if (_awoken) ShowLoading();
    }
}

void ButtonsIconChanger::ShowLoading() {
    if (Transform* loading = _loadingIcon.Get()) {
        loading->GetGameObject()->SetActive(false);
        // The incoming icon is reset to nothing, since an interrupted swap may have left it half
        // grown.
        loading->SetLocalScale(Vector3::Zero());
    }
    _changerTween.Kill();
    _loadingIconRotator.Play();
    Swap(_defaultIcon, _loadingIcon);
}

void ButtonsIconChanger::ShowOffer() {
    if (Transform* offer = _defaultIcon.Get()) {
        offer->GetGameObject()->SetActive(false);
        offer->SetLocalScale(Vector3::Zero());
    }
    _changerTween.Kill();
    _loadingIconRotator.Pause();
    Swap(_loadingIcon, _defaultIcon);
}

void ButtonsIconChanger::Swap(Ref<Transform> from, Ref<Transform> to) {
    const float half = _animationTimeOne;
    _changerTween = Tweens::Scale(from, Vector3::Zero(), half).OnComplete([this, from, to, half] {
        if (Transform* f = from.Get()) f->GetGameObject()->SetActive(false);
        Transform* t = to.Get();
        if (!t) return;
        t->GetGameObject()->SetActive(true);
        // The second half replaces the finished first one in _changerTween, so a later kill
        // reaches the tween that is running.
        _changerTween = Tweens::Scale(to, Vector3::One(), half);
    });
    // No icon to shrink: the other still has to come in.
    if (!_changerTween.IsValid()) {
        if (Transform* t = to.Get()) {
            t->GetGameObject()->SetActive(true);
            _changerTween = Tweens::Scale(to, Vector3::One(), half);
        }
    }
}
