#pragma once
// A chest-room key on its slot. Picked up, it shrinks away; only the player's walker
// scores it.
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/config/EngineTypes.h"
#include "game/core/PoolInterfaces.h"

class AppleChanger;

class Key final : public Component, public IPoolable, public IGetInPool, public IReturnToPool {
public:
    const char* TypeName() const override { return "Key"; }
    static void Reflect(FieldList<Key>& f) { f.Field("_idleParticle", &Key::_idleParticle); }

    /// Being eaten: it gives itself back to the pool when its pick-up ends.
    bool WaitDestroy = false;
    /// Parked in the pool.
    bool InPool = false;
    /// Always none: keys stand in their own slots.
    Ref<::AppleChanger> AppleChanger;
    /// Own transform, cached at creation.
    Ref<::Transform> Transform;

    static constexpr float kShrinkTime = 0.2f;  // seconds
    static constexpr float kHoldTime = 0.2f;    // seconds after the shrink

    /// World position of the idle particle (its own position without one).
    Vector3 GetPickUpParticlePosition() const;
    /// Shrinks the key away; at the end, during a race, it goes back to the pool.
    void KeyPickupAnimationStart();

    void Awake() override { Transform = GetTransform(); }
    /// Out of the pool, and back in it (the shared edible animation hears both).
    static inline Event<Key*> TakenOut;
    static inline Event<Key*> PutBack;

    void OnGetInPool() override;
    void OnReturnToPool() override;
    void OnDestroy() override { _pickupAnimation.Kill(); }

private:
    Ref<eng::ParticleSystem> _idleParticle;
    eng::Sequence _pickupAnimation;
};
