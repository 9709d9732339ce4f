/*
 * Uses one tween from 1 to 0 both as the clock and as the ring's fill, and calls the completion
 * when it ends; the image is optional.
 */
#include "game/screens/ReviveTimer.h"

#include <cmath>

HOPLANE_REGISTER_COMPONENT(ReviveTimer)

void ReviveTimer::Awake() {
    if (eng::Image* i = _indicator.Get()) i->SetFillAmount(1.0f);
}

float ReviveTimer::Fill() const {
    const eng::Image* i = _indicator.Get();
    return i ? i->FillAmount() : 0.0f;
}

void ReviveTimer::StartTimer(float time, std::function<void()> onComplete) {
    // Ends the old countdown first, so two tweens never drive the same ring.
    StopTimer();
    // A negative, infinite or NaN time becomes a countdown of no length.
    if (!std::isfinite(time) || time < 0) time = 0;
    eng::Image* image = _indicator.Get();
    Ref<eng::Image> ref(image);
    // Without a ring the countdown still runs its time.
    _timer = eng::Tweens::Float(1.0f, 0.0f, time,
                                [ref](float v) {
                                    if (eng::Image* i = ref.Get()) i->SetFillAmount(v);
                                })
                 .SetTarget(this)
                 .OnComplete([cb = std::move(onComplete)] {
                     if (cb) cb();
                 });
}

void ReviveTimer::StopTimer() {
    _timer.Kill();
    _timer = {};
    // An early stop also refills the ring, so Fill reads 1 afterwards if there is an image.
    if (eng::Image* i = _indicator.Get()) i->SetFillAmount(1.0f);
}
