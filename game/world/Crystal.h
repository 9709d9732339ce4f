#pragma once
// A crystal: free-standing in its own slot (bonus levels are full of them) or shown
// by an apple holder during a boost.
#include "game/config/EngineTypes.h"
#include "game/core/PoolInterfaces.h"

class AppleChanger;

class Crystal final : public Component, public IPoolable, public IGetInPool, public IReturnToPool {
public:
    const char* TypeName() const override { return "Crystal"; }
    static void Reflect(FieldList<Crystal>& f) {
        f.Field("_meshTransform", &Crystal::_meshTransform);
    }

    /// Being eaten: it gives itself back to the pool when its pick-up ends.
    bool IsWaitDestroy = false;
    /// Parked in the pool.
    bool InPool = false;
    /// The holder that shows it, or none for a free-standing crystal.
    Ref<::AppleChanger> AppleChanger;
    /// Own transform, cached at creation.
    Ref<::Transform> Transform;

    void Awake() override { Transform = GetTransform(); }
    /// Out of the pool, and back in it (the shared edible animation hears both).
    static inline Event<Crystal*> TakenOut;
    static inline Event<Crystal*> PutBack;

    void OnGetInPool() override;
    void OnReturnToPool() override;

private:
    Ref<::Transform> _meshTransform;
};
