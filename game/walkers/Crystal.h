#pragma once
// A pooled edible on a platform slot. It shows itself when handed out and hides
// when parked; eating it is the pickup rules' business.
#include "game/core/EngineTypes.h"
#include "game/core/PoolInterfaces.h"

class Crystal final : public Component, public IPoolable, public IGetInPool, public IReturnToPool {
public:
    const char* TypeName() const override { return "Crystal"; }
    static void Reflect(FieldList<Crystal>& f) { (void)f; }

    /// Being eaten: it gives itself back to the pool when its pick-up ends.
    bool IsWaitDestroy = false;
    /// Parked in the pool.
    bool InPool = false;

    void OnGetInPool() override;
    void OnReturnToPool() override;
};
