/*
 * Starts an endless spin in Awake and kills it in OnDestroy.
 */
#include "game/camera/LightBackRotation.h"

HOPLANE_REGISTER_COMPONENT(LightBackRotation)

using eng::Ease;
using eng::Tweens;

void LightBackRotation::Awake() {
    _transform = GetTransform();
    // Linear easing keeps the speed constant where one turn meets the next.
    _tween = Tweens::LocalRotate(_transform, {0, 0, 360}, _duration, eng::RotateMode::LocalAxisAdd)
                 .SetEase(Ease::Linear)
                 .SetLoops(-1, eng::LoopType::Restart);
}

void LightBackRotation::OnDestroy() {
    _tween.Kill();
}
