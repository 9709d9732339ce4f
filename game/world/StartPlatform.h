#pragma once
// The first platform of a road: the spawn point of its walker. It carries no edible
// and takes no part in level restarts.
#include "game/world/Platform.h"

class StartPlatform final : public Platform, public IGetInPool {
public:
    const char* TypeName() const override { return "StartPlatform"; }
    static void Reflect(FieldList<StartPlatform>& f);

    /// World position of the spawn point (the platform's own position without one).
    Vector3 StartPosition() const;

    void SpawnEat() override {}
    void OnGetInPool() override {}

    void Awake() override;
    void Start() override {}
    void OnDestroy() override {}

private:
    Ref<Transform> _startPosition;
};
