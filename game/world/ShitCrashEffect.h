#pragma once
// The splat of an eaten harmful edible, taken from the pool together with its
// ShitParticle: _effect pops up and swells, holds, then shrinks to nothing; the
// effect then rests _effect and gives itself back. One burst lasts 1.0 s.
#include "engine/tween/Tweens.h"
#include "game/config/EngineTypes.h"
#include "game/core/PoolInterfaces.h"

class ShitCrashEffect final : public Component,
                              public IPoolable,
                              public IGetInPool,
                              public IReturnToPool {
public:
    const char* TypeName() const override { return "ShitCrashEffect"; }
    static void Reflect(FieldList<ShitCrashEffect>& f) {
        f.Field("_effect", &ShitCrashEffect::_effect);
    }

    static constexpr float kRise = 3.0f;        // world units, local y
    static constexpr float kSwellScale = 8.0f;  // local scale at the top
    static constexpr float kPopTime = 0.1f;     // seconds, rise and swell together
    static constexpr float kHoldTime = 0.5f;    // seconds
    static constexpr float kShrinkTime = 0.4f;  // seconds, in-back

    void Awake() override;
    /// Plays the burst.
    void OnGetInPool() override;
    /// Parked early: the burst stops and _effect is back at rest.
    void OnReturnToPool() override;
    void OnDestroy() override;

    GameObject* Effect() const { return _effect.Get(); }

private:
    void Rest();

    Ref<GameObject> _effect;
    Ref<Transform> _effectTransform;
    Vector3 _effectStartScale{1, 1, 1};
    Vector3 _effectStartPosition{};
    eng::Sequence _sequence;
};
