#pragma once
// A pooled edible on a platform slot. It shows itself when handed out and hides
// when parked; eating it is the pickup rules' business.
#include "game/core/EngineTypes.h"
#include "game/core/PoolInterfaces.h"

class Key final : public Component, public IPoolable, public IGetInPool, public IReturnToPool {
public:
    const char* TypeName() const override { return "Key"; }
    static void Reflect(FieldList<Key>& f) { (void)f; }

    /// Being eaten: it gives itself back to the pool when its pick-up ends.
    bool WaitDestroy = false;
    /// Parked in the pool.
    bool InPool = false;

    void OnGetInPool() override;
    void OnReturnToPool() override;
};
