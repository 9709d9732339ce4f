/*
 * Plays a short pop, hold and shrink on a child object whenever the component leaves the pool,
 * then releases itself. The pose recorded in Awake is what Rest puts back before and after a
 * burst.
 */
#include "game/world/ShitCrashEffect.h"

#include "game/core/PoolObjects.h"

HOPLANE_REGISTER_COMPONENT(ShitCrashEffect)

using eng::Ease;
using eng::Tweens;

void ShitCrashEffect::Awake() {
    if (GameObject* effect = _effect.Get()) {
        Transform* t = effect->GetTransform();
        _effectTransform = t;
        _effectStartScale = t->LocalScale();
        _effectStartPosition = t->LocalPosition();
    }
}

void ShitCrashEffect::OnGetInPool() {
    _sequence.Kill();
    // The rise is relative, so it must start from the recorded pose or heights would add up over
    // reuses.
    Rest();
    Transform* t = _effectTransform.Get();
    _sequence = Tweens::NewSequence();
    if (t) {
        _sequence.Append(Tweens::LocalMoveY(t, kRise, kPopTime).SetRelative())
            .Join(Tweens::Scale(t, Vector3::One() * kSwellScale, kPopTime))
            .AppendInterval(kHoldTime)
            .Append(Tweens::Scale(t, Vector3::Zero(), kShrinkTime).SetEase(Ease::InBack));
    } else {
        // The same 1.0 s (0.1 + 0.5 + 0.4) passes without an effect, so the object still returns
        // to the pool.
        _sequence.AppendInterval(kPopTime + kHoldTime + kShrinkTime);  // nothing to show
    }
    _sequence.SetEase(Ease::InQuad).SetTarget(this).OnComplete([this] {
        // Cleared before the release, so OnReturnToPool finds no valid sequence to kill from
        // inside its own completion.
        _sequence = {};
        Rest();
        PoolObjects::Release(this, true);
    });
}

void ShitCrashEffect::OnReturnToPool() {
    // The burst's own end has already rested _effect; this only matters when parked early.
    if (_sequence.IsValid()) {
        _sequence.Kill();
        Rest();
    }
}

void ShitCrashEffect::OnDestroy() {
    _sequence.Kill();
}

void ShitCrashEffect::Rest() {
    if (Transform* t = _effectTransform.Get()) {
        t->SetLocalScale(_effectStartScale);
        t->SetLocalPosition(_effectStartPosition);
    }
}
