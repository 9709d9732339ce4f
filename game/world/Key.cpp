/*
 * Plays a key's pick-up and readies it for reuse. The pick-up sequence shrinks the key, waits,
 * then releases it to the pool; both pool hooks kill any sequence still running and switch the
 * idle particles with the key.
 */
#include "game/world/Key.h"

#include "engine/tween/Tweens.h"
#include "game/core/PoolObjects.h"

HOPLANE_REGISTER_COMPONENT(Key)

using eng::Tweens;

Vector3 Key::GetPickUpParticlePosition() const {
    const eng::ParticleSystem* p = _idleParticle.Get();
    return p ? p->GetTransform()->Position() : GetTransform()->Position();
}

void Key::KeyPickupAnimationStart() {
    _pickupAnimation.Kill();
    // With the default times the release comes 0.4 s after the start: 0.2 s of shrinking, then a
    // 0.2 s hold.
    _pickupAnimation = Tweens::NewSequence()
                           .Append(Tweens::Scale(GetTransform(), Vector3::Zero(), kShrinkTime))
                           .AppendInterval(kHoldTime)
                           .OnComplete([this] {
                               // Cleared before the release because OnReturnToPool kills this
                               // handle, which would otherwise be the sequence whose callback is
                               // running.
                               _pickupAnimation = {};
                               // Back to the pool also when the race ended meanwhile: its
                               // platform only forgets a key being picked up, so nothing
                               // else would ever park it.
                               PoolObjects::Release(this, true);
                           });
    _pickupAnimation.SetTarget(this);
}

void Key::OnGetInPool() {
    GetGameObject()->SetActive(true);
    TakenOut.Raise(this);
    _pickupAnimation.Kill();
    InPool = false;
    WaitDestroy = false;
    if (eng::ParticleSystem* p = _idleParticle.Get()) {
        p->Clear();
        p->GetGameObject()->SetActive(true);
        p->Play();
    }
    AppleChanger.Reset();
}

void Key::OnReturnToPool() {
    PutBack.Raise(this);
    _pickupAnimation.Kill();
    if (eng::ParticleSystem* p = _idleParticle.Get()) {
        p->GetGameObject()->SetActive(false);
        p->Clear();
        p->Stop();
    }
    InPool = true;
    // The pick-up ends at scale zero; without this a reused key would be invisible.
    GetTransform()->SetLocalScale(Vector3::One());
    GetGameObject()->SetActive(false);
}
