/*
 * Keeps one pulsing and two spinning objects in endless motion, so that edibles can read a shared
 * pose through static getters instead of running their own tweens. Each Awake records the instance
 * before its tween starts, and a later instance replaces an earlier one.
 */
#include "game/world/EdibleAnimators.h"

#include "engine/tween/Tweens.h"

HOPLANE_REGISTER_COMPONENT(EatBouncer)
HOPLANE_REGISTER_COMPONENT(CrystalRotator)
HOPLANE_REGISTER_COMPONENT(KeyRotator)

using eng::LoopType;
using eng::Tweens;

void EatBouncer::Reflect(FieldList<EatBouncer>& f) {
    f.Field("_bounceeMax", &EatBouncer::_bounceeMax)
        .Field("_bounceMix", &EatBouncer::_bounceMix)
        .Field("_bounceTime", &EatBouncer::_bounceTime);
}

Vector3 EatBouncer::GetScale() {
    EatBouncer* b = _instance.Get();
    return b ? b->GetTransform()->LocalScale() : Vector3::One();
}

void EatBouncer::Awake() {
    _instance = this;
    Transform* t = GetTransform();
    // One pulse is two halves: at the default 0.1 s each, the scale reaches _bounceeMax at 0.1 s
    // and _bounceMix at 0.2 s.
    _bounce = Tweens::NewSequence()
                  .Append(Tweens::Scale(t, _bounceeMax, _bounceTime).SetEase(_ease))
                  .Append(Tweens::Scale(t, _bounceMix, _bounceTime).SetEase(_ease));
    _bounce.SetLoops(-1).SetTarget(this);
}

void EatBouncer::OnDestroy() {
    _bounce.Kill();
}

void EdibleRotator::Awake() {
    // The turn is added to the current rotation, so each loop ends in the pose it began with and
    // the restart doesn't show.
    _tween =
        Tweens::LocalRotate(GetTransform(), {0, 360, 0}, _duration, eng::RotateMode::LocalAxisAdd)
            .SetEase(eng::Ease::Linear)
            .SetLoops(-1, LoopType::Restart)
            .SetTarget(this);
}

void EdibleRotator::OnDestroy() {
    _tween.Kill();
}

Quaternion CrystalRotator::GetRotation() {
    CrystalRotator* r = _instance.Get();
    return r ? r->GetTransform()->LocalRotation() : Quaternion::Identity();
}

Quaternion KeyRotator::GetRotation() {
    KeyRotator* r = _instance.Get();
    return r ? r->GetTransform()->LocalRotation() : Quaternion::Identity();
}
