/*
 * Gives two preview components the same endless spin through one helper; they differ only in the
 * sign of the angle.
 */
#include "game/screens/Rotators.h"

#include <cmath>

HOPLANE_REGISTER_COMPONENT(SneakerRotator)
HOPLANE_REGISTER_COMPONENT(BoxRotator)

using eng::Ease;
using eng::Tweens;

eng::Tween previewspin::Start(Transform* t, float degrees, float duration, Component* owner) {
    // The error text uses the owner's type name, so owner must not be null.
    if (!std::isfinite(duration) || duration <= 0) {
        Log::Error(std::string(owner->TypeName()) + ": _duration must be a time, 2 used");
        duration = 2.0f;
    }
    // A whole turn ends where it began, so the restart is seamless; an angle that is not a
    // multiple of 360 would jump at each loop.
    return Tweens::LocalRotate(t, {0, degrees, 0}, duration, eng::RotateMode::LocalAxisAdd)
        .SetEase(Ease::Linear)
        .SetLoops(-1, eng::LoopType::Restart)
        .SetTarget(owner);
}

void SneakerRotator::Awake() {
    _transform = GetTransform();
    _tween = previewspin::Start(GetTransform(), 360, _duration, this);
}

void BoxRotator::Awake() {
    _transform = GetTransform();
    _tween = previewspin::Start(GetTransform(), -360, _duration, this);
}
