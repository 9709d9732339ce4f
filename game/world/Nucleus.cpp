/*
 * Carries a pooled ball from firing to its return to the pool. Fire starts a path tween whose
 * completion calls Landed; Landed turns the blast on and leaves the release to a routine at the
 * end of the frame, while Dead releases at once without a landing. OnReturnToPool drops the tween,
 * the callback and any pending release, so a reused ball starts without them.
 */
#include "game/world/Nucleus.h"

#include "engine/tween/Tweens.h"
#include "game/core/FeedbackEvents.h"
#include "game/core/PoolObjects.h"
#include "game/world/ParticleEffects.h"

using eng::Tweens;

HOPLANE_REGISTER_COMPONENT(Nucleus)

void Nucleus::Reflect(FieldList<Nucleus>& f) {
    f.Field("_deadChecker", &Nucleus::_deadChecker).Field("_trail", &Nucleus::_trail);
}

void Nucleus::Fire(const FireData& data, LandingAction onLanded) {
    _fireTween.Kill();
    GetTransform()->SetPosition(data.StartPosition);
    if (eng::TrailRenderer* trail = _trail.Get()) {
        // Cleared after the move, or the trail could draw a streak from the ball's previous place
        // to the start point.
        trail->Clear();
        trail->Emitting = true;
    }
    _onLanded = std::move(onLanded);
    const Ref<Nucleus> self(this);
    _fireTween = Tweens::Path(Ref<Transform>(GetTransform()), data.Path, data.Duration)
                     .SetEase(data.Easy)
                     .OnComplete([self] {
                         if (Nucleus* n = self.Get()) n->Landed();
                     });
}

void Nucleus::Landed() {
    _fireTween = {};
    // The cannon starts its next reload first.
    if (_onLanded) {
        // Emptied before the call, so the action runs once per landing.
        LandingAction landed = std::move(_onLanded);
        _onLanded = nullptr;
        landed();
    }
    FeedbackEvents::CannonBallLanded.Raise(GetTransform()->Position());
    PoolObjects::Get<NucleusBoomParticle>(GetTransform()->Position());
    if (GameObject* blast = _deadChecker.Get()) blast->SetActive(true);
    StopRoutine(_release);
    _release = StartRoutine(ReleaseAtEndOfFrame());
}

Routine Nucleus::ReleaseAtEndOfFrame() {
    co_await EndOfFrame{};
    // Cleared first, because OnReturnToPool stops _release and that would be the routine running
    // right now.
    _release = {};
    PoolObjects::Release(this, true);
}

void Nucleus::Dead() {
    _fireTween.Kill();
    PoolObjects::Release(this, true);
}

void Nucleus::OnGetInPool() {
    if (GameObject* blast = _deadChecker.Get()) blast->SetActive(false);
    _fireTween.Kill();
}

void Nucleus::OnReturnToPool() {
    _fireTween.Kill();
    if (eng::TrailRenderer* trail = _trail.Get()) {
        trail->Emitting = false;
        trail->Clear();
    }
    if (GameObject* blast = _deadChecker.Get()) blast->SetActive(false);
    // Nothing aimed at this ball may reach its next user.
    StopRoutine(_release);
    _onLanded = nullptr;
}
