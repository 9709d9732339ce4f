#pragma once
// The apple an apple holder shows: pooled, registered with the shared edible
// animation while it is out of the pool.
#include "game/config/EngineTypes.h"
#include "game/core/PoolInterfaces.h"

class AppleChanger;

class Apple final : public Component, public IPoolable, public IGetInPool, public IReturnToPool {
public:
    const char* TypeName() const override { return "Apple"; }
    static void Reflect(FieldList<Apple>& f) { (void)f; }

    /// Parked in the pool.
    bool InPool = false;
    /// The holder that shows it.
    Ref<::AppleChanger> AppleChanger;
    /// Own transform, cached at creation.
    Ref<::Transform> Transform;

    void Awake() override { Transform = GetTransform(); }
    /// Out of the pool, and back in it (the shared edible animation hears both).
    static inline Event<Apple*> TakenOut;
    static inline Event<Apple*> PutBack;

    void OnGetInPool() override;
    void OnReturnToPool() override;
};
