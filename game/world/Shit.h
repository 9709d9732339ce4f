#pragma once
// The harmful edible: eating it throws the walker's apple count back to zero, half a
// second after the touch, when its eating animation ends.
#include "game/config/EngineTypes.h"
#include "game/core/PoolInterfaces.h"

class Shit final : public Component, public IPoolable, public IGetInPool, public IReturnToPool {
public:
    const char* TypeName() const override { return "Shit"; }
    static void Reflect(FieldList<Shit>& f) { (void)f; }

    /// Being eaten: it gives itself back to the pool when its pick-up ends.
    bool WaitDestroy = false;
    /// Parked in the pool.
    bool InPool = false;
    /// Own transform, cached at creation.
    Ref<::Transform> Transform;

    void Awake() override { Transform = GetTransform(); }
    /// Out of the pool, and back in it (the shared edible animation hears both).
    static inline Event<Shit*> TakenOut;
    static inline Event<Shit*> PutBack;

    void OnGetInPool() override;
    void OnReturnToPool() override;
};
