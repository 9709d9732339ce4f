#include "game/world/OneShotParticle.h"

#include "game/core/PoolObjects.h"

void OneShotParticle::Awake() {
    _transform = GetTransform();
}

void OneShotParticle::OnGetInPool() {
    if (eng::ParticleSystem* ps = _particleSystem.Get()) ps->Play();
    StopRoutine(_return);  // a recycled effect counts its time from now
    _return = StartRoutine(ReturnLater(_duration));
}

void OneShotParticle::OnReturnToPool() {
    // Parked early (a reset, a test): the old timer must not park the next play.
    StopRoutine(_return);
    if (eng::ParticleSystem* ps = _particleSystem.Get())
        ps->Stop(true, eng::ParticleStop::StopEmittingAndClear);
}

Routine OneShotParticle::ReturnLater(float seconds) {
    co_await WaitSeconds{seconds};
    _return = {};
    PoolObjects::Release(this, true);
}
