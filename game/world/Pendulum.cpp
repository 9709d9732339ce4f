/*
 * Swings an object between its own rotation and that of a marker in an endless tween, and kills
 * sneakers that touch it. Awake records both rotations, Start waits the offset through a routine,
 * and BuildCycle then creates the sequence. Contacts go through ObsticleRules, with the kill put
 * off to the end of the frame. A level restart cancels everything pending and begins again from
 * the wait.
 */
#include "game/world/Pendulum.h"

#include "engine/tween/Tweens.h"
#include "game/core/LevelGenerator.h"
#include "game/walkers/Sneaker.h"
#include "game/world/ObsticleRules.h"

HOPLANE_REGISTER_COMPONENT(Pendulum)

using eng::Tweens;

void Pendulum::Reflect(FieldList<Pendulum>& f) {
    f.Field("_startOffset", &Pendulum::_startOffset)
        .Field("_pause", &Pendulum::_pause)
        .Field("_duration", &Pendulum::_duration)
        .Field("_easeFunction", &Pendulum::_easeFunction)
        .Field("_finishTransform", &Pendulum::_finishTransform)
        .Field("_finishMesh", &Pendulum::_finishMesh);
}

void Pendulum::Awake() {
    ObsticleRules::CheckTime(*this, "_startOffset", _startOffset, 0.1f);
    ObsticleRules::CheckTime(*this, "_pause", _pause, 1.0f);
    ObsticleRules::CheckTime(*this, "_duration", _duration, 1.0f);
    Transform* t = GetTransform();
    _startRotation = t->EulerAngles();
    Transform* marker = _finishTransform.Get();
    // Without a marker both rotations are equal, so the cycle runs but the pendulum stays still.
    // The angles are copied here, before the marker is switched off.
    _finishRotation = marker ? marker->EulerAngles() : _startRotation;
    if (marker) marker->GetGameObject()->SetActive(false);
    if (eng::MeshRenderer* mesh = _finishMesh.Get()) mesh->SetEnabled(false);
    _levelRestart = LevelGenerator::LevelRestart.Listen(this, &Pendulum::LevelRestart);
}

void Pendulum::Start() {
    _startRoutine = StartRoutine(StartOffset());
}

void Pendulum::OnDestroy() {
    _movementTween.Kill();
    _levelRestart.Reset();
}

Routine Pendulum::StartOffset() {
    co_await WaitSeconds{_startOffset};
    _movementTween = BuildCycle();
}

// With the default values a loop lasts 1 + 1 + 1 = 3 s. The rest comes just at the start rotation;
// at the far end the swing turns back at once. The designer's curve shapes each swing separately,
// while the sequence itself stays linear so the curve is not applied a second time over the whole
// loop.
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

void Pendulum::TriggerEnter(eng::Collider& other) {
    Sneaker* sneaker = ObsticleRules::EnteringSneaker(other);
    if (!sneaker) return;
    // Loosened at once, so the sneaker can already tumble in the part of the frame before the
    // kill.
    ObsticleRules::Loosen(sneaker);
    StartRoutine(ObsticleRules::KillAtEndOfFrame(Ref<Sneaker>(sneaker)));
}

void Pendulum::LevelRestart() {
    // The tween goes first, or its next update would turn the pendulum away from the rest rotation
    // set below.
    _movementTween.Kill();
    GetTransform()->SetEulerAngles(_startRotation);
    // The start routine and any kill still waiting for the end of the frame: the walkers
    // it was meant for are gone.
    StopAllRoutines();
    // Started after StopAllRoutines, which would otherwise cancel this new wait too.
    _startRoutine = StartRoutine(StartOffset());
}
