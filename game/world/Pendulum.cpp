/*
 * Supplies the pendulum's part of the LoopingKiller cycle. The base's Awake calls Prepare, and
 * after the start offset it stores what BuildCycle returns in _movementTween through Cycle(). The
 * loop has a single pause, at its start, so the pendulum turns back at the far pose without
 * resting there.
 */
#include "game/world/Pendulum.h"

#include <cmath>

#include "engine/tween/Tweens.h"
#include "game/world/ObsticleRules.h"

HOPLANE_REGISTER_COMPONENT(Pendulum)

using eng::Tweens;

void Pendulum::Reflect(FieldList<Pendulum>& f) {
    ReflectStartOffset(f);
    f.Field("_pause", &Pendulum::_pause)
        .Field("_duration", &Pendulum::_duration)
        .Field("_easeFunction", &Pendulum::_easeFunction)
        .Field("_finishTransform", &Pendulum::_finishTransform)
        .Field("_finishMesh", &Pendulum::_finishMesh);
}

void Pendulum::Prepare() {
    ObsticleRules::CheckTime(*this, "_pause", _pause, 1.0f);
    ObsticleRules::CheckTime(*this, "_duration", _duration, 1.0f);
    Transform* marker = _finishTransform.Get();
    // Without a marker the far pose equals the rest pose, so there is no visible swing.
    _finishRotation = marker ? marker->EulerAngles() : _startRotation;
    if (marker) marker->GetGameObject()->SetActive(false);
    if (eng::MeshRenderer* mesh = _finishMesh.Get()) mesh->SetEnabled(false);
}

eng::Sequence Pendulum::BuildCycle() {
    const Ref<Transform> t(GetTransform());
    return Tweens::NewSequence()
        .AppendInterval(_pause)
        .Append(Tweens::Rotate(t, _finishRotation, _duration).SetEase(_easeFunction))
        .Append(Tweens::Rotate(t, _startRotation, _duration).SetEase(_easeFunction))
        .SetEase(eng::Ease::Linear)
        .SetLoops(-1, eng::LoopType::Restart)
        .SetTarget(this);
}

float Pendulum::SecondsAtRest() const {
    if (!_movementTween.IsValid()) return _pause;
    const float cycle = _movementTween.Duration();
    if (!(cycle > 0)) return 0.0f;
    // With a pause and swings of 1 s the cycle is 3 s: at 6.25 s elapsed t is 0.25 and 0.75 s of
    // rest are left; at 7.5 s t is 1.5, which gives 0.
    const float t = std::fmod(_movementTween.Elapsed(), cycle);
    return t < _pause ? _pause - t : 0.0f;
}

void Pendulum::BackToRest() {
    GetTransform()->SetEulerAngles(_startRotation);
}
