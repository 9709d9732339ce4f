#pragma once
// The pooled object templates (asset configs/PoolObjectsStorage.json):
//   { "ObjectsInPool": ["Crystal", "Key", ...] }   names of assets/templates/ files
#include <vector>

#include "game/config/EngineTypes.h"

struct PoolObjectsStorage {
    /// Templates whose root carries a component that implements IPoolable.
    std::vector<TemplateRef> ObjectsInPool;

    /// The loaded asset (an empty list when it cannot be read).
    static const PoolObjectsStorage& Instance() {
        return Assets::Load<PoolObjectsStorage>("PoolObjectsStorage");
    }
    static void Reflect(FieldList<PoolObjectsStorage>& f) {
        f.Field("ObjectsInPool", &PoolObjectsStorage::ObjectsInPool);
    }
};
