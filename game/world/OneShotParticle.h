#pragma once
// A pooled burst: taken from the pool at a world position, it plays its particle
// system and gives itself back after _duration seconds, whatever the length of the
// system. Callers never release it themselves. Each effect kind is its own type (the
// pool keys by concrete type) and shares this behaviour; see ParticleEffects.h.
#include "engine/particles/ParticleSystem.h"
#include "game/config/EngineTypes.h"
#include "game/core/PoolInterfaces.h"

class OneShotParticle : public Component,
                        public IPoolable,
                        public IGetInPool,
                        public IReturnToPool {
public:
    void Awake() override;
    /// Plays the system from the start and schedules the return to the pool.
    void OnGetInPool() override;
    /// Stops the system, clears its particles and drops a pending return.
    void OnReturnToPool() override;

    /// Seconds out of the pool.
    float Duration() const { return _duration; }
    eng::ParticleSystem* System() const { return _particleSystem.Get(); }

protected:
    /// The designer fields, for each concrete type's Reflect.
    template <class T>
    static void ReflectFields(FieldList<T>& f) {
        f.template Field<Ref<eng::ParticleSystem>>("_particleSystem",
                                                   &OneShotParticle::_particleSystem)
            .template Field<float>("_duration", &OneShotParticle::_duration);
    }

private:
    Routine ReturnLater(float seconds);

    Ref<eng::ParticleSystem> _particleSystem;  // the effect (children play with it)
    float _duration = 1.0f;                    // seconds
    Ref<Transform> _transform;
    RoutineHandle _return;
};
