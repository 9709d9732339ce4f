/*
 * Builds the squash, stretch and tilt sequences of the visible child from reflected scales and
 * times. StartJump, ForceDownMove and Stopped hand each new sequence to the caller and keep no
 * handle to it. Only GameStopped stores one, in _sequence, so that a second stop or OnDestroy can
 * kill it.
 */
#include "game/walkers/SneakerAnimator.h"

#include "engine/tween/Tweens.h"
#include "game/core/GameController.h"

using eng::Ease;
using eng::Sequence;
using eng::Tweens;

HOPLANE_REGISTER_COMPONENT(SneakerAnimator)

namespace {
constexpr float kStopRotateTime = 0.0001f;  // seconds
constexpr float kStopScaleTime = 0.1f;      // seconds
}  // namespace

void SneakerAnimator::Reflect(FieldList<SneakerAnimator>& f) {
    f.RefByName("_sneaker", &SneakerAnimator::_sneaker, "Sneaker")
        .Field("_flattenScale", &SneakerAnimator::_flattenScale)
        .Field("_flattenScaleTime", &SneakerAnimator::_flattenScaleTime)
        .Field("_defaultScaleTime", &SneakerAnimator::_defaultScaleTime)
        .Field("_localRotationBack", &SneakerAnimator::_localRotationBack)
        .Field("_timeToLocalRotationBack", &SneakerAnimator::_timeToLocalRotationBack)
        .Field("_startJumpScale", &SneakerAnimator::_startJumpScale)
        .Field("_startJumpScaleTime", &SneakerAnimator::_startJumpScaleTime)
        .Field("_timeToDefaultScale", &SneakerAnimator::_timeToDefaultScale)
        .Field("_timeToDefaultRotation", &SneakerAnimator::_timeToDefaultRotation)
        .Field("_forceDownScale", &SneakerAnimator::_forceDownScale)
        .Field("_timeToForceDownScale", &SneakerAnimator::_timeToForceDownScale)
        .Field("_flattenScaleStopped", &SneakerAnimator::_flattenScaleStopped)
        .Field("_timeToFlattenScaleStopped", &SneakerAnimator::_timeToFlattenScaleStopped)
        .Field("_timeToDefaultRotationStopped", &SneakerAnimator::_timeToDefaultRotationStopped)
        .Field("_timeToDefaultScaleStopped", &SneakerAnimator::_timeToDefaultScaleStopped);
}

// The builders and the pool reset all work on AnimationTransform, so they need Awake to have run.
void SneakerAnimator::Awake() {
    AnimationTransform = GetTransform();
    _gameStopped = GameController::GameStopped.Listen(this, &SneakerAnimator::GameStopped);
}

void SneakerAnimator::OnDestroy() {
    _sequence.Kill();
}

// jump is called before the sequence is built, so it runs even if the caller never plays the
// result. With the default times the tilt lasts 0.025 s, twice the 0.0125 s of the scale it is
// joined to.
Sequence SneakerAnimator::StartJump(eng::TweenCallback jump, eng::TweenCallback onComplete) {
    if (jump) jump();
    const Ref<Transform> t = AnimationTransform;
    Sequence s = Tweens::NewSequence()
                     .SetEase(Ease::InQuad)
                     .Append(Tweens::Scale(t, _flattenScale, _flattenScaleTime))
                     .Append(Tweens::Scale(t, Vector3::One(), _defaultScaleTime))
                     .Join(Tweens::LocalRotate(t, _localRotationBack, _timeToLocalRotationBack))
                     .Append(Tweens::Scale(t, _startJumpScale, _startJumpScaleTime));
    if (onComplete) s.OnComplete(std::move(onComplete));
    return s.SetTarget(this);
}

Sequence SneakerAnimator::ForceDownMove(eng::TweenCallback move, eng::TweenCallback onComplete) {
    const Ref<Transform> t = AnimationTransform;
    eng::Tween back = Tweens::Scale(t, Vector3::One(), _timeToDefaultScale);
    // move hangs on the scale tween, not on the whole sequence, so it runs between the two steps.
    // With the defaults that is after 0.05 s, while onComplete waits for the 0.1 s stretch as
    // well, about 0.15 s in all.
    if (move) back.OnComplete(std::move(move));
    Sequence s = Tweens::NewSequence()
                     .SetEase(Ease::InQuad)
                     .Append(back)
                     .Join(Tweens::LocalRotate(t, Vector3::Zero(), _timeToDefaultRotation))
                     .Append(Tweens::Scale(t, _forceDownScale, _timeToForceDownScale));
    if (onComplete) s.OnComplete(std::move(onComplete));
    return s.SetTarget(this);
}

Sequence SneakerAnimator::Stopped(eng::TweenCallback stop, eng::TweenCallback onComplete) {
    const Ref<Transform> t = AnimationTransform;
    eng::Tween back = Tweens::Scale(t, Vector3::One(), _timeToDefaultScaleStopped);
    // Here the tween that carries stop is the last step, so stop and onComplete both come at the
    // end, after 0.05 + 0.1 = 0.15 s with the defaults.
    if (stop) back.OnComplete(std::move(stop));
    Sequence s = Tweens::NewSequence()
                     .SetEase(Ease::InQuad)
                     .Append(Tweens::Scale(t, _flattenScaleStopped, _timeToFlattenScaleStopped))
                     .Join(Tweens::LocalRotate(t, Vector3::Zero(), _timeToDefaultRotationStopped))
                     .Append(back);
    if (onComplete) s.OnComplete(std::move(onComplete));
    return s.SetTarget(this);
}

void SneakerAnimator::OnGetInPool() {
    Transform* t = AnimationTransform.Get();
    if (!t) return;
    t->SetLocalScale(Vector3::One());
    // This sets world rotation, whereas the sequences turn the local one. Sneaker::OnGetInPool
    // resets the shoe's own rotation before it calls this.
    t->SetRotation(Quaternion::Identity());
}

void SneakerAnimator::GameStopped() {
    // Reaches only the sequence of an earlier stop; those returned by the builders are for their
    // callers to kill.
    _sequence.Kill();
    const Ref<Transform> t = AnimationTransform;
    if (!t) return;
    _sequence = Tweens::NewSequence()
                    .SetEase(Ease::InQuad)
                    .Append(Tweens::LocalRotate(t, Vector3::Zero(), kStopRotateTime))
                    .Append(Tweens::Scale(t, Vector3::One(), kStopScaleTime))
                    .SetTarget(this);
}
