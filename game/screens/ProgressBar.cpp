/*
 * Drives the fill and look of the boost bar from the events of the booster announced last. Each
 * announcement moves the three event subscriptions to the new booster, whose state the handlers
 * then read. Outside a boost the fill follows the apple count; while one runs, count events are
 * ignored and the drain tween moves the bar.
 */
#include "game/screens/ProgressBar.h"

#include <algorithm>

#include "engine/tween/Tweens.h"
#include "game/core/GameController.h"
#include "game/walkers/BoosterController.h"

HOPLANE_REGISTER_COMPONENT(ProgressBar)

void ProgressBar::Reflect(FieldList<ProgressBar>& f) {
    f.Field("_image", &ProgressBar::_image)
        .Field("_greenSprite", &ProgressBar::_greenSprite)
        .Field("_redSprite", &ProgressBar::_redSprite)
        .Field("_greenColor", &ProgressBar::_greenColor)
        .Field("_redColor", &ProgressBar::_redColor);
}

void ProgressBar::Awake() {
    _playerBooster =
        GameController::PlayerBoosterController.Listen(this, &ProgressBar::PlayerBoosterController);
}

void ProgressBar::OnDestroy() {
    timer.Kill();
}

void ProgressBar::PlayerBoosterController(BoosterController* booster) {
    // The walker holding the old booster is gone or going: stop hearing it first.
    _countApple.Reset();
    _boostEnable.Reset();
    _timeToEnd.Reset();
    // A null booster leaves the bar without booster events until the next announcement.
    _boosterController = booster;
    if (!booster) return;
    _countApple = booster->CountAppleChanged.Listen(this, &ProgressBar::CountAppleChanged);
    _boostEnable = booster->BoostEnableChanged.Listen(this, &ProgressBar::BoostEnableChanged);
    _timeToEnd = booster->TimeToEndBoostChanged.Listen(this, &ProgressBar::TimeToEndBoostChanged);
}

void ProgressBar::CountAppleChanged(int count) {
    const BoosterController* booster = _boosterController;
    if (!booster || booster->IsBoostEnable()) return;
    // The max keeps a threshold of 0 or less out of the division. With a threshold of 10, 3 apples
    // fill 0.3, 0 apples are raised to 0.1 and 12 are cut to 1.
    const float toBoost = static_cast<float>(std::max(1, booster->CountAppleToBoost));
    const float fill = std::clamp(static_cast<float>(count) / toBoost, kMinFill, 1.0f);
    // Not kept: a new refresh does not stop one still running (the later one wins).
    eng::Tweens::FillAmount(_image.Get(), fill, kFillTime);
}

void ProgressBar::BoostEnableChanged(bool enabled) {
    const BoosterController* booster = _boosterController;
    if (!booster) return;
    ShowSprite(enabled);
    // When a boost ends, this refills the bar from the current apple count, which
    // CountAppleChanged accepts only once IsBoostEnable reads false.
    CountAppleChanged(enabled ? booster->CountAppleToBoost : booster->CountApple());
}

void ProgressBar::TimeToEndBoostChanged(float time) {
    const BoosterController* booster = _boosterController;
    if (!booster || !booster->IsBoostEnable()) {
        timer.Kill();
        return;
    }
    // Only a time of exactly 0 starts the drain; other values leave a running one alone.
    if (time != 0.0f) return;
    timer.Kill();
    timer = eng::Tweens::FillAmount(_image.Get(), kMinFill, kDrainTime);
}

void ProgressBar::ShowSprite(bool boost) {
    eng::Image* image = _image.Get();
    if (!image) return;
    image->SetSprite(boost ? _redSprite : _greenSprite);
    image->Color = boost ? _redColor : _greenColor;
}
